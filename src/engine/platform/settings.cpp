#include "engine/platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

namespace engine {

namespace {

using Json = nlohmann::json;

// A float goes into the file in its shortest decimal form (0.3, not the double
// 0.30000001192092896 it widens to); that text reads back as the same float.
double AsWritten(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  double written = value;
  if (error == std::errc() && std::isfinite(value)) std::from_chars(text, end, written);
  // Near the top of the float range the short text overshoots what a float can hold.
  if (!(std::fabs(written) <= std::numeric_limits<float>::max())) written = value;
  return written;
}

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
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string EnvOr(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

Settings::Settings() = default;

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Settings::Load() {
  std::error_code ec;
  const auto status = std::filesystem::status(file_, ec);
  if (ec || !std::filesystem::exists(status)) return;  // a fresh install
  // Only a regular file is ever set aside; anything else simply cannot be saved over.
  if (!std::filesystem::is_regular_file(status)) return;

  std::ifstream in(file_, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    damagedOnDisk_ = true;
    return;
  }
  const Json json = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    damagedOnDisk_ = true;
    return;
  }
  for (const auto& [key, value] : json.items()) {
    // An entry of a kind the store does not hold reads as absent.
    if (value.is_number_integer()) {
      if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) values_[key] = static_cast<int>(v);
      } else {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          values_[key] = static_cast<int>(v);
        }
      }
    } else if (value.is_number_float()) {
      const auto v = value.get<double>();
      if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) values_[key] = static_cast<float>(v);
    } else if (value.is_string()) {
      values_[key] = value.get<std::string>();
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

  std::filesystem::path folder = file_.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  if (damagedOnDisk_) {
    // Keep what could not be read: someone may want it back.
    for (int n = 1; n < 10000; ++n) {
      std::filesystem::path aside = file_;
      aside += ".damaged-" + std::to_string(n);
      if (std::filesystem::exists(aside, ec)) continue;
      if (std::rename(file_.c_str(), aside.c_str()) == 0 || errno == ENOENT) damagedOnDisk_ = false;
      break;
    }
    if (damagedOnDisk_) return false;  // never overwrite it unkept
  }

  std::filesystem::path temp = file_;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), file_.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::filesystem::path Settings::DefaultFile(const std::filesystem::path& prefDir) {
  if (const std::string file = EnvOr("HEXPOP_SETTINGS"); !file.empty()) return file;
  if (!prefDir.empty()) return prefDir / "settings.json";
  // Relative values are not valid here by the XDG rules; they are ignored.
  if (const std::string data = EnvOr("XDG_DATA_HOME"); !data.empty() && data.front() == '/') {
    return std::filesystem::path(data) / "hexpop" / "settings.json";
  }
  if (const std::string home = EnvOr("HOME"); !home.empty()) {
    return std::filesystem::path(home) / ".local" / "share" / "hexpop" / "settings.json";
  }
  return std::filesystem::path("hexpop-settings.json");
}

}  // namespace engine
