// The player's levels: saved once per level, listed with the broken ones and their reasons,
// loaded, removed, imported and exported; no name from outside reaches the file system.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "levels/level_code.h"
#include "levels/level_file.h"
#include "levels/levels.h"
#include "levels/my_levels.h"

namespace {

namespace fs = std::filesystem;
using Game::CMyLevels;
using Game::SLevelFile;

// Reads a level shipped with the game by its number. A failed load is recorded as a non-fatal
// failure and gives back a default SLevelFile, so the calling test goes on rather than reading an
// empty optional.
SLevelFile GameLevel(std::int32_t nLevel) {
  std::string szError;
  const auto sFile = SLevelFile::Load(Game::CLevels::LevelFolder() / SLevelFile::FileName(nLevel), szError);
  EXPECT_TRUE(sFile) << szError;
  return sFile.value_or(SLevelFile{});
}

// Gives each test a root directory of its own; the level folder under it is only named here and
// never created, so the first successful save has to make it.
class MyLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* rInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name together keep tests apart when several test processes run
    // at once.
    m_sRoot = fs::temp_directory_path() / ("hexpop-mylevels-" + std::to_string(::getpid()) + "-" + rInfo->name());
    // A crashed run whose process id comes round again could have left files here, and they would
    // upset the counts of listed levels.
    fs::remove_all(m_sRoot);
    fs::create_directories(m_sRoot);
    m_sFolder = CMyLevels::FolderOf(m_sRoot / "settings.json");
  }
  void TearDown() override { fs::remove_all(m_sRoot); }

  // Records a failure with the reason and returns an empty name when the save is refused; the test
  // itself continues.
  std::string Save(const SLevelFile& sFile) {
    std::string szError;
    const auto szName = CMyLevels::Save(sFile, szError, m_sFolder);
    EXPECT_TRUE(szName) << szError;
    return szName.value_or("");
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next call. A stream creates no directories, so the folder must exist already, which an earlier
  // Save sees to.
  void Write(const std::string& szFile, const std::string& szText) { std::ofstream(m_sFolder / szFile) << szText; }
  // Broken files count too, as sFile is not looked at.
  std::vector<std::string> Names() {
    std::vector<std::string> rNames;
    for (const auto& sLevel : CMyLevels::List(m_sFolder)) rNames.push_back(sLevel.szName);
    return rNames;
  }

  fs::path m_sRoot;
  fs::path m_sFolder;
};

TEST_F(MyLevels, ASavedLevelIsListedLoadedAndRemoved) {
  EXPECT_EQ(m_sFolder, m_sRoot / "my-levels");
  EXPECT_TRUE(CMyLevels::List(m_sFolder).empty());  // no folder yet
  const SLevelFile sLevel = GameLevel(4);
  const std::string szName = Save(sLevel);
  ASSERT_TRUE(CMyLevels::IsName(szName)) << szName;

  const auto rList = CMyLevels::List(m_sFolder);
  ASSERT_EQ(rList.size(), 1u);
  EXPECT_EQ(rList[0].szName, szName);
  ASSERT_TRUE(rList[0].sFile) << rList[0].szBroken;
  std::string szError;
  // The listed key is compared with the checksum of the encoded level, worked out here from the
  // level that was saved and not from the file.
  EXPECT_EQ(rList[0].szKey, Game::CLevelCode::Checksum(*Game::CLevelCode::Encode(sLevel, szError)));
  EXPECT_EQ(rList[0].sFile->szLayout, sLevel.szLayout);

  const auto sLoaded = CMyLevels::Load(szName, szError, m_sFolder);
  ASSERT_TRUE(sLoaded) << szError;
  EXPECT_EQ(sLoaded->nShooters, sLevel.nShooters);
  EXPECT_EQ(sLoaded->nStars, sLevel.nStars);
  EXPECT_EQ(sLoaded->szLayout, sLevel.szLayout);

  ASSERT_TRUE(CMyLevels::Remove(szName, szError, m_sFolder)) << szError;
  EXPECT_TRUE(CMyLevels::List(m_sFolder).empty());
  EXPECT_FALSE(CMyLevels::Load(szName, szError, m_sFolder));
  // The second removal has to fail and say why, rather than pass because the file is gone anyway.
  EXPECT_FALSE(CMyLevels::Remove(szName, szError, m_sFolder));
  EXPECT_NE(szError.find("no level"), std::string::npos) << szError;
}

TEST_F(MyLevels, TheSameLevelTwiceKeepsOneFileAndAnotherLevelGetsItsOwn) {
  const std::string szFirst = Save(GameLevel(0));
  EXPECT_EQ(Save(GameLevel(0)), szFirst);
  // The same level read from a file written another way (comments, a missing last space).
  std::string szError;
  const std::string szText = "# mine\n\n" + Game::CLevelCode::FileText(GameLevel(0));
  EXPECT_EQ(CMyLevels::ImportText(szText, szError, m_sFolder).value_or(""), szFirst) << szError;
  const std::string szOther = Save(GameLevel(1));
  EXPECT_NE(szOther, szFirst);
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(MyLevels, AFileOfAnotherLevelUnderTheNameIsNeverOverwritten) {
  // As a case-blind file system or two levels of one checksum would have it.
  const std::string szName = Save(GameLevel(2));
  const std::string szOther = Game::CLevelCode::FileText(GameLevel(3));
  std::string szError;
  // Frees the name derived from level 2 so that level 3 can be put under it by hand; the next save
  // of level 2 then meets its own name with foreign content.
  ASSERT_TRUE(CMyLevels::Remove(szName, szError, m_sFolder)) << szError;
  Write(szName + ".level", szOther);
  const std::string szSecond = Save(GameLevel(2));
  EXPECT_EQ(szSecond, szName + "-1");
  // The exact text of level 3 coming back shows that the second save left the first file alone and
  // went to the "-1" name.
  EXPECT_EQ(CMyLevels::Export(szName, szError, m_sFolder).value_or(""), szOther) << szError;
}

TEST_F(MyLevels, BrokenFilesAreListedWithTheirReasonAndOthersAreSkipped) {
  // This save makes the folder that the writes below need, and is the one sound entry in the
  // count.
  Save(GameLevel(0));
  fs::create_directories(m_sFolder / "folder.level");
  // The goal line is missing and the row is too short as well; the reason looked for is the goal.
  Write("damaged.level", "shooters 25\nstars 288\nlayout\n. . 0\n");
  // One byte above the limit, the smallest size that must be refused.
  Write("huge.level", std::string(CMyLevels::FILE_LIMIT + 1, '#'));
  // Well formed, with a full row of 11 cells, but every cell is empty.
  Write("no-bubble.level", "shooters 5\nstars 10\ngoal pop-the-top\nlayout\n. . . . . . . . . . . \n");
  Write("notes.txt", "not a level");
  // The content is a sound level, so only the space and the "!" in the name can keep it off the
  // list.
  Write("bad name!.level", Game::CLevelCode::FileText(GameLevel(0)));
  std::error_code ec;
  // Reading /dev/zero never reaches an end, so the link has to be refused by its file type.
  fs::create_symlink("/dev/zero", m_sFolder / "zero.level", ec);
  ASSERT_FALSE(ec) << ec.message();

  const struct {
    const char* szName;
    const char* szReason;
  } kBroken[] = {
      {"damaged", "goal"},       {"folder", "folder"},      {"huge", "larger than"},
      {"no-bubble", "coloured"}, {"zero", "not a regular"},
  };
  const auto rList = CMyLevels::List(m_sFolder);
  // One sound level and five broken files make 6; listing the two skipped files would make it 8.
  ASSERT_EQ(rList.size(), 1u + std::size(kBroken));
  for (const auto& sCase : kBroken) {
    SCOPED_TRACE(sCase.szName);
    const auto it = std::find_if(rList.begin(), rList.end(), [&](const auto& s) { return s.szName == sCase.szName; });
    ASSERT_NE(it, rList.end());
    EXPECT_FALSE(it->sFile);
    EXPECT_NE(it->szBroken.find(sCase.szReason), std::string::npos) << it->szBroken;
    std::string szError;
    EXPECT_FALSE(CMyLevels::Export(sCase.szName, szError, m_sFolder));
    EXPECT_FALSE(szError.empty());
  }
}

TEST_F(MyLevels, ANameFromOutsideNeverReachesAnotherFile) {
  // Besides giving a valid name for the end of the test, this creates the folder: "../outside"
  // only resolves through a directory that exists.
  const std::string szName = Save(GameLevel(0));
  // A level file beside the folder, where "../" would lead.
  std::ofstream(m_sRoot / "outside.level") << Game::CLevelCode::FileText(GameLevel(1));
  // Joining an absolute path such as "/etc/passwd" to a folder with fs::path drops the folder, so
  // such a name must be refused before any path is built. The last entry holds UTF-8 letters
  // beyond ASCII.
  for (const char* szBad : {"../outside", "..", "", "a/b", "/etc/passwd", "..\\outside", "x.level.level",
                            "name with space", "\xc3\xa9t\xc3\xa9"}) {
    SCOPED_TRACE(szBad);
    EXPECT_FALSE(CMyLevels::IsName(szBad));
    std::string szError;
    EXPECT_FALSE(CMyLevels::Load(szBad, szError, m_sFolder));
    EXPECT_FALSE(szError.empty());
    EXPECT_FALSE(CMyLevels::Export(szBad, szError, m_sFolder));
    EXPECT_FALSE(CMyLevels::Remove(szBad, szError, m_sFolder));
  }
  EXPECT_TRUE(fs::exists(m_sRoot / "outside.level"));
  // The name as a file name is the name too.
  std::string szError;
  EXPECT_TRUE(CMyLevels::Export(szName + ".level", szError, m_sFolder)) << szError;
}

TEST_F(MyLevels, ImportTakesOnlyASoundLevelFile) {
  std::string szError;
  const fs::path sGood = Game::CLevels::LevelFolder() / SLevelFile::FileName(6);
  const auto szName = CMyLevels::Import(sGood, szError, m_sFolder);
  ASSERT_TRUE(szName) << szError;
  // The imported level reads back as the same text that FileText builds, whatever the spelling of
  // the source file.
  EXPECT_EQ(CMyLevels::Export(*szName, szError, m_sFolder).value_or(""), Game::CLevelCode::FileText(GameLevel(6)));

  std::ofstream(m_sRoot / "bad.level") << "shooters 0\n";
  const struct {
    fs::path sPath;
    const char* szReason;
  } kBad[] = {
      {m_sRoot / "missing.level", "cannot read"},
      {m_sRoot, "folder"},
      {"/dev/zero", "not a regular"},
      {m_sRoot / "bad.level", "line 1"},
  };
  for (const auto& sCase : kBad) {
    SCOPED_TRACE(sCase.sPath.string());
    // szError is shared by all cases, so each refusal must replace the previous message: a
    // leftover "cannot read" would fail the search for "folder".
    EXPECT_FALSE(CMyLevels::Import(sCase.sPath, szError, m_sFolder));
    EXPECT_NE(szError.find(sCase.szReason), std::string::npos) << szError;
    EXPECT_EQ(szError.find('\n'), std::string::npos) << szError;
  }
  // Only the sound import from the start is there; the four refusals left no entry, not even a
  // broken one.
  EXPECT_EQ(Names().size(), 1u);
}

TEST_F(MyLevels, WithoutAFolderNothingIsKept) {
  std::string szError;
  // The empty path stands for having no folder: saving reports a reason, while listing simply
  // finds nothing.
  EXPECT_FALSE(CMyLevels::Save(GameLevel(0), szError, {}));
  EXPECT_NE(szError.find("in memory"), std::string::npos) << szError;
  EXPECT_TRUE(CMyLevels::List({}).empty());
  EXPECT_TRUE(CMyLevels::FolderOf({}).empty());
}

}  // namespace
