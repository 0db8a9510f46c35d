// The level files: what the reader takes, what it refuses and says, and the table read from a
// folder with a broken file in it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "levels/level_file.h"
#include "levels/levels.h"

namespace {

using Game::CLevels;
using Game::SLevelFile;

// Both rows are 22 characters for 11 cells. An even row has its cells at even offsets and ends in
// a space, an odd row starts with the space, which shifts its cells half a place to the right.
constexpr const char* kRow0 = ". . 0 0 . . 1 1 . . . ";
constexpr const char* kRow1 = " . 0 0 0 . 1 1 1 . . .";

// The comment line and the blank line among the keys are part of what the reader must accept.
std::string GoodFile() {
  return std::string(
             "# 7: two blobs\n"
             "shooters 25\n"
             "stars 288\n"
             "\n"
             "goal pop-in-time\n"
             "help stone\n"
             "layout\n") +
         kRow0 + "\n" + kRow1 + "\n";
}

TEST(LevelFile, ReadsEveryKeyAndJoinsTheRows) {
  std::string szError;
  const auto sFile = SLevelFile::Parse(GoodFile(), szError);
  ASSERT_TRUE(sFile) << szError;
  EXPECT_EQ(sFile->nShooters, 25);
  EXPECT_EQ(sFile->nStars, 288);
  EXPECT_EQ(sFile->nGoal, SLevelFile::POP_IN_TIME);
  EXPECT_EQ(sFile->szHelp, "stone");
  // The rows are joined with nothing between them, so the layout is 44 characters, 22 for each of
  // the two rows.
  EXPECT_EQ(sFile->szLayout, std::string(kRow0) + kRow1);
  EXPECT_EQ(sFile->nRows, 2);
}

// What an editor may do to a file without changing the level: a byte order mark, Windows line
// ends, the trailing space of an even row trimmed, no help, blank lines after the last row.
TEST(LevelFile, EditorHabitsLeaveTheLevelAlone) {
  std::string szError;
  // Row 0 is only 21 characters here. The reader has to put the trailing space back, or each
  // character of row 1 would stand one place too early in the joined layout.
  const std::string szText = std::string("\xEF\xBB\xBFshooters 25\r\nstars 0\r\ngoal pop-the-top\r\nlayout\r\n") +
                             ". . 0 0 . . 1 1 . . .\r\n" + kRow1 + "\r\n\r\n\n";
  const auto sFile = SLevelFile::Parse(szText, szError);
  ASSERT_TRUE(sFile) << szError;
  EXPECT_EQ(sFile->szLayout, std::string(kRow0) + kRow1);
  EXPECT_EQ(sFile->szHelp, "");
  EXPECT_EQ(sFile->nGoal, SLevelFile::POP_THE_TOP);
}

struct SMalformed {
  const char* szName;
  std::string szText;
  const char* szFault;  // the reader's message holds this
};

// GoogleTest finds this by the argument's type and prints the case name, where it would otherwise
// dump the fields, one of them ten million bytes long.
void PrintTo(const SMalformed& s, std::ostream* rOut) { *rOut << s.szName; }

std::string Head(const std::string& szShooters, const std::string& szStars, const std::string& szGoal) {
  return "shooters " + szShooters + "\nstars " + szStars + "\ngoal " + szGoal + "\n";
}

std::string WithRow(const std::string& szRow) {
  return Head("25", "10", "pop-the-top") + "layout\n" + kRow0 + "\n" + szRow + "\n";
}

class LevelFileRefuses : public ::testing::TestWithParam<SMalformed> {};

// The message is one short line a terminal shows as it is, whatever the file held.
TEST_P(LevelFileRefuses, NamingTheLineAndTheFault) {
  std::string szError;
  EXPECT_FALSE(SLevelFile::Parse(GetParam().szText, szError));
  EXPECT_NE(szError.find(GetParam().szFault), std::string::npos) << szError;
  // The limit holds for the longest input too, so a message may quote only a piece of the file. A
  // failure prints at most 200 characters for the same reason.
  EXPECT_LT(szError.size(), 160u) << szError.substr(0, 200);
  for (const char ch : szError) {
    // Plain char may be signed, which would make a byte such as 0xC3 negative, so it is cast
    // before the comparison with the printable ASCII range.
    ASSERT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7f)
        << "byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " in " << szError.substr(0, 200);
  }
}

// A missing key or a fault of the whole layout is reported at the "layout" line, or at the last
// line if there is none. Texts with a NUL are given their length, 18 and 3, because a literal
// would end at the NUL; "2\0" and "5" are split so that "\05" is not read as one escape. The long
// key shows 24 characters and counts the rest: 10000000 - 24 = 9999976. The row with a cell too
// many is still 22 characters long, so only counting cells finds it.
const SMalformed MALFORMED[] = {
    {"Empty", "", "no \"layout\" line"},
    {"NoLayoutLine", Head("25", "10", "pop-the-top"), "line 3: no \"layout\" line"},
    {"NoShooters", "stars 10\ngoal pop-the-top\nlayout\n" + std::string(kRow0), "line 3: no \"shooters\""},
    {"NoStars", "shooters 25\ngoal pop-the-top\nlayout\n" + std::string(kRow0), "no \"stars\""},
    {"NoGoal", "shooters 25\nstars 10\nlayout\n" + std::string(kRow0), "no \"goal\""},
    {"NoRows", Head("25", "10", "pop-the-top") + "layout\n\n", "line 4: the layout has no rows"},
    {"ShootersNotANumber", Head("2x", "10", "pop-the-top") + "layout\n" + kRow0, "line 1: shooters must be"},
    {"ShootersZero", Head("0", "10", "pop-the-top") + "layout\n" + kRow0, "shooters must be"},
    {"ShootersHuge", Head("99999999999", "10", "pop-the-top") + "layout\n" + kRow0, "shooters must be"},
    {"ShootersEmpty", "shooters\nstars 10\ngoal pop-the-top\nlayout\n" + std::string(kRow0), "shooters must be"},
    {"StarsNegative", Head("25", "-5", "pop-the-top") + "layout\n" + kRow0, "line 2: stars must be"},
    {"StarsWithSign", Head("25", "+5", "pop-the-top") + "layout\n" + kRow0, "stars must be"},
    {"GoalUnknown", Head("25", "10", "pop-them-all") + "layout\n" + kRow0, "line 3: goal must be"},
    {"HelpEmpty", Head("25", "10", "pop-the-top") + "help\nlayout\n" + kRow0, "line 4: help must be"},
    {"HelpWithSpaces", Head("25", "10", "pop-the-top") + "help two words\nlayout\n" + kRow0, "help must be"},
    {"KeyTwice", Head("25", "10", "pop-the-top") + "stars 20\nlayout\n" + kRow0, "line 4: \"stars\" is given twice"},
    {"KeyUnknown", Head("25", "10", "pop-the-top") + "colours 4\nlayout\n" + kRow0, "line 4: unknown key \"colours\""},
    {"TextAfterLayout", Head("25", "10", "pop-the-top") + "layout 3\n" + kRow0, "\"layout\" takes nothing"},
    {"RowTooLong", WithRow(std::string(kRow1) + " "), "line 6: row 1 is 23 characters long"},
    {"RowMissingACell", WithRow(" . 0 0 0 . 1 1 1 . ."), "row 1 holds 10 cells, not 11"},
    {"RowWithACellTooMany", WithRow(" . 0 0 0 . 1 1 1 . ..."), "row 1 holds 12 cells"},
    {"RowOfUnknownLetter", WithRow(" . 0 0 0 . 1 1 x . . ."), "row 1 holds \"x\""},
    {"RowOfColourNine", WithRow(" . 0 0 0 . 1 1 9 . . ."), "row 1 holds \"9\""},
    {"RowWithATab", WithRow(" . 0 0 0\t. 1 1 1 . . ."), "row 1 holds \"\\t\""},
    {"RowOfAnAccent", WithRow(" . 0 0 0 . 1 1 \xC3\xA9 . ."), "row 1 holds \"\\xc3\""},
    {"KeyWithANul", Head("25", "10", "pop-the-top") + std::string("col\0ours 4\nlayout\n", 18) + kRow0,
     "unknown key \"col\\x00ours\""},
    {"ValueWithANul",
     Head(std::string("2\0"
                      "5",
                      3),
          "10", "pop-the-top") +
         "layout\n" + kRow0,
     "not \"2\\x005\""},
    {"LongLine", Head("25", "10", "pop-the-top") + std::string(10'000'000, 'x') + "\nlayout\n" + kRow0,
     "unknown key \"xxxxxxxxxxxxxxxxxxxxxxxx\" (and 9999976 more bytes)"},
    {"LongValue", Head("25", "10", "pop-" + std::string(100'000, 'o') + "-top") + "layout\n" + kRow0, "goal must be"},
    // The crossbow takes only colours still in the grid: with none it would stay empty.
    {"OnlyGaps", Head("25", "10", "pop-the-top") + "layout\n. . . . . . . . . . . \n",
     "line 4: the layout holds no coloured bubble"},
    {"OnlyStoneGlassAndEvil", Head("25", "10", "pop-the-top") + "layout\n. t t g g v v e k p . \n",
     "line 4: the layout holds no coloured bubble"},
    {"OnlyAColourOutsideTheField",
     Head("25", "10", "pop-the-top") + "layout\n. . . . . . . . . . . \n . . . . . . . . . . 0\n",
     "the layout holds no coloured bubble"},
    {"BlankRowInside", Head("25", "10", "pop-the-top") + "layout\n" + kRow0 + "\n\n" + kRow0, "row 1 holds 0 cells"},
};

// The case names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, LevelFileRefuses, ::testing::ValuesIn(MALFORMED),
                         [](const auto& sInfo) { return std::string(sInfo.param.szName); });

TEST(LevelFile, FileNamesCountFromOneInThreeDigits) {
  // The argument is an index from zero, and the name is that plus one, padded to three digits.
  EXPECT_EQ(SLevelFile::FileName(0), "001.level");
  EXPECT_EQ(SLevelFile::FileName(50), "051.level");
  EXPECT_EQ(SLevelFile::FileName(99), "100.level");
}

// What stands under a level's name but is no level file is refused at once with one line that
// says what it is: a file that never ends would hold the game at its start.
TEST(LevelFile, OnlyARegularFileOfASaneSizeIsRead) {
  namespace fs = std::filesystem;
  // The process id keeps two runs at the same time out of each other's folder.
  const fs::path sFolder = fs::path(::testing::TempDir()) / ("hexpop-level-kinds-" + std::to_string(::getpid()));
  // A leftover from an earlier run would make creating the pipe or the link fail.
  fs::remove_all(sFolder);
  fs::create_directories(sFolder);
  struct SKind {
    const char* szName;
    void (*fnMake)(const fs::path&);
    const char* szFault;
  };
  // The kind has to be checked before reading: opening a pipe with no writer would wait, and
  // /dev/zero has no end. The link is judged by what it points to. The huge file starts as a good
  // level, so its size alone gets it refused.
  const SKind rKinds[] = {
      {"Folder", [](const fs::path& p) { fs::create_directory(p); }, "cannot be read: it is a folder"},
      {"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "cannot be read: it is not a regular file"},
      {"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "cannot be read: it is not a regular file"},
      {"Huge", [](const fs::path& p) { std::ofstream(p) << GoodFile() << std::string(100'000, '#') << "\n"; },
       "cannot be read: it is larger than 64 KiB"},
  };
  std::int32_t nLevel = 0;
  for (const SKind& k : rKinds) {
    SCOPED_TRACE(k.szName);
    // Each kind gets a level name of its own, 001 to 004, so none is made over another.
    const fs::path sFile = sFolder / SLevelFile::FileName(nLevel++);
    k.fnMake(sFile);
    std::string szError;
    EXPECT_FALSE(SLevelFile::Load(sFile, szError));
    // Searching backwards from position 0 can match only at the start, so the message must open
    // with the path and the fault.
    EXPECT_EQ(szError.rfind(sFile.string() + ": " + k.szFault, 0), 0u) << szError;
  }
  fs::remove_all(sFolder);
}

// A copy of the game's folder with one file broken and one gone: those two levels cannot be
// played and are named in the faults, the others read as before.
TEST(LevelFile, BrokenFilesLockOnlyTheirLevels) {
  namespace fs = std::filesystem;
  const fs::path sFolder = fs::path(::testing::TempDir()) / "hexpop-levels";
  // The copy below does not overwrite files that are already there, so the folder has to be gone
  // first.
  fs::remove_all(sFolder);
  fs::copy(CLevels::LevelFolder(), sFolder);
  std::ofstream(sFolder / "003.level") << Head("25", "10", "pop-the-top") << "layout\n" << kRow0 << "x\n";
  fs::remove(sFolder / "004.level");
  // A copy of level 5's layout, taken before the table is loaded again, to compare with
  // afterwards.
  const std::string szKept = CLevels::LevelData()[4];

  const auto rFaults = CLevels::LoadLevels(sFolder);
  // Stops here on any other count, since the lines below index both faults.
  ASSERT_EQ(rFaults.size(), 2u);
  EXPECT_NE(rFaults[0].find((sFolder / "003.level").string() + ": line 5: row 0 is 23 characters long"),
            std::string::npos)
      << rFaults[0];
  EXPECT_NE(rFaults[1].find((sFolder / "004.level").string() + ": cannot be read"), std::string::npos) << rFaults[1];
  // Indexes count from zero, so 2 and 3 are the files 003 and 004.
  EXPECT_FALSE(CLevels::IsPlayable(2));
  EXPECT_FALSE(CLevels::IsPlayable(3));
  // A level that could not be read has no shooters and an empty layout, but keeps its place, so
  // the levels after it do not move up.
  EXPECT_EQ(CLevels::LevelShooters(3), 0);
  EXPECT_TRUE(CLevels::LevelData()[3].empty());
  EXPECT_TRUE(CLevels::IsPlayable(4));
  EXPECT_EQ(CLevels::LevelData()[4], szKept);

  // The table is shared by the whole program, so the game's own folder is loaded again to leave it
  // whole for the tests that follow.
  EXPECT_TRUE(CLevels::LoadLevels(CLevels::LevelFolder()).empty());
  EXPECT_TRUE(CLevels::IsPlayable(2));
  fs::remove_all(sFolder);
}

}  // namespace
