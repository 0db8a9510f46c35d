#include "engine/services/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, std::variant<int, float, std::string>>;

// Held while one save re-reads, merges and replaces the store; other savers wait their turn.
struct SaveLock {
  SaveLock() = default;
  ~SaveLock() {
    if (fd >= 0) ::close(fd);  // closing lets go of the lock
  }
  SaveLock(const SaveLock&) = delete;
  SaveLock& operator=(const SaveLock&) = delete;
  int fd = -1;
};

// How long a save waits for another game's save to finish: a save takes milliseconds, so only
// a stuck process holds the lock this long.
constexpr auto kBusyTimeout = std::chrono::seconds(2);

// A float goes into the file in its shortest decimal form (0.3, not the double
// 0.30000001192092896 it widens to); that text reads back as the same float.
double AsWritten(float value) {
  double written = value;
  if (!std::isfinite(value)) return written;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error == std::errc()) std::from_chars(text, end, written);
#else
  // Libraries without floating-point to_chars (the web build's): the fewest significant
  // digits that read back as the same float are the same decimal.
  for (int digits = 1; digits <= 9; ++digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) {
      written = std::strtod(text, nullptr);
      break;
    }
  }
#endif
  // Near the top of the float range the short text overshoots what a float can hold.
  if (!(std::fabs(written) <= std::numeric_limits<float>::max())) written = value;
  return written;
}

std::string ErrorText(int error) { return std::strerror(error); }

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself durable: without it a power cut may forget which file the
// name points at.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path FolderOf(const fs::path& file) {
  fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::string EnvOr(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}
// A link in a folder that anyone may write to but only owners may delete from (/tmp) is
// followed only when it is this user's or the folder owner's: anyone else may have planted it
// there to make the game write over a file of theirs (the kernel's protected_symlinks rule).
bool MayFollow(const fs::path& link) {
  struct stat linkStat {};
  struct stat folderStat {};
  if (::lstat(link.c_str(), &linkStat) != 0 || !S_ISLNK(linkStat.st_mode)) return true;
  if (::stat(FolderOf(link).c_str(), &folderStat) != 0) return true;
  const bool shared = (folderStat.st_mode & S_ISVTX) != 0 && (folderStat.st_mode & S_IWOTH) != 0;
  return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == folderStat.st_uid;
}

// Whether every link on the way to path, its folders' included, may be followed.
bool MayFollowAll(const fs::path& path) {
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  if (ec) return true;
  fs::path prefix;
  for (const fs::path& part : whole) {
    prefix /= part;
    if (!MayFollow(prefix)) return false;
  }
  return true;
}

enum class Links { Followed, Loop, Refused };

// The file a chain of symbolic links ends at.
Links FollowLinks(const fs::path& file, fs::path& target) {
  target = file;
  for (int hops = 0; hops < 40; ++hops) {
    if (!MayFollowAll(target)) return Links::Refused;
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return Links::Followed;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return Links::Followed;  // let opening it say what is wrong
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return Links::Loop;
}

// What the file on disk holds.
struct OnDisk {
  enum Kind { Absent, Parsed, Damaged, Unreadable, NotRegular };
  Kind kind = Absent;
  int error = 0;       // for Unreadable
  mode_t mode = 0600;  // of a file that exists
  uid_t owner = 0;     // of a file that exists
  Values values;       // of a damaged file, what could still be read
};

// One value in the store's terms; false for a kind the store does not hold (it reads as absent).
bool ValueOf(const Json& value, Values::mapped_type& out) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(v);
      return true;
    }
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (value.is_number_float()) {
    // A number beyond a float's range reads as the largest float of its sign, so that a
    // reader that clamps gets the nearest end of its range.
    constexpr double kLargest = std::numeric_limits<float>::max();
    const auto v = value.get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(std::clamp(v, -kLargest, kLargest));
    return true;
  }
  if (value.is_string()) {
    out = value.get<std::string>();
    return true;
  }
  return false;
}

bool Parse(const std::string& text, Values& values) {
  const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) return false;
  for (const auto& [key, value] : json.items()) {
    Values::mapped_type v;
    if (ValueOf(value, v)) values[key] = std::move(v);
  }
  return true;
}

// The end of the JSON string that opens at text[at] (the index of its closing quote), or npos
// when it is cut off or broken by a line end, which no string holds.
std::size_t StringEnd(const std::string& text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i;
    } else if (text[i] == '\n') {
      break;
    }
  }
  return std::string::npos;
}

// A number too large for JSON's reader (1e400) is still a number: the largest float of its sign.
bool HugeNumber(const std::string& token, Values::mapped_type& out) {
  if (token.empty() || token.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  if (!(token[0] == '-' || (token[0] >= '0' && token[0] <= '9'))) return false;
  char* end = nullptr;
  const double v = std::strtod(token.c_str(), &end);
  if (end != token.c_str() + token.size() || !std::isinf(v)) return false;
  out = v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  return true;
}

// What can still be read of a store that does not parse: each entry of its object whose key
// and value read on their own and that ends where an entry ends (a cut-off last entry is
// dropped: it may be a number cut short). After a fault it reads on from the next line, as
// the store writes one entry a line.
void Salvage(const std::string& text, Values& values) {
  const std::size_t n = text.size();
  const auto skipSpace = [&](std::size_t i) {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    return i;
  };
  std::size_t i = skipSpace(0);
  if (i >= n || text[i] != '{') return;
  ++i;
  while (true) {
    while (i < n && (text[i] == ',' || text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i >= n || text[i] == '}') return;
    bool good = false;
    if (text[i] == '"') {
      const std::size_t keyEnd = StringEnd(text, i);
      const Json key =
          keyEnd == std::string::npos ? Json(nullptr) : Json::parse(text.substr(i, keyEnd + 1 - i), nullptr, false);
      std::size_t at = keyEnd == std::string::npos ? n : skipSpace(keyEnd + 1);
      if (keyEnd != std::string::npos && at < n && text[at] == ':') {
        const std::size_t start = ++at;
        int depth = 0;
        bool broken = false;
        for (; at < n && !broken; ++at) {
          const char c = text[at];
          if (c == '"') {
            const std::size_t end = StringEnd(text, at);
            if (end == std::string::npos)
              broken = true;
            else
              at = end;
          } else if (c == '[' || c == '{') {
            ++depth;
          } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
          } else if ((c == '}' || c == ',') && depth == 0) {
            break;
          }
        }
        if (at >= n) return;  // cut off
        if (!broken) {
          const std::string token = text.substr(start, at - start);
          const Json value = Json::parse(token, nullptr, false);
          Values::mapped_type v;
          std::string trimmed = token;
          trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
          trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
          // A key that does not read (a bad byte) loses its entry alone.
          if (key.is_string() &&
              ((!value.is_discarded() && ValueOf(value, v)) || (value.is_discarded() && HugeNumber(trimmed, v)))) {
            values[key.get<std::string>()] = std::move(v);
          }
          good = true;
          i = at;
        }
      }
    }
    if (!good) {
      i = text.find('\n', i);
      if (i == std::string::npos) return;
      ++i;
    }
  }
}

OnDisk Found(OnDisk::Kind kind, int error = 0) {
  OnDisk disk;
  disk.kind = kind;
  disk.error = error;
  return disk;
}

OnDisk Read(const fs::path& file, Values& values) {
  struct stat st {};
  // Looked at before it is opened: opening a device or a FIFO may do something.
  if (::stat(file.c_str(), &st) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? Found(OnDisk::Absent) : Found(OnDisk::Unreadable, errno);
  }
  if (!S_ISREG(st.st_mode)) return Found(OnDisk::NotRegular);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    return errno == ENOENT ? Found(OnDisk::Absent) : Found(OnDisk::Unreadable, errno);
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // changed in between
    ::close(fd);
    return Found(OnDisk::NotRegular);
  }
  OnDisk disk;
  disk.mode = st.st_mode & 07777;
  disk.owner = st.st_uid;
  std::string text;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return Found(OnDisk::Unreadable, error);
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  values.clear();
  if (Parse(text, values)) {
    disk.kind = OnDisk::Parsed;
  } else {
    values.clear();
    Salvage(text, values);
    disk.kind = OnDisk::Damaged;
  }
  return disk;
}

enum class Locked { Yes, NoLockHere, Busy };

// Takes the lock of the store's saves (the file `<store>.lock` beside it), waiting a little
// for another game's save to end, as a database waits on a busy file.
Locked TakeSaveLock(const fs::path& target, SaveLock& lock) {
  std::error_code ec;
  fs::create_directories(FolderOf(target), ec);
  fs::path lockFile = target;
  lockFile += ".lock";
  lock.fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock.fd < 0) lock.fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (lock.fd < 0) return Locked::NoLockHere;  // the save itself will say what is wrong
  const auto deadline = std::chrono::steady_clock::now() + kBusyTimeout;
  while (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return Locked::NoLockHere;  // a file system without locks
    if (std::chrono::steady_clock::now() >= deadline) return Locked::Busy;
    const timespec pause{0, 2'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return Locked::Yes;
}

// Temporaries of saves that were cut short; while the lock is held nobody else writes any.
void RemoveStaleTemporaries(const fs::path& target) {
  std::error_code ec;
  const std::string name = target.filename().string();
  for (const auto& entry : fs::directory_iterator(FolderOf(target), ec)) {
    const std::string other = entry.path().filename().string();
    if (other == name + ".tmp" || other.starts_with(name + ".tmp-")) fs::remove(entry.path(), ec);
  }
}

}  // namespace

Settings::Settings() = default;

Settings::Settings(fs::path file) : file_(std::move(file)) { Load(); }

Settings::~Settings() {
  if (writeThrough_ != nullptr) writeThrough_->Closing(*this);
}

void Settings::Load() {
  switch (FollowLinks(file_, target_)) {
    case Links::Followed: break;
    case Links::Loop:
      error_ = "settings store " + file_.string() + " is a loop of symbolic links";
      readOnly_ = true;
      return;
    case Links::Refused:
      MakeReadOnly("cannot read " + file_.string() +
                   " (it goes through a symbolic link of another user in a shared folder)");
      return;
  }
  // Checked before anything is made beside it: such a path is never replaced.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error_ = "settings store " + file_.string() + " is not a regular file";
    readOnly_ = true;
    return;
  }
  Values read;
  const OnDisk disk = Read(target_, read);
  switch (disk.kind) {
    case OnDisk::Parsed: values_ = std::move(read); break;
    case OnDisk::Damaged:
      // What can still be read is kept; the file is set aside by the first save.
      values_ = std::move(read);
      foundDamage_ = true;
      Log(LogLevel::Warning, "settings: " + file_.string() + " is damaged; what could be read of it is kept");
      break;
    case OnDisk::Unreadable:
      // Not damage: it is left exactly as it is.
      MakeReadOnly("cannot read " + file_.string() + " (" + ErrorText(disk.error) + ")");
      break;
    case OnDisk::NotRegular:
      error_ = "settings store " + file_.string() + " is not a regular file";
      readOnly_ = true;
      break;
    case OnDisk::Absent: break;  // a fresh install
  }
}

void Settings::MakeReadOnly(const std::string& why) {
  if (readOnly_) return;
  readOnly_ = true;
  Log(LogLevel::Warning, "settings: " + why + "; this run plays on without saving");
}

bool Settings::Fail(const std::string& why) {
  saveFailed_ = true;
  if (!failureLogged_) {
    failureLogged_ = true;
    Log(LogLevel::Warning, "settings: cannot save " + file_.string() + ": " + why);
  }
  return false;
}

void Settings::MergeFrom(const Values& onDisk) {
  if (!merge_) return;
  for (const auto& [key, value] : onDisk) {
    const auto it = values_.find(key);
    const int* stored = std::get_if<int>(&value);
    if (stored != nullptr && merge_(key) == Merge::KeepHighest) {
      if (it == values_.end()) {
        values_.emplace(key, *stored);
      } else if (int* mine = std::get_if<int>(&it->second); mine != nullptr && *mine < *stored) {
        *mine = *stored;
      }
    } else if (it == values_.end() && !droppedAll_ && dropped_.count(key) == 0) {
      // Another game's entry that this one never held: kept, not lost.
      values_.emplace(key, value);
    }
  }
}

int Settings::GetInt(const std::string& key, int fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : fallback;
}

bool Settings::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Settings::SetInt(const std::string& key, int value) { values_[key] = value; }

void Settings::SetFloat(const std::string& key, float value) { values_[key] = value; }

void Settings::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

void Settings::DeleteKey(const std::string& key) {
  values_.erase(key);
  dropped_.insert(key);
}

void Settings::DeleteAll() {
  values_.clear();
  dropped_.clear();
  droppedAll_ = true;
}

bool Settings::Save() {
  if (!SaveHere()) return false;
  if (writeThrough_ != nullptr) writeThrough_->Saved(*this);
  return true;
}

bool Settings::SaveHere() {
  if (file_.empty()) return true;
  if (readOnly_) {
    saveFailed_ = true;
    return false;  // said once already, when it was opened
  }

  // Re-read, merge and replace under the lock, so that two games never lose each other's saves.
  SaveLock lock;
  const Locked locked = TakeSaveLock(target_, lock);
  if (locked == Locked::Busy) return Fail("another game kept it locked for too long");
  if (locked == Locked::Yes) RemoveStaleTemporaries(target_);

  // What is on disk now: another process may have saved since this one loaded.
  Values onDisk;
  const OnDisk disk = Read(target_, onDisk);
  switch (disk.kind) {
    case OnDisk::NotRegular: return Fail("it is not a regular file");
    case OnDisk::Unreadable: return Fail("cannot read what is there (" + ErrorText(disk.error) + ")");
    case OnDisk::Parsed: MergeFrom(onDisk); break;
    case OnDisk::Damaged: {
      if (!foundDamage_)
        Log(LogLevel::Warning, "settings: " + file_.string() + " is damaged; what could be read of it is kept");
      foundDamage_ = true;
      // Only a file of this user's is the game's to move: anyone else's is left as it is.
      if (disk.owner != ::geteuid()) return Fail("the damaged file there is another user's");
      MergeFrom(onDisk);
      // Keep what could not be read: someone may want it back.
      std::error_code ec;
      bool kept = false;
      for (int n = 1; n < 10000 && !kept; ++n) {
        fs::path aside = target_;
        aside += ".damaged-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        if (std::rename(target_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
          return Fail("cannot keep the damaged file aside (" + ErrorText(errno) + ")");
        }
        kept = true;
      }
      if (!kept) return Fail("no free name to keep the damaged file under");  // never overwrite it unkept
      break;
    }
    case OnDisk::Absent: break;
  }

  Json json = Json::object();
  for (const auto& entry : values_) {
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            json[entry.first] = AsWritten(v);
          } else {
            json[entry.first] = v;
          }
        },
        entry.second);
  }
  // Replace, not throw, on text that is not valid UTF-8: a save never fails over one key.
  const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  const fs::path folder = FolderOf(target_);
  std::error_code ec;
  fs::create_directories(folder, ec);

  // A name of its own, made exclusively: two savers never write into one temporary.
  fs::path pattern = target_;
  pattern += ".tmp-XXXXXX";
  std::string temp = pattern.string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(ErrorText(errno));
  // The store keeps its mode; a new one is its owner's alone.
  ::fchmod(fd, disk.kind == OnDisk::Absent ? 0600 : disk.mode);
  int error = 0;
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temp.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return Fail(ErrorText(error));
  }
  SyncFolder(folder);
  dropped_.clear();
  droppedAll_ = false;
  return true;
}

void Settings::NoteFailedSave(const std::string& why) { Fail(why); }

fs::path Settings::DefaultFile(const fs::path& prefDir) {
  if (const std::string file = EnvOr("HEXPOP_SETTINGS"); !file.empty()) return file;
  if (!prefDir.empty()) return prefDir / "settings.json";
  // Relative values are not valid here by the XDG rules; they are ignored.
  if (const std::string data = EnvOr("XDG_DATA_HOME"); !data.empty() && data.front() == '/') {
    return fs::path(data) / "hexpop" / "settings.json";
  }
  if (const std::string home = EnvOr("HOME"); !home.empty()) {
    return fs::path(home) / ".local" / "share" / "hexpop" / "settings.json";
  }
  return fs::path("hexpop-settings.json");
}

}  // namespace engine
