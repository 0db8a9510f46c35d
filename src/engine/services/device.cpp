/*
 * Answers the game's questions about the device it runs on and passes its requests on, such as
 * opening an address or setting the clipboard. Work that needs the platform goes to host_ when
 * there is one; without it, fixed defaults or values kept in the object are used. Overrides for
 * language and time win over what the system reports. The frame count and quitting go through the
 * running engine instead, and do nothing or give 0 without one.
 */
#include "engine/services/device.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/engine.h"
#include "engine/services/web.h"

namespace engine {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // Rounds down for negative years too: -1 gives era -1 and year 399 within it.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and
  // doe 135080; 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

PixelSize Device::ScreenSize() const {
  if (host_) return host_->ScreenSize();
  return {540, 960};
}

void Device::SetScreenSize(int width, int height, bool fullscreen) {
  if (host_ && width > 0 && height > 0) host_->SetScreenSize({width, height}, fullscreen);
}

std::string Device::LanguageOfLocale(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    if (!std::isalpha(static_cast<unsigned char>(c))) return {};
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "en_US.UTF-8" gives "en", while "C.UTF-8" leaves the single letter "c" and so gives nothing.
  if (code.size() < 2 || code.size() > 3 || code == "posix") return {};
  return code;
}

std::string Device::LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (value == nullptr || *value == '\0') continue;
    const std::string code = LanguageOfLocale(value);
    // The first variable that is set decides, even without naming a language: LC_ALL="C" means
    // "en" and LANG is not looked at. An empty result tells Language that none was set.
    return code.empty() ? "en" : code;
  }
  return {};
}

std::string Device::Language() const {
  if (!languageOverride_.empty()) return languageOverride_;
  if (host_ == nullptr || host_->LocaleVariablesSpeak()) {
    if (std::string code = LocaleLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
        !code.empty()) {
      return code;
    }
  }
  if (host_) {
    for (const std::string& locale : host_->PreferredLocales()) {
      if (std::string code = LanguageOfLocale(locale); !code.empty()) return code;
    }
  }
  return "en";
}

void Device::SetLanguageOverride(std::string language) {
  std::string code = LanguageOfLocale(language);
  // Text that holds no language code clears the override, so detection takes over again; "de_DE"
  // is kept as "de".
  languageOverride_ = code.empty() ? std::string() : code;
}

std::int32_t Device::FrameCount() const { return Engine::Exists() ? Engine::Current().time.FrameCount() : 0; }

LocalDateTime Device::LocalTime() const {
  if (timeOverride_) return *timeOverride_;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  LocalDateTime t;
  t.year = parts.tm_year + 1900;
  t.month = parts.tm_mon + 1;
  t.day = parts.tm_mday;
  t.hour = parts.tm_hour;
  t.minute = parts.tm_min;
  t.second = parts.tm_sec;
  t.nanosecond = static_cast<int>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceSecond).count());
  // to_time_t may round up to the next second, which makes the remainder negative; the fraction is
  // then dropped.
  if (t.nanosecond < 0 || t.nanosecond >= 1000000000) t.nanosecond = 0;
  return t;
}

std::int64_t Device::Ticks(const LocalDateTime& time) {
  constexpr std::int64_t kTicksPerSecond = 10000000;
  const std::int64_t days =
      DaysFromCivil(time.year, static_cast<unsigned>(time.month), static_cast<unsigned>(time.day)) -
      DaysFromCivil(1, 1, 1);
  // Counts from 0001-01-01 00:00 in units of 100 ns, with no time zone applied. One day and one
  // second after that start is 86401 s, or 864010000000 ticks.
  const std::int64_t seconds = days * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
  return seconds * kTicksPerSecond + time.nanosecond / 100;
}

bool Device::OpenWebAddress(const std::string& url) {
  // Recorded before the check, so refused addresses are in the list as well.
  opened_.push_back(url);
  if (!IsWebAddress(url)) return false;
  return host_ && host_->OpenUrl(url);
}

void Device::SetClipboard(const std::string& text) {
  // The own copy is written only when there is no host or the host does not take the text.
  if (host_ && host_->SetClipboardText(text)) return;
  clipboard_ = text;
}

std::string Device::Clipboard() const {
  if (host_) {
    if (std::optional<std::string> text = host_->ClipboardText()) return *text;
  }
  return clipboard_;
}

void Device::SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 60; }

void Device::Quit() {
  if (Engine::Exists()) Engine::Current().Quit();
}

Device* GetDevice() { return Engine::Exists() ? Engine::Current().device : nullptr; }

}  // namespace engine
