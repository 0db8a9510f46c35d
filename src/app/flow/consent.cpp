#include "app/flow/consent.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace App {

namespace {

// Bulgarian, Czech, Danish, Dutch, Estonian, Finnish, French, German, Greek, Hungarian, Italian,
// Latvian, Lithuanian, Polish, Portuguese, Romanian, Serbo-Croatian (sh, hr, sr, bs), Slovak,
// Slovenian, Spanish, Swedish, Turkish.
constexpr std::array<std::string_view, 25> CONSENT_LANGUAGES = {"bg", "cs", "da", "nl", "et", "fi", "fr", "de", "el",
                                                                "hu", "it", "lv", "lt", "pl", "pt", "ro", "sh", "hr",
                                                                "sr", "bs", "sk", "sl", "es", "sv", "tr"};

}  // namespace

bool IsConsentLanguage(const std::string& szLanguage) {
  return std::find(CONSENT_LANGUAGES.begin(), CONSENT_LANGUAGES.end(), szLanguage) != CONSENT_LANGUAGES.end();
}

bool IsConsentAnswer(const std::string& szAnswer) { return szAnswer == GDPR_YES || szAnswer == GDPR_NO; }

bool WantsNonPersonalisedAdverts(const std::string& szLanguage, const std::string& szAnswer) {
  if (szAnswer == GDPR_NO) return true;
  return IsConsentLanguage(szLanguage) && szAnswer != GDPR_YES;
}

}  // namespace App
