// The persistent key-value settings store.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

/// Integer, float and string entries held in memory and written as one JSON file.
///
/// An absent (or damaged) entry reads as the caller's default. Save() writes the whole
/// store atomically: a temporary file of its own in the same folder, flushed, then renamed
/// over the old one, so a crash leaves either the old or the new store. A file that was
/// read and could not be parsed is kept aside (renamed with a ".damaged-N" suffix) before
/// it is overwritten. An entry of another type than the one asked for reads as absent.
///
/// One process at a time writes a store: opening one takes an advisory lock (the file
/// `<file>.lock` beside it), and a store opened while another live process holds it, or
/// one that could not be read, is read-only for the life of this object. A symbolic link
/// is written through: the file it points at is replaced, the link stays.
class Settings {
 public:
  /// How Save() settles an entry that the file on disk holds too.
  enum class Merge {
    Replace,      // this store's entry is written (or the entry dropped)
    KeepHighest,  // an integer never goes below the one on disk, and is never dropped
  };
  using MergePolicy = std::function<Merge(const std::string& key)>;

  /// An in-memory store: Save() writes nothing (the level lab and tests use it).
  Settings();
  /// A store backed by `file`; loads it now if it exists. Says in the log, once, why a
  /// store is read-only.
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

  /// Writes the store; false (and the old file untouched) when it cannot. The first
  /// failure of a writable store is logged. Entries the merge policy keeps are first
  /// settled against the file on disk, in memory too.
  bool Save();
  /// The backing file as named (empty for an in-memory store).
  const std::filesystem::path& File() const { return file_; }
  /// True when Save() never writes: another process holds the store, or it could not be
  /// read, or its path cannot hold a store.
  bool ReadOnly() const { return readOnly_; }
  /// A one-line reason when the path exists and is not a regular file (a folder, a device,
  /// a FIFO), so the store must never replace it; empty otherwise.
  const std::string& Error() const { return error_; }
  /// Sets how Save() settles entries with the file on disk; the default replaces them all.
  void SetMergePolicy(MergePolicy policy) { merge_ = std::move(policy); }

  /// Where the store lives when no option names it: $HEXPOP_SETTINGS if set, else
  /// `prefDir`/settings.json (the backend passes SDL's per-user folder), else
  /// $XDG_DATA_HOME/hexpop/settings.json (or ~/.local/share/hexpop/settings.json).
  static std::filesystem::path DefaultFile(const std::filesystem::path& prefDir = {});

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value>;
  struct Lock;

  void Load();
  void TakeLock();
  void MakeReadOnly(const std::string& why);
  bool Fail(const std::string& why);
  void MergeFrom(const Values& onDisk);

  Values values_;
  std::filesystem::path file_;
  // file_ with its symbolic links followed: the file that is read and replaced.
  std::filesystem::path target_;
  // Shared by copies, released when the last one goes (and by the kernel at exit).
  std::shared_ptr<Lock> lock_;
  bool readOnly_ = false;
  bool failureLogged_ = false;
  std::string error_;
  MergePolicy merge_;
};

}  // namespace engine
