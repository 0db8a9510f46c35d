// The persistent key-value settings store.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace engine {

/// Integer, float and string entries held in memory and written as one JSON file.
///
/// An absent (or damaged) entry reads as the caller's default. Save() writes the whole
/// store atomically: a temporary file of its own in the same folder, flushed, then renamed
/// over the old one, so a crash leaves either the old or the new store. A file that was
/// read and could not be parsed keeps every entry that can still be read of it, and is kept
/// aside (renamed with a ".damaged-N" suffix) before it is overwritten, if it is this user's.
/// An entry of another type than the one asked for reads as absent.
///
/// Several processes may share a store: each save takes an advisory lock (the file
/// `<file>.lock` beside it, waited for a little while another save holds it), re-reads the
/// file, merges with it and replaces it before it lets go. A store that could not be read
/// is read-only for the life of this object. A symbolic link is written through: the file
/// it points at is replaced, the link stays; but a link of another user in a shared sticky
/// folder (/tmp) is not followed, as the kernel's protected_symlinks rule has it.
class Settings {
 public:
  /// How Save() settles an entry that the file on disk holds too.
  enum class Merge {
    Replace,      // this store's entry is written (or dropped, if it deleted it); an entry it
                  // never held is kept from the file
    KeepHighest,  // an integer never goes below the one on disk, and is never dropped
  };
  using MergePolicy = std::function<Merge(const std::string& key)>;

  /// Where saves go beyond the file: a browser keeps the folder in memory and writes each
  /// save through to its own storage (the backend's web host is the one).
  class WriteThrough {
   public:
    virtual ~WriteThrough() = default;
    /// After each save that wrote the file.
    virtual void Saved(Settings& store) = 0;
    /// As the store goes away.
    virtual void Closing(Settings& store) = 0;
  };

  /// An in-memory store: Save() writes nothing (the level lab and tests use it).
  Settings();
  /// A store backed by `file`; loads it now if it exists. Says in the log, once, why a
  /// store is read-only.
  explicit Settings(std::filesystem::path file);
  ~Settings();
  Settings(const Settings&) = default;
  Settings& operator=(const Settings&) = default;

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
  /// Save() without asking a browser page to write the file through to its storage: the
  /// page's own call once it has read the stored file back.
  bool SaveHere();
  /// Records a save that failed beyond this object (the browser's storage refused it).
  void NoteFailedSave(const std::string& why);
  /// The backing file as named (empty for an in-memory store).
  const std::filesystem::path& File() const { return file_; }
  /// True when Save() never writes: the store could not be read, or its path cannot hold one.
  bool ReadOnly() const { return readOnly_; }
  /// A one-line reason when the path exists and is not a regular file (a folder, a device,
  /// a FIFO), so the store must never replace it; empty otherwise.
  const std::string& Error() const { return error_; }
  /// Whether the file held damage when it was read (at the start or by a save): what could
  /// still be read was kept, the rest is lost.
  bool FoundDamage() const { return foundDamage_; }
  /// Whether a save has failed (one of a read-only store too).
  bool SaveFailed() const { return saveFailed_; }
  /// Sets how Save() settles entries with the file on disk; the default replaces them all.
  void SetMergePolicy(MergePolicy policy) { merge_ = std::move(policy); }
  /// Hands every save to `through` too (not owned; null: none, the default).
  void SetWriteThrough(WriteThrough* through) { writeThrough_ = through; }

  /// Where the store lives when no option names it: $HEXPOP_SETTINGS if set, else
  /// `prefDir`/settings.json (the backend passes SDL's per-user folder), else
  /// $XDG_DATA_HOME/hexpop/settings.json (or ~/.local/share/hexpop/settings.json).
  static std::filesystem::path DefaultFile(const std::filesystem::path& prefDir = {});

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value>;

  void Load();
  void MakeReadOnly(const std::string& why);
  bool Fail(const std::string& why);
  void MergeFrom(const Values& onDisk);

  Values values_;
  std::filesystem::path file_;
  // file_ with its symbolic links followed: the file that is read and replaced.
  std::filesystem::path target_;
  // Entries deleted since the last save: a save drops them from the file too.
  std::set<std::string> dropped_;
  bool droppedAll_ = false;
  WriteThrough* writeThrough_ = nullptr;
  bool readOnly_ = false;
  bool failureLogged_ = false;
  bool foundDamage_ = false;
  bool saveFailed_ = false;
  std::string error_;
  MergePolicy merge_;
};

}  // namespace engine
