// The settings store: typed entries, defaults for what is absent or damaged, and a save
// that survives being killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/settings.h"
#include "settings_fixture.h"

namespace {

using namespace settingstest;
using engine::Settings;

TEST_F(SettingsTest, EntriesSurviveASaveAndAReload) {
  {
    Settings s(file);
    s.SetInt("CurrentLevel", 23);
    s.SetInt("Negative", -7);
    s.SetFloat("Sound Volume", 0.3f);
    s.SetFloat("Whole", 1.0f);
    s.SetString("GDPR", "Yes");
    s.SetString("Odd", "quote \" and \xC3\xA9 and \n");
    ASSERT_TRUE(s.Save());
  }
  Settings s(file);
  EXPECT_EQ(s.GetInt("CurrentLevel"), 23);
  EXPECT_EQ(s.GetInt("Negative"), -7);
  EXPECT_EQ(s.GetFloat("Sound Volume", 0.5f), 0.3f);
  EXPECT_EQ(s.GetFloat("Whole"), 1.0f) << "a whole float stays a float";
  EXPECT_EQ(s.GetString("GDPR"), "Yes");
  EXPECT_EQ(s.GetString("Odd"), "quote \" and \xC3\xA9 and \n");
  EXPECT_TRUE(Others().empty()) << "no temporary file is left behind";
}

// A float is written as its shortest decimal text, not as the double it widens to, and reads
// back as the very same float.
TEST_F(SettingsTest, FloatsAreWrittenInTheirShortestFormAndReadBackExactly) {
  struct SCase {
    float fValue;
    const char* szText;
  };
  const SCase rCases[] = {{0.3f, "0.3"},
                          {0.6f, "0.6"},
                          {0.49999991f, "0.4999999"},
                          {1e-7f, "1e-07"},
                          {3.4028235e38f, "3.4028234663852886e+38"},
                          {-2.5f, "-2.5"}};
  {
    Settings s(file);
    for (std::size_t n = 0; n < std::size(rCases); ++n) s.SetFloat("f" + std::to_string(n), rCases[n].fValue);
    ASSERT_TRUE(s.Save());
  }
  const nlohmann::json sFile = nlohmann::json::parse(ReadFile(file));
  Settings s(file);
  for (std::size_t n = 0; n < std::size(rCases); ++n) {
    const std::string szKey = "f" + std::to_string(n);
    EXPECT_EQ(sFile.at(szKey).dump(), rCases[n].szText) << szKey;
    EXPECT_EQ(s.GetFloat(szKey), rCases[n].fValue) << szKey;
  }
}

TEST_F(SettingsTest, AbsentAndWrongTypedEntriesReadAsTheFallback) {
  Settings s;
  s.SetString("Name", "x");
  s.SetInt("Count", 3);
  s.SetFloat("Ratio", 0.25f);
  EXPECT_EQ(s.GetInt("Missing", 9), 9);
  EXPECT_EQ(s.GetString("Missing"), "");
  EXPECT_EQ(s.GetInt("Name", 4), 4);
  EXPECT_EQ(s.GetFloat("Count", 0.5f), 0.5f);
  EXPECT_EQ(s.GetInt("Ratio", -1), -1);
  EXPECT_EQ(s.GetString("Count", "none"), "none");
  EXPECT_TRUE(s.HasKey("Name"));
  s.SetInt("Name", 2);  // a new type replaces the old entry
  EXPECT_EQ(s.GetInt("Name"), 2);
  s.DeleteKey("Name");
  EXPECT_FALSE(s.HasKey("Name"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("Count"));
  EXPECT_TRUE(s.Save()) << "an in-memory store saves nothing and succeeds";
}

TEST_F(SettingsTest, DamagedEntriesInAGoodFileReadAsAbsent) {
  WriteFile(file, R"({"Good": 5, "Null": null, "Flag": true, "List": [1], "Huge": 99999999999,
                      "Deep": {"a": 1}, "Text": "t", "Volume": 0.75, "Vast": 1e300, "Below": -1e300})");
  Settings s(file);
  EXPECT_EQ(s.GetInt("Good"), 5);
  EXPECT_EQ(s.GetInt("Null", -1), -1);
  EXPECT_EQ(s.GetInt("Flag", -1), -1);
  EXPECT_EQ(s.GetInt("List", -1), -1);
  EXPECT_EQ(s.GetInt("Huge", -1), -1);
  EXPECT_EQ(s.GetInt("Deep", -1), -1);
  EXPECT_EQ(s.GetString("Text"), "t");
  EXPECT_EQ(s.GetFloat("Volume"), 0.75f);
  // Too large for a float: the largest of its sign, so a reader that clamps gets its nearest end.
  EXPECT_EQ(s.GetFloat("Vast"), std::numeric_limits<float>::max());
  EXPECT_EQ(s.GetFloat("Below"), -std::numeric_limits<float>::max());
  EXPECT_TRUE(s.Save());
  EXPECT_TRUE(Others().empty()) << "a readable store is not set aside";
}

// A file that cannot be read as a store: the game keeps what can still be read of it, and the
// file is kept under a new name before the first save replaces it.
class DamagedFile : public SettingsTest, public ::testing::WithParamInterface<std::string> {};

// The words of the contents joined by '_' ("CurrentLevel_12_High", "Text_42"), or "Empty".
std::string ContentsName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  bool gap = false;
  for (const char c : info.param) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  if (name.empty()) return "Empty";
  // A bare number would read as gtest's own index.
  return std::isdigit(static_cast<unsigned char>(name[0])) ? "Text_" + name : name;
}

TEST_P(DamagedFile, IsKeptAsideBeforeItIsOverwritten) {
  const std::string damaged = GetParam();
  WriteFile(file, damaged);
  Settings s(file);
  EXPECT_TRUE(s.FoundDamage());
  EXPECT_EQ(ReadFile(file), damaged) << "loading alone touches nothing";
  s.SetInt("CurrentLevel", 4);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(Others(), (std::vector<std::string>{"settings.json.damaged-1"}));
  EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), damaged);
  EXPECT_EQ(Settings(file).GetInt("CurrentLevel"), 4);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(Others().size(), 1u) << "set aside once only";
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedFile,
                         ::testing::Values(std::string("\x89PNG\r\n\x1a\n garbage \xff\xfe", 18),
                                           R"({"CurrentLevel": 12, "HighestLevel": 1)",  // truncated
                                           R"({"CurrentLevel": 12, "High)", "", "[1, 2, 3]", "42", "not json at all"),
                         ContentsName);

// One bad entry, or a file cut short, loses only what cannot be read.
struct Salvaged {
  const char* name;
  std::string text;
  std::vector<std::pair<const char*, int>> ints;  // -1: absent
};

void PrintTo(const Salvaged& salvaged, std::ostream* os) { *os << salvaged.name; }

class DamagedFileKeeps : public SettingsTest, public ::testing::WithParamInterface<Salvaged> {};

TEST_P(DamagedFileKeeps, EveryEntryThatCanStillBeRead) {
  const Salvaged& c = GetParam();
  WriteFile(file, c.text);
  Settings s(file);
  EXPECT_TRUE(s.FoundDamage());
  for (const auto& [key, value] : c.ints) EXPECT_EQ(s.GetInt(key, -1), value) << key;
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), c.text) << "the file is still kept aside";
  const Settings saved(file);
  EXPECT_FALSE(saved.FoundDamage());
  for (const auto& [key, value] : c.ints) EXPECT_EQ(saved.GetInt(key, -1), value) << key << " after the save";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFileKeeps,
    ::testing::Values(Salvaged{"NotANumber",
                               "{\n  \"HighestLevel\": 12,\n  \"Sound Volume\": NaN,\n  \"Stars_0\": 3\n}\n",
                               {{"HighestLevel", 12}, {"Stars_0", 3}, {"Sound Volume", -1}}},
                      Salvaged{"BadByteInAText",
                               "{\n  \"GDPR\": \"ye\xffs\",\n  \"HighestLevel\": 12,\n  \"Stars_0\": 3\n}\n",
                               {{"HighestLevel", 12}, {"Stars_0", 3}}},
                      Salvaged{"BadByteInAKey", "{\"Stars_\xff\": 2, \"HighestLevel\": 12}", {{"HighestLevel", 12}}},
                      Salvaged{"CutOff",
                               "{\n  \"HighestLevel\": 12,\n  \"HiScore_0\": 4500,\n  \"HiScore_1\": 23",
                               {{"HighestLevel", 12}, {"HiScore_0", 4500}, {"HiScore_1", -1}}},
                      Salvaged{"BrokenLine",
                               "{\n  \"HighestLevel\": 12,\n  \"Stars_0: 3,\n  \"Stars_1\": 2\n}\n",
                               {{"HighestLevel", 12}, {"Stars_0", -1}, {"Stars_1", 2}}},
                      Salvaged{"TrailingBytes",
                               "{\"HighestLevel\": 12, \"Stars_0\": 3}\x01\x02garbage",
                               {{"HighestLevel", 12}, {"Stars_0", 3}}},
                      Salvaged{"NotAnObject", "[{\"HighestLevel\": 12}]", {{"HighestLevel", -1}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsTest, ANumberTooLargeForJsonReadsAsTheLargestFloat) {
  WriteFile(file, R"({"Sound Volume": 1e400, "Music Volume": -1e400, "HighestLevel": 12})");
  Settings s(file);
  EXPECT_TRUE(s.FoundDamage()) << "JSON's reader refuses the file";
  EXPECT_EQ(s.GetFloat("Sound Volume"), std::numeric_limits<float>::max());
  EXPECT_EQ(s.GetFloat("Music Volume"), -std::numeric_limits<float>::max());
  EXPECT_EQ(s.GetInt("HighestLevel"), 12);
}

TEST_F(SettingsTest, ASecondDamagedFileTakesTheNextFreeName) {
  WriteFile(dir / "settings.json.damaged-1", "older");
  WriteFile(file, "{broken");
  Settings s(file);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(ReadFile(dir / "settings.json.damaged-1"), "older");
  EXPECT_EQ(ReadFile(dir / "settings.json.damaged-2"), "{broken");
}

TEST_F(SettingsTest, SaveMakesTheFolderAndFailsCleanlyWhereItCannotWrite) {
  Settings nested(dir / "a" / "b" / "settings.json");
  nested.SetInt("x", 1);
  EXPECT_TRUE(nested.Save());
  EXPECT_EQ(Settings(dir / "a" / "b" / "settings.json").GetInt("x"), 1);

  WriteFile(dir / "plain", "a file, not a folder");
  Settings blocked(dir / "plain" / "settings.json");
  blocked.SetInt("x", 1);
  EXPECT_FALSE(blocked.Save());
  EXPECT_EQ(ReadFile(dir / "plain"), "a file, not a folder");
}

// A browser writes each save through to its own storage: it hears of every save that wrote
// the file, never of one that failed, and of the store going away.
TEST_F(SettingsTest, AWriteThroughHearsOfEachSaveThatWroteAndOfTheClose) {
  struct Heard : Settings::WriteThrough {
    std::vector<std::string> events;
    void Saved(Settings& store) override { events.push_back("saved " + std::to_string(store.GetInt("x"))); }
    void Closing(Settings& store) override { events.push_back("closing " + std::to_string(store.GetInt("x"))); }
  };
  Heard heard;
  {
    Settings s(file);
    s.SetWriteThrough(&heard);
    s.SetInt("x", 1);
    ASSERT_TRUE(s.Save());
    s.SetInt("x", 2);
    ASSERT_TRUE(s.Save());
  }
  EXPECT_EQ(heard.events, (std::vector<std::string>{"saved 1", "saved 2", "closing 2"}));

  heard.events.clear();
  WriteFile(dir / "plain", "a file, not a folder");
  {
    Settings blocked(dir / "plain" / "settings.json");
    blocked.SetWriteThrough(&heard);
    blocked.SetInt("x", 3);
    EXPECT_FALSE(blocked.Save());
  }
  EXPECT_EQ(heard.events, (std::vector<std::string>{"closing 3"}));
}

TEST_F(SettingsTest, DefaultFileFollowsTheEnvironmentThenThePreferenceFolder) {
  const char* saved[] = {std::getenv("HEXPOP_SETTINGS"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};

  ::setenv("HEXPOP_SETTINGS", "/tmp/chosen.json", 1);
  EXPECT_EQ(Settings::DefaultFile("/pref"), fs::path("/tmp/chosen.json"));
  ::unsetenv("HEXPOP_SETTINGS");
  EXPECT_EQ(Settings::DefaultFile("/pref"), fs::path("/pref/settings.json"));
  ::setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(Settings::DefaultFile(), fs::path("/data/hexpop/settings.json"));
  ::setenv("XDG_DATA_HOME", "relative", 1);
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(Settings::DefaultFile(), fs::path("/home/player/.local/share/hexpop/settings.json"));

  const char* names[] = {"HEXPOP_SETTINGS", "XDG_DATA_HOME", "HOME"};
  for (int i = 0; i < 3; ++i) {
    if (saved[i] != nullptr)
      ::setenv(names[i], keep[i].c_str(), 1);
    else
      ::unsetenv(names[i]);
  }
}

std::string Key(int k) { return std::string("k").append(std::to_string(k)); }

// The store at version v: every entry says v, so a mix of two versions shows.
void FillVersion(Settings& s, int v) {
  s.SetInt("version", v);
  for (int k = 0; k < 50; ++k) s.SetInt(Key(k), v * 1000 + k);
  s.SetString("text", std::string(3000 + v % 7, static_cast<char>('a' + v % 26)));
}

// -1 when the file is not exactly one whole version.
int VersionOnDisk(const fs::path& file) {
  const auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("version")) return -1;
  const int v = json["version"].get<int>();
  if (json.size() != 52) return -1;
  for (int k = 0; k < 50; ++k) {
    if (json[Key(k)] != v * 1000 + k) return -1;
  }
  if (json["text"] != std::string(3000 + v % 7, static_cast<char>('a' + v % 26))) return -1;
  return v;
}

TEST_F(SettingsTest, AProcessKilledInTheMiddleOfSaveLeavesTheOldOrTheNewStore) {
  {
    Settings s(file);
    FillVersion(s, 0);
    ASSERT_TRUE(s.Save());
  }
  // Time one save, so that the kills spread over the whole of one.
  const auto t0 = std::chrono::steady_clock::now();
  {
    Settings s(dir / "timing.json");
    FillVersion(s, 1);
    ASSERT_TRUE(s.Save());
  }
  const auto saveMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
  fs::remove(dir / "timing.json");
  fs::remove(dir / "timing.json.lock");

  // Disks vary from one save to the next: the window the kills are spread over follows
  // the outcomes, widening while only old stores are found and narrowing after new ones.
  std::mt19937 rng(20240611);
  double window = std::max<double>(100.0, static_cast<double>(saveMicros));
  int version = 0;
  int keptOld = 0;
  int tookNew = 0;
  for (int round = 0; round < 200; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Settings s(file);
      FillVersion(s, version + 1);
      // Tell the parent that the saving begins now, so that its kill lands inside a save.
      const char go = 1;
      if (::write(ready[1], &go, 1) != 1) ::_exit(1);
      for (int i = 0; i < 1000; ++i) s.Save();
      ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    std::uniform_real_distribution<double> delay(0.0, window);
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(delay(rng))));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const int onDisk = VersionOnDisk(file);
    ASSERT_TRUE(onDisk == version || onDisk == version + 1)
        << "round " << round << ": found version " << onDisk << ", expected " << version << " or " << version + 1;
    (onDisk == version ? keptOld : tookNew)++;
    window = std::clamp(onDisk == version ? window * 1.15 : window * 0.87, 50.0, 2.0e6);
    version = onDisk;
    // The game reading it afterwards sees a sound store and sets nothing aside.
    Settings after(file);
    ASSERT_EQ(after.GetInt("version", -1), version);
  }
  for (const auto& name : Others()) {
    EXPECT_TRUE(name.starts_with("settings.json.tmp-")) << name << ": only a stale temporary may be left";
  }
  EXPECT_LE(Others().size(), 1u) << "stale temporaries are cleared by the next run";
  RecordProperty("kept_old", keptOld);
  RecordProperty("took_new", tookNew);
  // Both outcomes must occur, or the kills never landed inside a save.
  EXPECT_GT(keptOld, 0);
  EXPECT_GT(tookNew, 0);
}

}  // namespace
