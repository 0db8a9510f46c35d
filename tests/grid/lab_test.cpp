// hexpop-lab, run as the built binary: its reports, its errors and its exit status.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "full_disk.h"
#include "level_profile.h"

namespace gridtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts the built hexpop-lab in a shell, feeds it a file of commands and checks the JSON reports,
// the error output and the exit status. Run writes the command file, waits for the process and
// gathers its output into a LabRun, whose lines the tests then index by the position of the
// command that produced them. Two tests build their own shell line because they need another
// environment or another standard output. Across the tests, status 0 means all commands worked, 1
// that a command or the writing of reports failed, and 2 that the command file was refused.
struct LabRun {
  int status = -1;
  std::vector<std::string> lines;  // standard output, one report a line
  std::string errors;              // standard error
};

class LabTest : public ::testing::Test {
 protected:
  // The process id and the test name keep tests that run at the same time out of each other's
  // folder. The ASSERT stops a test early when the binary has not been built, instead of letting
  // each check fail.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("hexpop-lab-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    lab = fs::path(HEXPOP_BINARY_DIR) / "hexpop-lab";
    ASSERT_TRUE(fs::exists(lab)) << lab << " is built with the game";
  }
  // remove_all deletes a symbolic link itself and does not follow it, so the link to /dev/zero
  // made by one test is harmless here.
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the lab on a command file holding `commands` (or on `file` when given).
  LabRun Run(const std::string& commands, const std::string& file = {}) {
    const fs::path input = dir / "commands.txt";
    // The unnamed stream is closed at the end of the statement, so the commands are on disk before
    // the lab starts. When `file` is given, `commands` is ignored.
    if (file.empty()) std::ofstream(input) << commands;
    const fs::path out = dir / "out.txt";
    const fs::path err = dir / "err.txt";
    // The single quotes keep a path with spaces as one shell word. The two output streams go to
    // separate files so that tests can check them independently.
    const std::string cmd = lab.string() + " '" + (file.empty() ? input.string() : file) + "' > '" + out.string() +
                            "' 2> '" + err.string() + "'";
    LabRun run;
    const int raw = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only after a normal exit. If the shell could not be started or was
    // ended by a signal, the status stays -1, which no test expects.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream o(out);
    for (std::string line; std::getline(o, line);) run.lines.push_back(line);
    std::stringstream e;
    // Inserting an empty file's buffer sets the stream's fail bit, but str() still gives the empty
    // string, which is what a quiet run should yield.
    e << std::ifstream(err).rdbuf();
    run.errors = e.str();
    return run;
  }

  static json Parse(const std::string& line) { return json::parse(line); }

  fs::path dir;
  fs::path lab;
};

TEST_F(LabTest, GridReportHasTheRowsCountsAndLowestRow) {
  // Each command gives one report, so lines[0] belongs to "level 0" and lines[1] to "grid".
  const LabRun run = Run("level 0\ngrid\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 2u);
  // Keys in the documented order.
  EXPECT_EQ(run.lines[1].rfind("{\"cmd\":\"grid\",\"rows\":[", 0), 0u) << run.lines[1];
  const json grid = Parse(run.lines[1]);
  ASSERT_EQ(grid["rows"].size(), 10u);
  EXPECT_EQ(grid["rows"][0], ".. .. c0 c0 .. .. c1 c1 .. .. ..");
  EXPECT_EQ(grid["rows"][9], ".. c0 c0 .. .. .. .. c1 c1 .. ..");
  EXPECT_EQ(grid["bubbles"], 56);
  // One count for each of the nine colours; 21 + 21 + 14 makes the 56 bubbles above.
  EXPECT_EQ(grid["colourCounts"], json({21, 21, 14, 0, 0, 0, 0, 0, 0}));
  // Row 9 lies nine row pitches below row 0. The number is read back as a float and compared
  // exactly, so the report must carry enough digits to restore the same float.
  EXPECT_EQ(grid["lowest"].get<float>(), -9.0f * 0.6683902f);
  const std::vector<std::string> keys = {"cmd", "rows", "bubbles", "colourCounts", "lowest"};
  std::size_t at = 0;
  // The order is checked in the raw text because a parsed json object sorts its keys and would
  // hide it. Each key has to be found at or after the one before it.
  for (const std::string& key : keys) {
    const std::size_t found = run.lines[1].find("\"" + key + "\":");
    ASSERT_NE(found, std::string::npos) << key;
    EXPECT_GE(found, at) << key << " out of order";
    at = found;
  }
}

TEST_F(LabTest, LayoutTextKeepsItsSpacesAndEachLoadStartsFresh) {
  // After "layout 0" the first space ends the section number; the second one and the trailing one
  // belong to the layout. Reports 2 and 3 describe the first layout, 5 and 6 the second.
  const LabRun run = Run("level 0\nlayout 1 5\ngrid\ntext\nlayout 0  m1 t 2c3 \ntext\ngrid\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 7u);
  const json one = Parse(run.lines[2]);
  EXPECT_EQ(one["rows"], json({"c0 .. .. .. .. .. .. .. .. .. .."})) << "digit 5 is RED in section 1";
  EXPECT_EQ(one["bubbles"], 1) << "a fresh grid, not level 1's plus one";
  EXPECT_EQ(Parse(run.lines[3]), json({{"cmd", "text"}, {"layout", "5"}}));
  EXPECT_EQ(Parse(run.lines[5])["layout"], " m1 t 2c3 ");
  EXPECT_EQ(Parse(run.lines[6])["rows"], json({"m1 t- m2 c3 .. .. .. .. .. .. .."}));
}

TEST_F(LabTest, GenerateIsReproducibleAndReplacesTheEntry) {
  // The reports at 1, 4, 6 and 8 are the four texts: seed 42, seed 42 again, the entry reloaded by
  // "level 7", and seed 43.
  const LabRun run = Run("generate 7 42\ntext\nstats\ngenerate 7 42\ntext\nlevel 7\ntext\ngenerate 7 43\ntext\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 9u);
  const std::string text = Parse(run.lines[1])["layout"];
  // 59 rows of 22 characters, that is eleven cells of two characters each, 1298 in all.
  EXPECT_EQ(text.size(), 59u * 22u);
  EXPECT_EQ(Parse(run.lines[4])["layout"], text) << "same seed, same layout";
  EXPECT_EQ(Parse(run.lines[6])["layout"], text) << "the entry now holds the generated layout";
  EXPECT_NE(Parse(run.lines[8])["layout"], text);
  const json stats = Parse(run.lines[2]);
  EXPECT_EQ(stats["rows"], 59);
  // The coloured count equals the total, so the generated level holds no other kind.
  EXPECT_EQ(stats["types"]["COLOURED"], stats["bubbles"]);
  for (const auto& colour : stats["colours"]) {
    EXPECT_TRUE(colour == "RED" || colour == "MAGENTA" || colour == "ORANGE") << colour;
  }
}

TEST_F(LabTest, BadLinesReportTheirLineAndTheRunGoesOn) {
  const LabRun run =
      Run("grid\n\n# a comment\nbogus 1\nlevel 100\nlevel two\nlayout 10 5\nlevel 3\ngrid extra\nstats\n");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.lines.size(), 8u) << run.errors;
  const int badLines[] = {1, 4, 5, 6, 7};
  for (int i = 0; i < 5; ++i) {
    const json error = Parse(run.lines[static_cast<std::size_t>(i)]);
    EXPECT_EQ(error["line"], badLines[i]);
    EXPECT_TRUE(error["error"].is_string());
    EXPECT_FALSE(error["error"].get<std::string>().empty());
  }
  EXPECT_EQ(Parse(run.lines[5])["cmd"], "level");
  EXPECT_EQ(Parse(run.lines[6])["line"], 9);
  EXPECT_EQ(Parse(run.lines[7])["cmd"], "stats") << "the tool went on after the errors";
}

TEST_F(LabTest, AFileThatCannotBeOpenedIsOneLineAndStatusTwo) {
  // With a file name given, Run writes no command file, so the lab meets a path that does not
  // exist.
  const LabRun run = Run("", (dir / "no-such-file.txt").string());
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.lines.empty());
  // Counting newlines pins the message to a single complete line.
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find("no-such-file.txt"), std::string::npos);
}

TEST_F(LabTest, PictureDrawsEveryRowWithTheArt) {
  // The space in the name checks that "picture" takes the rest of its line as the path. Level
  // numbers in commands start at 0, so "level 41" is level 42.
  const fs::path png = dir / "level 42.png";
  const LabRun run = Run("level 41\npicture " + png.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 2u);
  const json report = Parse(run.lines[1]);
  EXPECT_EQ(report["rows"], 21);
  ASSERT_TRUE(fs::exists(png));

  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, which the pixel
  // reader below relies on.
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, report["width"].get<int>());
  EXPECT_EQ(picture->h, report["height"].get<int>());
  // Column centres run from -4 to 4 and a bubble reaches 0.4 further, so the field is 8.8 wide;
  // 0.2 on each side makes 9.2.
  const float ppu = static_cast<float>(picture->w) / 9.2f;  // the field and a margin each side
  // Turns a field point into a pixel. The picture's left edge is x = -4.6 and its top edge y =
  // 0.6; y grows upwards in the field and downwards in the picture. Rows are stepped by pitch,
  // since a surface row may be longer than its pixels.
  const auto pixel = [&](float x, float y) {
    const int px = static_cast<int>((x + 4.6f) * ppu);
    const int py = static_cast<int>((0.6f - y) * ppu);
    const auto* p = static_cast<const std::uint8_t*>(picture->pixels) + py * picture->pitch + px * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto background = pixel(-4.0f, 0.0f);  // cell (0, 0) is empty in level 42
  // Sums the difference over the three channels. The threshold of 60 leaves room for small shade
  // changes in the background.
  const auto differs = [&](const std::array<int, 3>& c) {
    return std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) + std::abs(c[2] - background[2]) > 60;
  };
  // A magenta bubble at the top, a spike row, and the stone of the last row.
  // (Off the bubble's centre, where its mark is drawn.)
  const auto magenta = pixel(-3.0f, -0.2f);
  // Column 1 of row 0 is centred at x = -3.2, so the sampled point is 0.2 to the right and 0.2
  // down, still inside the radius of 0.4.
  EXPECT_TRUE(differs(magenta));
  EXPECT_GT(magenta[0], magenta[1] + 40) << "magenta has more red than green";
  EXPECT_GT(magenta[2], magenta[1] + 40) << "and more blue than green";
  // In an even row column c is centred at -4 + 0.8c, so x = -2.4 is column 2, and x = 0 below is
  // column 5.
  EXPECT_TRUE(differs(pixel(-2.4f, -2.0f * 0.6683902f)));
  EXPECT_TRUE(differs(pixel(0.0f, -20.0f * 0.6683902f)));
  EXPECT_FALSE(differs(pixel(4.0f, -20.0f * 0.6683902f))) << "column 10 of the last row is empty";
  SDL_FreeSurface(picture);
}

// What the lab says of every level file is what the profile table of docs/levels.md lists:
// rows, bubbles of each kind and colours.
TEST_F(LabTest, EveryLevelHasItsProfile) {
  std::string commands;
  // One process handles all hundred levels. Each gives two reports, so the stats of level n are at
  // 2n + 1; for n = 2 that is report 5.
  for (int n = 0; n < 100; ++n) commands += "level " + std::to_string(n) + "\nstats\n";
  const LabRun run = Run(commands);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 200u);
  const std::vector<level_profile::SProfile> profiles = level_profile::Read();
  ASSERT_EQ(profiles.size(), 100u) << "the profile table of docs/levels.md";
  for (int n = 0; n < 100; ++n) {
    const level_profile::SProfile& p = profiles[static_cast<std::size_t>(n)];
    const json stats = Parse(run.lines[static_cast<std::size_t>(2 * n + 1)]);
    ASSERT_EQ(stats["cmd"], "stats");
    EXPECT_EQ(p.nLevel, n + 1);
    EXPECT_EQ(stats["rows"], p.nRows) << "level " << n + 1;
    std::map<std::string, int> types;
    for (const auto& [kind, count] : stats["types"].items()) types[kind] = count.get<int>();
    // The maps must match as a whole: a kind listed on one side and missing on the other fails,
    // even with a count of 0.
    EXPECT_EQ(types, p.rCounts) << "level " << n + 1;
    EXPECT_EQ(stats["colours"], json(p.rColours)) << "level " << n + 1;
    EXPECT_EQ(stats["bubbles"], p.Bubbles()) << "level " << n + 1;
  }
}

// Bytes that are not UTF-8, wherever a report has to echo them, come out as U+FFFD; the lab
// goes on and ends with its usual status.
TEST_F(LabTest, BytesThatAreNotUtf8AreReplacedInTheReports) {
  struct Case {
    const char* name;
    std::string commands;
    int status;
    std::size_t line;  // the report that echoes the bytes
    const char* key;
    std::string echoed;
  };
  // The byte 0xFF cannot occur in UTF-8, and the three bytes below are U+FFFD encoded in it.
  const std::string bad = "\xff";
  const std::string replaced = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"an unknown command", bad + "\nlevel 0\n", 1, 0, "error", "unknown command \"" + replaced + "\""},
      {"a layout", "layout 0 1" + bad + "1\ntext\n", 0, 1, "layout", "1" + replaced + "1"},
      {"a picture file", "level 0\npicture " + (dir / (bad + ".png")).string() + "\n", 0, 1, "file",
       (dir / (replaced + ".png")).string()},
      {"a bad argument", "level 0\nland 1 x" + bad + " 2\n", 1, 1, "error", "x" + replaced},
  };
  for (const Case& c : cases) {
    const LabRun run = Run(c.commands);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.errors;
    ASSERT_EQ(run.lines.size(), 2u) << c.name << ": " << run.errors;
    // The parser throws on invalid UTF-8, so a report that parses has had the raw byte replaced.
    for (const std::string& line : run.lines) EXPECT_NO_THROW((void)Parse(line)) << c.name << ": " << line;
    EXPECT_NE(Parse(run.lines[c.line])[c.key].get<std::string>().find(c.echoed), std::string::npos)
        << c.name << ": " << run.lines[c.line];
  }
  EXPECT_TRUE(fs::is_regular_file(dir / (bad + ".png"))) << "the file keeps the name it was given";
}

TEST_F(LabTest, APictureThatCannotBeWrittenWholeIsAnErrorLine) {
  test_support::CFullDisk disk("lab");
  // /dev/full can be opened but refuses each write for lack of space, while the second target
  // cannot even be created because its folder is missing.
  std::vector<fs::path> targets = {"/dev/full", dir / "no-such-folder" / "a.png"};
  if (disk.Mounted()) {
    targets.push_back(disk.Folder() / "grid.png");
  } else {
    // Without a mounted disk the test still covers the other two targets and prints why the third
    // was left out.
    std::cout << "not tried on a full disk: " << disk.Why() << "\n";
  }
  for (const fs::path& target : targets) {
    const LabRun run = Run("level 0\npicture " + target.string() + "\ntext\n");
    EXPECT_EQ(run.status, 1) << target;
    ASSERT_EQ(run.lines.size(), 3u) << target << ": " << run.errors;
    const json error = Parse(run.lines[1]);
    EXPECT_EQ(error["line"], 2) << target;
    EXPECT_NE(error["error"].get<std::string>().find("cannot write picture " + target.string() + ": "),
              std::string::npos)
        << error;
    EXPECT_EQ(run.errors, "") << "the error line says it all";
    EXPECT_EQ(Parse(run.lines[2])["cmd"], "text") << "the lab goes on";
  }
  // The device must still be a device: a lab that moved a finished temporary file over its target
  // would have replaced it.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  if (disk.Mounted()) {
    EXPECT_TRUE(disk.Leftovers().empty()) << "no half-written picture or temporary";
  }
}

// A command file that is no file, or one that never ends, is refused before any command runs.
TEST_F(LabTest, ACommandFileThatIsNoRegularFileIsOneLineAndStatusTwo) {
  const fs::path pipe = dir / "pipe";
  // Opening a pipe for reading blocks until someone writes to it, so a lab that opened this one
  // would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path endless = dir / "endless";
  // The link leads to a device that gives zeros without end; the refusal has to look at what the
  // link points to.
  fs::create_symlink("/dev/zero", endless);
  const struct {
    fs::path file;
    const char* why;
  } cases[] = {{dir, "it is a folder"}, {pipe, "it is not a regular file"}, {endless, "it is not a regular file"}};
  for (const auto& c : cases) {
    const LabRun run = Run("", c.file.string());
    EXPECT_EQ(run.status, 2) << c.file;
    EXPECT_TRUE(run.lines.empty()) << c.file;
    // The hint in brackets belongs to the two files that are not regular; the folder's message
    // ends after its reason.
    EXPECT_EQ(run.errors, "hexpop-lab: cannot open command file " + c.file.string() + ": " + c.why +
                              (c.file == dir ? "\n" : " (a device, a pipe or a socket)\n"));
  }
}

// A level whose file is no level file is an error line, not an empty grid that reads as a level;
// the pipe under its name is never opened.
TEST_F(LabTest, ALevelWhoseFileWasNotReadIsAnErrorLine) {
  const fs::path assets = dir / "assets";
  // Works on a copy, so the source tree's own levels stay untouched.
  fs::copy(fs::path(HEXPOP_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  fs::remove(assets / "levels" / "001.level");
  // mkfifo fails when the name exists, so the level file is removed first. 001.level is the file
  // behind "level 0".
  ASSERT_EQ(::mkfifo((assets / "levels" / "001.level").c_str(), 0600), 0);
  const fs::path input = dir / "commands.txt";
  std::ofstream(input) << "level 0\nlevel 1\n";
  const fs::path out = dir / "out.txt";
  // The variable is set for this one command and does not reach the test process or later tests.
  const std::string cmd = "HEXPOP_ASSETS='" + assets.string() + "' " + lab.string() + " '" + input.string() + "' > '" +
                          out.string() + "' 2> /dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  std::ifstream o(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(o, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Parse(lines[0])["error"], "level 0 cannot be played: its level file is missing or malformed");
  EXPECT_EQ(Parse(lines[1])["cmd"], "level") << "the lab goes on";
}

// Reports that cannot be written are lost work: the lab stops and fails with one line.
TEST_F(LabTest, ReportsThatCannotBeWrittenAreOneLineAndStatusOne) {
  const fs::path input = dir / "commands.txt";
  std::ofstream(input) << "level 0\nstats\n";
  const fs::path err = dir / "err.txt";
  // Standard output goes to /dev/full, where writes fail for lack of space, so the error file is
  // all there is to check.
  const int raw =
      std::system((lab.string() + " '" + input.string() + "' > /dev/full 2> '" + err.string() + "'").c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  std::stringstream e;
  e << std::ifstream(err).rdbuf();
  // Two commands ran into the same full output, yet the whole error text is one line.
  EXPECT_EQ(e.str(), "hexpop-lab: cannot write the reports to standard output\n");
}

}  // namespace
}  // namespace gridtest
