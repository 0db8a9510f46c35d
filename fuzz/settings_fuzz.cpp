// The settings store's loader and saver: whatever a file holds, every value that loads reads
// back unchanged after a save, and a file that cannot be read as a store is kept aside byte
// for byte before anything is written over it.
//
// Input: the bytes of the store file.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/services/settings.h"
#include "fuzz_check.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own on a memory file system where there is one: saves fsync.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string name = (base / "hexpop-fuzz-settings-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(name.data()) != nullptr, "cannot make a folder under %s", base.c_str());
    return fs::path(name);
  }();
  return folder;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every key that could hold a value: those of the file, as JSON reads them, and the game's own.
std::set<std::string> Keys(const std::string& text) {
  std::set<std::string> keys = {"CurrentLevel", "HighestLevel", "CurrentSection", "MusicTrack", "Music Track",
                                "Sound Volume", "Music Volume", "GDPR",           "HiScore_0",  "Stars_0"};
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_object()) {
    for (const auto& item : json.items()) keys.insert(item.key());
  }
  return keys;
}

struct Value {
  bool has = false;
  int i = 0;
  float f = 0.0f;
  std::string s;
  bool operator==(const Value& o) const {
    // Floats compare by their bits: -0 and 0 are two values, and a stored NaN must stay one.
    return has == o.has && i == o.i && std::memcmp(&f, &o.f, sizeof f) == 0 && s == o.s;
  }
};

Value Get(const engine::Settings& settings, const std::string& key) {
  // Fallbacks no store would hold, so that "absent" and "of another type" show.
  return {settings.HasKey(key), settings.GetInt(key, -1234567), settings.GetFloat(key, -1.5e-38f),
          settings.GetString(key,
                             "\x01"
                             "absent")};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = Folder();
  const fs::path file = folder / "settings.json";
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << input;

  const std::set<std::string> keys = Keys(input);
  std::vector<Value> loaded;
  {
    engine::Settings settings(file);
    for (const std::string& key : keys) loaded.push_back(Get(settings, key));
    // A save writes what was read, untouched by the test.
    FUZZ_CHECK(settings.Save(), "the store could not be saved");
  }

  // Nothing that was read is lost: the damaged file is kept, byte for byte, under a name of
  // its own, or it loaded and was saved.
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path() != file && entry.path().filename().string().find("damaged") != std::string::npos) {
      FUZZ_CHECK(Read(entry.path()) == input, "%s differs from the file it keeps", entry.path().c_str());
      keptAside = true;
    }
  }
  const nlohmann::json json = nlohmann::json::parse(input, nullptr, false);
  FUZZ_CHECK(keptAside == !json.is_object(), "a file that %s JSON was %s", json.is_object() ? "is" : "is not",
             keptAside ? "kept aside" : "not kept aside");

  {
    const engine::Settings reloaded(file);
    std::size_t n = 0;
    for (const std::string& key : keys) {
      FUZZ_CHECK(Get(reloaded, key) == loaded[n], "key \"%s\" reads otherwise after a save", key.c_str());
      ++n;
    }
  }

  // And what the game sets reads back after a save: a key named after the file's last one
  // (kept apart from the game's own, whose values the store may bound) gets a value of each
  // kind in turn, made from the input.
  const std::string key = "fuzz " + (keys.empty() ? std::string() : *keys.rbegin());
  int number = 0;
  std::memcpy(&number, input.data(), std::min(input.size(), sizeof number));
  float fraction = 0.0f;
  std::memcpy(&fraction, input.data(), std::min(input.size(), sizeof fraction));
  const bool finite = std::isfinite(fraction);
  // Only text that is UTF-8 is kept as it is; the store replaces the rest.
  bool utf8 = true;
  try {
    (void)nlohmann::json(input).dump();
  } catch (const nlohmann::json::exception&) {
    utf8 = false;
  }
  for (int kind = 0; kind < 3; ++kind) {
    Value set;
    {
      engine::Settings settings(file);
      if (kind == 0) settings.SetInt(key, number);
      if (kind == 1) settings.SetFloat(key, finite ? fraction : 0.5f);
      if (kind == 2) settings.SetString(key, utf8 ? input : std::string("text"));
      set = Get(settings, key);
      FUZZ_CHECK(settings.Save(), "the store could not be saved");
    }
    const engine::Settings reloaded(file);
    FUZZ_CHECK(Get(reloaded, key) == set, "key \"%s\" set as kind %d reads otherwise after a save", key.c_str(), kind);
  }
  return 0;
}
