// Device facts: screen, language, product name, frame counter, local time, web addresses, quit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A size in whole pixels.
struct PixelSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

/// A calendar date and time of day on the device's clock, in local time.
struct LocalDateTime {
  int year = 1;
  int month = 1;  ///< 1..12
  int day = 1;    ///< 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int nanosecond = 0;
  constexpr bool operator==(const LocalDateTime&) const = default;
};

/// What the device facts ask of the backend (the window or the headless one).
class DeviceHost {
 public:
  virtual ~DeviceHost() = default;
  /// The drawable screen size in pixels.
  virtual PixelSize ScreenSize() const = 0;
  /// Resizes the window (or the offscreen picture).
  virtual void SetScreenSize(PixelSize size, bool fullscreen) = 0;
  /// The user's preferred locales, most preferred first ("de_DE", "en-GB", "fr"); may be empty.
  virtual std::vector<std::string> PreferredLocales() const = 0;
  /// Hands an address to the system's browser; false when it could not.
  virtual bool OpenUrl(const std::string& url) = 0;
  /// Whether the locale variables (LC_ALL, LC_MESSAGES, LANG) say what the player reads.
  virtual bool LocaleVariablesSpeak() const { return true; }
  /// Puts a text on the system's clipboard; false where there is none to reach.
  virtual bool SetClipboardText(const std::string& text) {
    (void)text;
    return false;
  }
  /// The system clipboard's text; nullopt where there is none to reach.
  virtual std::optional<std::string> ClipboardText() const { return std::nullopt; }
};

/// Facts about the device the game runs on, and the few things it may ask of it.
class Device {
 public:
  /// Facts from `host` (not owned); without one the screen is 540x960 and the language comes
  /// from the locale variables.
  explicit Device(DeviceHost* host = nullptr) : host_(host) {}

  /// The screen (the window's drawable area) in pixels.
  PixelSize ScreenSize() const;
  /// The screen width in pixels.
  int ScreenWidth() const { return ScreenSize().width; }
  /// The screen height in pixels.
  int ScreenHeight() const { return ScreenSize().height; }
  /// Asks for another screen size (a window is resized; fullscreen where the backend can).
  void SetScreenSize(int width, int height, bool fullscreen = false);

  /// The device language as a lower-case ISO 639-1 code ("en", "de"): the override if set,
  /// else the locale of the environment (LocaleLanguage), else the backend's first preferred
  /// locale, else "en".
  std::string Language() const;
  /// The language of the POSIX locale variables: the first of LC_ALL, LC_MESSAGES and LANG
  /// that is set and not empty decides; one that names no language ("C", "POSIX",
  /// "C.UTF-8") means English. Empty when none is set. Null stands for an unset variable.
  static std::string LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang);
  /// Pins the language (an option of the program; tests). Empty removes the override.
  void SetLanguageOverride(std::string language);
  /// The ISO 639-1 code of a locale name ("de_DE.UTF-8" -> "de", "pt-BR" -> "pt"); empty
  /// when it names no language ("C", "POSIX", "").
  static std::string LanguageOfLocale(const std::string& locale);

  /// The product name shown to the player.
  static std::string ProductName() { return "Hexpop"; }

  /// Frames begun since start (the engine's frame counter; 0 without an engine).
  std::int32_t FrameCount() const;

  /// The device's local date and time (real clock unless pinned). Only the application
  /// shell reads it; play uses the engine's time.
  LocalDateTime LocalTime() const;
  /// Pins the local time (headless runs are reproducible this way); nullopt uses the clock.
  void SetLocalTimeOverride(std::optional<LocalDateTime> time) { timeOverride_ = time; }
  /// Ticks of 100 ns from 0001-01-01 00:00 to `time` (proleptic Gregorian calendar).
  static std::int64_t Ticks(const LocalDateTime& time);

  /// Opens a web address in the system's browser. Only http and https addresses are
  /// opened; anything else is refused (false).
  bool OpenWebAddress(const std::string& url);
  /// The addresses opened (or refused) so far, for reports of scripted runs.
  const std::vector<std::string>& OpenedAddresses() const { return opened_; }

  /// Puts a text on the clipboard: the system's where the backend reaches one, else one kept
  /// in memory for this run (headless runs, so that a script copies and pastes alike).
  void SetClipboard(const std::string& text);
  /// The clipboard's text (the system's, else the one kept); empty when it holds none.
  std::string Clipboard() const;

  /// Frames per second the main loop aims for in a window (60 at first).
  int TargetFrameRate() const { return targetFrameRate_; }
  /// Sets the frame rate to aim for (60 for anything below 1).
  void SetTargetFrameRate(int framesPerSecond);

  /// Asks the main loop to end after this frame.
  void Quit();
  /// Whether the application can close itself: a web page cannot (it would leave an empty
  /// page behind), a program in a window can.
  bool CanQuit() const { return canQuit_; }
  /// Sets that: the backend says so for a browser page, tests to try the web's behaviour.
  void SetCanQuit(bool canQuit) { canQuit_ = canQuit; }

 private:
  DeviceHost* host_;
  std::string languageOverride_;
  std::optional<LocalDateTime> timeOverride_;
  std::vector<std::string> opened_;
  std::string clipboard_;
  int targetFrameRate_ = 60;
  bool canQuit_ = true;
};

/// The running engine's device facts, or null when the platform was built without them.
Device* GetDevice();

}  // namespace engine
