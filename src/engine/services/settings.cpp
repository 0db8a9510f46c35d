#include "engine/services/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace fs = std::filesystem;

struct Settings::Lock {
  explicit Lock(int descriptor) : fd(descriptor) {}
  ~Lock() { ::close(fd); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  int fd;
};

namespace {

using Json = nlohmann::json;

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

// The file a chain of symbolic links ends at; false for a loop (or a chain too long).
bool FollowLinks(const fs::path& file, fs::path& target) {
  target = file;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) return true;  // let opening it say what is wrong
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return false;
}

// What the file on disk holds.
struct OnDisk {
  enum Kind { Absent, Parsed, Damaged, Unreadable, NotRegular };
  Kind kind = Absent;
  int error = 0;       // for Unreadable
  mode_t mode = 0600;  // of a file that exists
  std::map<std::string, std::variant<int, float, std::string>> values;
};

bool Parse(const std::string& text, std::map<std::string, std::variant<int, float, std::string>>& values) {
  const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) return false;
  for (const auto& [key, value] : json.items()) {
    // An entry of a kind the store does not hold reads as absent.
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) values[key] = static_cast<int>(v);
      } else {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          values[key] = static_cast<int>(v);
        }
      }
    } else if (value.is_number_float()) {
      // A number beyond a float's range reads as the largest float of its sign, so that a
      // reader that clamps gets the nearest end of its range.
      constexpr double kLargest = std::numeric_limits<float>::max();
      const auto v = value.get<double>();
      if (std::isfinite(v)) values[key] = static_cast<float>(std::clamp(v, -kLargest, kLargest));
    } else if (value.is_string()) {
      values[key] = value.get<std::string>();
    }
  }
  return true;
}

OnDisk Found(OnDisk::Kind kind, int error = 0) {
  OnDisk disk;
  disk.kind = kind;
  disk.error = error;
  return disk;
}

OnDisk Read(const fs::path& file) {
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
  disk.kind = Parse(text, disk.values) ? OnDisk::Parsed : OnDisk::Damaged;
  return disk;
}

}  // namespace

Settings::Settings() = default;

Settings::Settings(fs::path file) : file_(std::move(file)) { Load(); }

void Settings::Load() {
  if (!FollowLinks(file_, target_)) {
    error_ = "settings store " + file_.string() + " is a loop of symbolic links";
    readOnly_ = true;
    return;
  }
  // Checked before anything is made beside it: such a path is never replaced.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error_ = "settings store " + file_.string() + " is not a regular file";
    readOnly_ = true;
    return;
  }
  TakeLock();
  OnDisk disk = Read(target_);
  switch (disk.kind) {
    case OnDisk::Parsed: values_ = std::move(disk.values); break;
    case OnDisk::Unreadable:
      // Not damage: it is left exactly as it is.
      MakeReadOnly("cannot read " + file_.string() + " (" + ErrorText(disk.error) + ")");
      break;
    case OnDisk::NotRegular:
      error_ = "settings store " + file_.string() + " is not a regular file";
      readOnly_ = true;
      break;
    case OnDisk::Absent:   // a fresh install
    case OnDisk::Damaged:  // kept aside by the first save
      break;
  }
}

void Settings::TakeLock() {
  std::error_code ec;
  fs::create_directories(FolderOf(target_), ec);  // so that a fresh install can be locked too
  fs::path lockFile = target_;
  lockFile += ".lock";
  int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;  // no lock to be had here; a save will say what is wrong
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) MakeReadOnly(file_.string() + " is in use by another Hexpop");
    return;
  }
  lock_ = std::make_shared<Lock>(fd);

  // Temporaries of saves that were cut short; while the lock is held nobody else writes any.
  const std::string name = target_.filename().string();
  for (const auto& entry : fs::directory_iterator(FolderOf(target_), ec)) {
    const std::string other = entry.path().filename().string();
    if (other == name + ".tmp" || other.starts_with(name + ".tmp-")) fs::remove(entry.path(), ec);
  }
}

void Settings::MakeReadOnly(const std::string& why) {
  if (readOnly_) return;
  readOnly_ = true;
  Log(LogLevel::Warning, "settings: " + why + "; this run plays on without saving");
}

bool Settings::Fail(const std::string& why) {
  if (!failureLogged_) {
    failureLogged_ = true;
    Log(LogLevel::Warning, "settings: cannot save " + file_.string() + ": " + why);
  }
  return false;
}

void Settings::MergeFrom(const Values& onDisk) {
  if (!merge_) return;
  for (const auto& [key, value] : onDisk) {
    const int* stored = std::get_if<int>(&value);
    if (stored == nullptr || merge_(key) != Merge::KeepHighest) continue;
    const auto it = values_.find(key);
    if (it == values_.end()) {
      values_.emplace(key, *stored);
    } else if (int* mine = std::get_if<int>(&it->second); mine != nullptr && *mine < *stored) {
      *mine = *stored;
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

void Settings::DeleteKey(const std::string& key) { values_.erase(key); }

void Settings::DeleteAll() { values_.clear(); }

bool Settings::Save() {
  if (file_.empty()) return true;
  if (readOnly_) return false;  // said once already, when it was opened

  // What is on disk now: another process may have saved since this one loaded.
  const OnDisk disk = Read(target_);
  switch (disk.kind) {
    case OnDisk::NotRegular: return Fail("it is not a regular file");
    case OnDisk::Unreadable: return Fail("cannot read what is there (" + ErrorText(disk.error) + ")");
    case OnDisk::Parsed: MergeFrom(disk.values); break;
    case OnDisk::Damaged: {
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
#ifdef __EMSCRIPTEN__
  // In a browser the folder lives in memory over IndexedDB: the page's syncStore writes the
  // renamed file through (IDBFS, one transaction, so the old or the new store survives).
  EM_ASM({
    if (Module.syncStore) Module.syncStore();
  });
#endif
  return true;
}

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
