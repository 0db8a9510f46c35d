// The stored volumes as every reader takes them: a value a damaged or hand-edited store
// holds reads as the nearest valid one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <variant>

#include "engine/engine.h"
#include "game/ports/volume.h"

namespace {

// Stores one value under each volume key and checks what StoredVolume makes of it. A table of
// cases covers the store's float, whole-number and text setters, and a second test covers a
// settings file on disk. StoredVolume is given just the key, so it has to find the store through
// the engine each test creates first.
struct SStored {
  const char* szName;
  std::variant<std::monostate, float, int, std::string> sValue;  // monostate: absent
  float fReads;
};

void PrintTo(const SStored& sCase, std::ostream* rOut) { *rOut << sCase.szName; }

class StoredVolumeTest : public ::testing::TestWithParam<SStored> {};

TEST_P(StoredVolumeTest, ReadsAsTheNearestValidVolume) {
  engine::Engine rEngine;
  const SStored& sCase = GetParam();
  for (const SSettingKey<float>* rKey : {&SettingKeys::SOUND_VOLUME, &SettingKeys::MUSIC_VOLUME}) {
    const char* szKey = rKey->szName;
    engine::Settings& rStore = *rEngine.settings;
    // Clears what the previous pass wrote. For the absent case none of the three setters below
    // runs, so the key stays missing.
    rStore.DeleteAll();
    if (const float* f = std::get_if<float>(&sCase.sValue)) rStore.SetFloat(szKey, *f);
    if (const int* n = std::get_if<int>(&sCase.sValue)) rStore.SetInt(szKey, *n);
    if (const std::string* s = std::get_if<std::string>(&sCase.sValue)) rStore.SetString(szKey, *s);
    // The comparison is exact. A NaN that got through would fail here, since NaN equals nothing,
    // itself included.
    EXPECT_EQ(StoredVolume(*rKey), sCase.fReads) << szKey;
  }
}

constexpr float INF = std::numeric_limits<float>::infinity();

// Numbers are clamped to 0..1, so 7 reads as 1 and -3 as 0. What has no nearest volume (absent,
// NaN, text) reads as 0.5.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredVolumeTest,
    ::testing::Values(SStored{"Absent", std::monostate{}, 0.5f}, SStored{"Quiet", 0.0f, 0.0f},
                      SStored{"Inside", 0.3f, 0.3f}, SStored{"Full", 1.0f, 1.0f}, SStored{"Above", 1.5f, 1.0f},
                      SStored{"Below", -0.25f, 0.0f}, SStored{"Huge", 3.0e38f, 1.0f}, SStored{"Infinite", INF, 1.0f},
                      SStored{"MinusInfinite", -INF, 0.0f}, SStored{"NotANumber", std::nanf(""), 0.5f},
                      SStored{"WholeOne", 1, 1.0f}, SStored{"WholeZero", 0, 0.0f}, SStored{"WholeSeven", 7, 1.0f},
                      SStored{"WholeNegative", -3, 0.0f}, SStored{"Text", std::string("loud"), 0.5f}),
    [](const auto& test) { return std::string(test.param.szName); });

// From the file: a number too large for a float still reads as full volume.
TEST(StoredVolumeFile, AVastNumberInTheFileReadsAsFull) {
  const auto sFolder = std::filesystem::path(HEXPOP_BINARY_DIR) / "game-audio-volume-test";
  std::filesystem::remove_all(sFolder);
  std::filesystem::create_directories(sFolder);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Settings opens it.
  std::ofstream(sFolder / "settings.json") << R"({"Sound Volume": 1e300, "Music Volume": -1e300})";
  engine::Engine rEngine;
  rEngine.settings = std::make_unique<engine::Settings>(sFolder / "settings.json");
  EXPECT_EQ(StoredVolume(SettingKeys::SOUND_VOLUME), 1.0f);
  EXPECT_EQ(StoredVolume(SettingKeys::MUSIC_VOLUME), 0.0f);
  // Lets go of the store backed by the file before its folder is deleted.
  rEngine.settings = std::make_unique<engine::Settings>();
  std::filesystem::remove_all(sFolder);
}

}  // namespace
