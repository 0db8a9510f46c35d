// Who is asked for consent, and what their answer means for advertising.
#pragma once

#include <string>

#include "base/settings_keys.h"

namespace App {

/// The stored answers of the consent screen ("GDPR" in the settings store).
inline constexpr const char* GDPR_KEY = SettingKeys::GDPR.szName;
inline constexpr const char* GDPR_YES = "Yes";
inline constexpr const char* GDPR_NO = "No";

/// True for the 22 languages whose players are asked for consent (ISO 639-1; Serbo-Croatian
/// under any of sh, hr, sr and bs).
bool IsConsentLanguage(const std::string& szLanguage);

/// True when a stored answer is a real answer ("Yes" or "No", exactly).
bool IsConsentAnswer(const std::string& szAnswer);

/// Whether advert requests must ask for non-personalised adverts: the player said "No", or
/// speaks a consent language and has not said "Yes".
bool WantsNonPersonalisedAdverts(const std::string& szLanguage, const std::string& szAnswer);

}  // namespace App
