// Progress in the settings store: keys, the unlock and section rules, best results, saving,
// and values a damaged store may hold.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "levels/levels.h"

namespace {

using Game::CLevels;

// The engine is a member, so every test gets a new one, and the static CLevels calls and Store()
// work on the settings reached through it.
class Progress : public ::testing::Test {
 protected:
  engine::Settings& Store() { return engine::GetSettings(); }

  engine::Engine m_rEngine;
};

TEST_F(Progress, FreshInstallStartsAtTheFirstLevel) {
  EXPECT_EQ(CLevels::CurrentLevel(), 0);
  EXPECT_EQ(CLevels::HighestLevel(), 0);
  EXPECT_EQ(CLevels::CurrentSection(), 0);
  EXPECT_EQ(CLevels::HiScore(), 0);
  EXPECT_EQ(CLevels::Stars(), 0);
  EXPECT_EQ(CLevels::MusicTrack(), 0);
}

TEST_F(Progress, ChoosingALevelUnlocksItAndMovesTheMap) {
  struct SCase {
    int nHighest;
    int nChosen;
    int nHighestAfter;
    int nSectionAfter;
  };
  // The highest level becomes the larger of the old one and the choice, and the section is the
  // level divided by ten: choosing 23 with 30 unlocked keeps 30 and gives section 2, choosing 13
  // with 12 unlocked raises it to 13 and gives section 1.
  for (const SCase& sCase :
       {SCase{30, 23, 30, 2}, SCase{12, 13, 13, 1}, SCase{0, 0, 0, 0}, SCase{49, 9, 49, 0}, SCase{5, 99, 99, 9}}) {
    Store().SetInt("HighestLevel", sCase.nHighest);
    CLevels::SetCurrentLevel(sCase.nChosen);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(Store().GetInt("CurrentLevel", -1), sCase.nChosen);
    EXPECT_EQ(Store().GetInt("HighestLevel", -1), sCase.nHighestAfter) << "chose " << sCase.nChosen;
    EXPECT_EQ(Store().GetInt("CurrentSection", -1), sCase.nSectionAfter) << "chose " << sCase.nChosen;
  }
}

TEST_F(Progress, ScoresAndStarsAreKeptPerLevel) {
  // The setters below take no level number; they write under the current level, so the choice has
  // to come first.
  CLevels::SetCurrentLevel(0);
  CLevels::SetHiScore(1200);
  CLevels::SetStars(2);
  CLevels::SetCurrentLevel(57);
  CLevels::SetStars(3);
  // Level 57 has stars but no score yet, and the 1200 of level 0 must not show through.
  EXPECT_EQ(CLevels::HiScore(), 0);
  EXPECT_EQ(Store().GetInt("HiScore_0"), 1200);
  EXPECT_EQ(Store().GetInt("Stars_0"), 2);
  EXPECT_EQ(Store().GetInt("Stars_57"), 3);

  // GetStars reads any level, whichever is current.
  CLevels::SetCurrentLevel(4);
  EXPECT_EQ(CLevels::GetStars(57), 3);
  EXPECT_EQ(CLevels::GetStars(0), 2);
  EXPECT_EQ(CLevels::GetStars(99), 0);
}

TEST_F(Progress, BestResultsNeverGoDown) {
  CLevels::SetCurrentLevel(7);
  struct SCase {
    int nScore;
    int nStars;
    int nBestScore;
    int nBestStars;
  };
  // The rows build on each other in one store. Score and stars rise separately: 300 points with 3
  // stars after 500 with 1 keeps the 500 and takes the 3 stars.
  for (const SCase& sCase : {SCase{500, 1, 500, 1}, SCase{300, 3, 500, 3}, SCase{800, 0, 800, 3}, SCase{800, 3, 800, 3},
                             SCase{0, 0, 800, 3}}) {
    CLevels::StoreBestResult(sCase.nScore, sCase.nStars);
    EXPECT_EQ(CLevels::HiScore(), sCase.nBestScore) << sCase.nScore << " / " << sCase.nStars;
    EXPECT_EQ(CLevels::Stars(), sCase.nBestStars) << sCase.nScore << " / " << sCase.nStars;
  }
}

TEST_F(Progress, AWinUnlocksTheNextLevelWithItsResult) {
  struct SCase {
    int nLevel;
    int nHighestBefore;
    int nHighestAfter;
  };
  // Replay and closing the window at the win dialog keep the unlock: the result holds it.
  for (const SCase& sCase : {SCase{0, 0, 1}, SCase{7, 7, 8}, SCase{7, 30, 30}, SCase{98, 98, 99},
                             SCase{CLevels::LastLevel, CLevels::LastLevel, CLevels::LastLevel}}) {
    // Clears the unlock and results of the row before, which would otherwise carry over.
    Store().DeleteAll();
    Store().SetInt("HighestLevel", sCase.nHighestBefore);
    // Written straight to the store, because SetCurrentLevel would raise the highest level itself
    // and hide what the result does.
    Store().SetInt("CurrentLevel", sCase.nLevel);
    // Even a result of no points and no stars must unlock the next level.
    CLevels::StoreBestResult(0, 0);
    EXPECT_EQ(CLevels::HighestLevel(), sCase.nHighestAfter) << "won level " << sCase.nLevel;
    EXPECT_EQ(CLevels::CurrentLevel(), sCase.nLevel) << "the level played stays the current one";
  }
}

TEST_F(Progress, TheTwoMusicKeysAreApart) {
  CLevels::SetMusicTrack(3);
  EXPECT_EQ(Store().GetInt("MusicTrack"), 3);
  EXPECT_FALSE(Store().HasKey("Music Track"));
  // The keys differ only by the space; changing this one must not alter the track that MusicTrack
  // reads.
  Store().SetInt("Music Track", 1);
  EXPECT_EQ(CLevels::MusicTrack(), 3);
}

TEST_F(Progress, SectionAndHighestLevelSettersWriteAsGiven) {
  CLevels::SetCurrentSection(4);
  // Level 17 lies in section 1, yet the section stays at the 4 set before: this setter does not
  // move the map as choosing a level does.
  CLevels::SetHighestLevel(17);
  EXPECT_EQ(Store().GetInt("CurrentSection"), 4);
  EXPECT_EQ(Store().GetInt("HighestLevel"), 17);
  EXPECT_EQ(CLevels::CurrentSection(), 4);
  EXPECT_EQ(CLevels::HighestLevel(), 17);
}

TEST_F(Progress, OutOfRangeStoredValuesReadAsTheNearestValid) {
  struct SCase {
    int nStored;
    int nLevel;
    int nSection;
  };
  // Every level unlocked, so that only the table's range bounds the current level.
  Store().SetInt("HighestLevel", 99);
  // The same stored number goes into both keys, which have different ranges, levels 0 to 99 and
  // sections 0 to 9. So 42 is kept as a level but reads as section 9.
  for (const SCase& sCase : {SCase{-5, 0, 0}, SCase{100, 99, 9}, SCase{123456, 99, 9}, SCase{42, 42, 9}}) {
    Store().SetInt("CurrentLevel", sCase.nStored);
    Store().SetInt("CurrentSection", sCase.nStored);
    EXPECT_EQ(CLevels::CurrentLevel(), sCase.nLevel) << sCase.nStored;
    EXPECT_EQ(CLevels::CurrentSection(), sCase.nSection) << sCase.nStored;
  }
  // The level properties then index the table safely.
  Store().SetInt("CurrentLevel", 250);
  // Comparing addresses proves it is entry 99 itself, where equal text could also come from
  // another entry.
  EXPECT_EQ(&CLevels::Data(), &CLevels::LevelData()[99]);
  EXPECT_EQ(CLevels::Shooters(), CLevels::LevelShooters(99));
  CLevels::SetHiScore(10);
  // The key is built from the bounded level, so the score goes to level 99 and not to a level 250.
  EXPECT_EQ(Store().GetInt("HiScore_99"), 10);
}

TEST_F(Progress, ACurrentLevelPastTheUnlockedOnesReadsAsTheHighestUnlocked) {
  struct SCase {
    int nHighest;
    int nStored;
    int nLevel;
  };
  // A damaged "HighestLevel" is itself held to the table.
  for (const SCase& sCase : {SCase{0, 60, 0}, SCase{12, 13, 12}, SCase{12, 12, 12}, SCase{12, 3, 3}, SCase{49, 75, 49},
                             SCase{-4, 7, 0}, SCase{400, 120, 99}}) {
    Store().SetInt("HighestLevel", sCase.nHighest);
    Store().SetInt("CurrentLevel", sCase.nStored);
    EXPECT_EQ(CLevels::CurrentLevel(), sCase.nLevel) << sCase.nStored << " with " << sCase.nHighest << " unlocked";
  }
  // What the level properties read follows: the highest unlocked level's layout and results.
  Store().SetInt("HighestLevel", 4);
  Store().SetInt("CurrentLevel", 70);
  Store().SetInt("HiScore_4", 900);
  // Level 70 is stored but only 4 is unlocked, so both the layout and the score of 900 come from
  // level 4.
  EXPECT_EQ(&CLevels::Data(), &CLevels::LevelData()[4]);
  EXPECT_EQ(CLevels::HiScore(), 900);
}

TEST_F(Progress, AutoPlayFlagLivesInMemoryOnly) {
  CLevels::SetAutoPlayMessage(true);
  EXPECT_TRUE(CLevels::AutoPlayMessage());
  CLevels::SetAutoPlayMessage(false);
  EXPECT_FALSE(CLevels::AutoPlayMessage());
}

// Uses a store backed by a real file and no fixture, to check that each setter reaches the disk
// without a separate call to Save.
TEST(ProgressOnDisk, EverySetterSavesAtOnce) {
  const auto rFolder = std::filesystem::path(HEXPOP_BINARY_DIR) / "levels-progress-test";
  std::filesystem::remove_all(rFolder);
  std::filesystem::create_directories(rFolder);
  const auto rFile = rFolder / "settings.json";

  engine::Engine rEngine;
  rEngine.settings = std::make_unique<engine::Settings>(rFile);
  // Opens the file anew on each call, so a value that exists only in the running store's memory
  // reads as -1.
  auto ReadBack = [&](const std::string& szKey) { return engine::Settings(rFile).GetInt(szKey, -1); };

  // One choice writes three keys: the level, the unlock it brings, and section 1 from 12 / 10.
  CLevels::SetCurrentLevel(12);
  EXPECT_EQ(ReadBack("CurrentLevel"), 12);
  EXPECT_EQ(ReadBack("HighestLevel"), 12);
  EXPECT_EQ(ReadBack("CurrentSection"), 1);
  CLevels::SetHiScore(4200);
  EXPECT_EQ(ReadBack("HiScore_12"), 4200);
  CLevels::SetStars(2);
  EXPECT_EQ(ReadBack("Stars_12"), 2);
  CLevels::SetCurrentSection(3);
  EXPECT_EQ(ReadBack("CurrentSection"), 3);
  CLevels::SetHighestLevel(20);
  EXPECT_EQ(ReadBack("HighestLevel"), 20);
  CLevels::SetMusicTrack(2);
  EXPECT_EQ(ReadBack("MusicTrack"), 2);

  // The flag is never written.
  CLevels::SetAutoPlayMessage(true);
  EXPECT_EQ(engine::Settings(rFile).HasKey("AutoPlayMessage"), false);
  CLevels::SetAutoPlayMessage(false);

  // Puts a store without a file in place first, so that no store tied to the folder is left when
  // the folder is deleted.
  rEngine.settings = std::make_unique<engine::Settings>();
  std::filesystem::remove_all(rFolder);
}

// A store on disk in a folder of its own, with the game's rule for progress.
class ProgressFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* rInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    m_sFolder = std::filesystem::path(HEXPOP_BINARY_DIR) / ("levels-progress-" + std::string(rInfo->name()));
    std::filesystem::remove_all(m_sFolder);
    std::filesystem::create_directories(m_sFolder);
    m_rEngine.settings = std::make_unique<engine::Settings>(File());
    // The rule is attached to one store object, so it has to come after the new store is in place.
    CLevels::KeepProgressOnSave(Store());
  }
  void TearDown() override {
    // Drops the store on disk before its folder goes.
    m_rEngine.settings = std::make_unique<engine::Settings>();
    std::filesystem::remove_all(m_sFolder);
  }
  std::filesystem::path File() const { return m_sFolder / "settings.json"; }
  engine::Settings& Store() { return *m_rEngine.settings; }

  engine::Engine m_rEngine;
  std::filesystem::path m_sFolder;
};

TEST_F(ProgressFile, ASaveNeverLowersTheProgressAnotherGameStored) {
  CLevels::SetCurrentLevel(3);
  Store().SetInt("HighestLevel", 5);
  // This key and the next look like progress keys but carry no level number, so the rule must
  // treat them as ordinary settings.
  Store().SetInt("HiScore_x", 2);
  Store().SetInt("Stars_", 1);
  // Puts this game's 100 points and 1 star for level 3 in the file; the unlock stays at 5, as
  // winning level 3 only asks for 4.
  CLevels::StoreBestResult(100, 1);
  // Another game on the same store got further meanwhile.
  std::ofstream(File())
      << R"({"HighestLevel": 9, "GameComplete": 1, "CurrentLevel": 8, "HiScore_3": 500, "Stars_3": 3, "Stars_8": 2,
                               "HiScore_x": 7, "Stars_": 4, "Sound Volume": 0.9})";

  // Any save settles it: here the volume dialog's.
  Store().SetFloat("Sound Volume", 0.4f);
  // The file was rewritten behind the store's back, so memory still holds 5 and 100 here. The save
  // has to read the file again and take the larger progress values, 9 and 500, into both the file
  // and memory.
  ASSERT_TRUE(Store().Save());
  const engine::Settings sOnDisk(File());
  struct SCase {
    const char* szKey;
    int nExpected;  // -1: absent
  };
  // Stars_8 is known only to the file and must still be picked up.
  for (const SCase& sCase :
       {SCase{"HighestLevel", 9}, SCase{"GameComplete", 1}, SCase{"HiScore_3", 500}, SCase{"Stars_3", 3},
        SCase{"Stars_8", 2},
        // Everything else is this game's own: its choice of level wins.
        SCase{"CurrentLevel", 3}, SCase{"CurrentSection", 0}, SCase{"HiScore_x", 2}, SCase{"Stars_", 1}}) {
    EXPECT_EQ(sOnDisk.GetInt(sCase.szKey, -1), sCase.nExpected) << sCase.szKey << " on disk";
    EXPECT_EQ(Store().GetInt(sCase.szKey, -1), sCase.nExpected) << sCase.szKey << " in memory";
  }
  EXPECT_EQ(sOnDisk.GetFloat("Sound Volume"), 0.4f);
  EXPECT_EQ(CLevels::HighestLevel(), 9);

  // A better result of this game still rises above what is stored.
  CLevels::StoreBestResult(900, 2);
  EXPECT_EQ(engine::Settings(File()).GetInt("HiScore_3"), 900);
  EXPECT_EQ(engine::Settings(File()).GetInt("Stars_3"), 3);
}

// How many times the store file was replaced while fn ran.
template <class Fn>
int SavesDuring(const std::filesystem::path& sFolder, Fn fn) {
  // Non-blocking, so that the read loop ends once the queued events are used up rather than
  // waiting for more.
  const int nWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (nWatch < 0 || ::inotify_add_watch(nWatch, sFolder.c_str(), IN_MOVED_TO) < 0) return -1;
  // Runs only after the watch is set; a save made earlier would not be counted.
  fn();
  int nSaves = 0;
  // The buffer is read through inotify_event pointers and needs that type's alignment.
  alignas(inotify_event) char rBuffer[4096];
  for (ssize_t n; (n = ::read(nWatch, rBuffer, sizeof rBuffer)) > 0;) {
    for (char* p = rBuffer; p < rBuffer + n;) {
      const auto* rEvent = reinterpret_cast<const inotify_event*>(p);
      // The name is present only when len is above 0. It is padded with null bytes, which the
      // conversion to a string leaves off; comparing it keeps other files out of the count.
      if (rEvent->len > 0 && std::string(rEvent->name) == "settings.json") ++nSaves;
      // Events vary in size: a fixed header followed by len bytes of name.
      p += sizeof(inotify_event) + rEvent->len;
    }
  }
  ::close(nWatch);
  return nSaves;
}

TEST_F(ProgressFile, ALevelResultIsOneSaveSoAKillNeverSplitsIt) {
  struct SCase {
    int nStoredBest;
    int nStoredStars;
    int nScore;
    int nStars;
    int nSaves;
  };
  // Unlocks up to level 6, so the first result below also has a new unlock, level 7, to put into
  // its single save.
  CLevels::SetCurrentLevel(6);
  // A gain in score, stars or both costs one save, and a lower or equal result none. The last two
  // rows can expect 0 because level 7 is already unlocked in memory from the first row and gets
  // written by the save that prepares the row.
  for (const SCase& sCase : {SCase{100, 1, 250, 2, 1}, SCase{100, 1, 250, 1, 1}, SCase{100, 1, 50, 3, 1},
                             SCase{300, 3, 250, 2, 0}, SCase{300, 3, 300, 3, 0}}) {
    Store().SetInt("HiScore_6", sCase.nStoredBest);
    Store().SetInt("Stars_6", sCase.nStoredStars);
    // Puts the starting values on disk before the watch begins, so this save is not counted.
    ASSERT_TRUE(Store().Save());
    EXPECT_EQ(SavesDuring(m_sFolder, [&] { CLevels::StoreBestResult(sCase.nScore, sCase.nStars); }), sCase.nSaves)
        << sCase.nScore << " / " << sCase.nStars;
    const engine::Settings sOnDisk(File());
    EXPECT_EQ(sOnDisk.GetInt("HiScore_6"), std::max(sCase.nStoredBest, sCase.nScore));
    EXPECT_EQ(sOnDisk.GetInt("Stars_6"), std::max(sCase.nStoredStars, sCase.nStars));
    EXPECT_EQ(sOnDisk.GetInt("HighestLevel"), 7) << "the next level is unlocked in the same save";
    // Lowered by hand for the next case, past the rule that keeps progress.
    std::filesystem::remove(File());
  }
}

}  // namespace

namespace {

// A shared level plays in the current level's slot with a best of its own; once it ends, the
// slot holds its own level again and the map's progress never moved.
TEST_F(Progress, ASharedLevelKeepsItsBestApartAndGivesTheSlotBack) {
  Store().SetInt("HighestLevel", 4);
  CLevels::SetCurrentLevel(3);
  // A copy, taken before the shared level goes into the slot, to compare with once it has ended.
  const std::string szOwn = CLevels::LevelData()[3];
  const std::int32_t nOwnShooters = CLevels::LevelShooters(3);
  Game::SLevelFile sShared;
  sShared.nShooters = 7;
  sShared.nStars = 10;
  // One row of 11 cells, three coloured and eight empty, in agreement with nRows.
  sShared.szLayout = "0 1 2 . . . . . . . . ";
  sShared.nRows = 1;

  // The second argument becomes the end of the key that holds this level's best score,
  // "SharedHiScore_Ab-_".
  CLevels::SetSharedLevel(sShared, "Ab-_");
  EXPECT_TRUE(CLevels::PlayingShared());
  EXPECT_EQ(CLevels::Data(), sShared.szLayout);
  EXPECT_EQ(CLevels::Shooters(), 7);
  CLevels::StoreBestResult(500, 2);
  // The lower result must leave 500 and 2 stars standing, the same rule as for the game's own
  // levels.
  CLevels::StoreBestResult(300, 1);
  EXPECT_EQ(CLevels::HiScore(), 500);
  EXPECT_EQ(CLevels::Stars(), 2);
  EXPECT_EQ(Store().GetInt("SharedHiScore_Ab-_", 0), 500);
  // Level 3's own score is untouched although level 3 is the current level.
  EXPECT_EQ(Store().GetInt("HiScore_3", 0), 0);
  EXPECT_EQ(Store().GetInt("HighestLevel", -1), 4);

  CLevels::EndSharedLevel();
  EXPECT_FALSE(CLevels::PlayingShared());
  EXPECT_EQ(CLevels::LevelData()[3], szOwn);
  EXPECT_EQ(CLevels::LevelShooters(3), nOwnShooters);
  // The score is read from level 3's own key again, so the 500 of the shared level no longer
  // shows.
  EXPECT_EQ(CLevels::HiScore(), 0);
}

}  // namespace
