// The persistent key-value settings store.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

/// Integer, float and string entries held in memory and written as one JSON file.
///
/// An absent (or damaged) entry reads as the caller's default. Save() writes the whole
/// store atomically: a temporary file in the same folder, flushed, then renamed over the
/// old one, so a crash leaves either the old or the new store. A file that cannot be read
/// as a store is kept aside (renamed with a ".damaged-N" suffix) before it is overwritten.
/// An entry of another type than the one asked for reads as absent.
class Settings {
 public:
  /// An in-memory store: Save() writes nothing (the level lab and tests use it).
  Settings();
  /// A store backed by `file`; loads it now if it exists.
  explicit Settings(std::filesystem::path file);

  /// The integer under key, or fallback when it is absent or not an integer.
  int GetInt(const std::string& key, int fallback = 0) const;
  /// The float under key, or fallback when it is absent or not a float.
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  /// The string under key, or fallback when it is absent or not a string.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  /// Whether any entry is stored under key.
  bool HasKey(const std::string& key) const;

  /// Stores an integer (replacing any entry under key); in memory until Save.
  void SetInt(const std::string& key, int value);
  /// Stores a float.
  void SetFloat(const std::string& key, float value);
  /// Stores a string.
  void SetString(const std::string& key, const std::string& value);
  /// Removes one entry.
  void DeleteKey(const std::string& key);
  /// Removes every entry.
  void DeleteAll();

  /// Writes the store; false (and the old file untouched) when it cannot.
  bool Save();
  /// The backing file (empty for an in-memory store).
  const std::filesystem::path& File() const { return file_; }

  /// Where the store lives when no option names it: $HEXPOP_SETTINGS if set, else
  /// `prefDir`/settings.json (the backend passes SDL's per-user folder), else
  /// $XDG_DATA_HOME/hexpop/settings.json (or ~/.local/share/hexpop/settings.json).
  static std::filesystem::path DefaultFile(const std::filesystem::path& prefDir = {});

 private:
  void Load();
  using Value = std::variant<int, float, std::string>;
  std::map<std::string, Value> values_;
  std::filesystem::path file_;
  bool damagedOnDisk_ = false;
};

}  // namespace engine
