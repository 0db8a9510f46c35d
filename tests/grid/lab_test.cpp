// hexpop-lab, run as the built binary: its reports, its errors and its exit status.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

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

namespace gridtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Feeds command scripts to hexpop-lab in a child process and compares what comes back with fixed
// expectations. Run writes the script into the test's scratch folder, starts the lab through the
// shell with both streams sent to files, and collects the result. A command gives one report line,
// good or bad, while blank lines and # comments give none, so tests find a report by counting
// commands. Status 0 means no bad line, 1 that a line failed and the run went on, 2 that the
// command file could not be read.
struct LabRun {
  // Stays -1 when the lab did not exit by itself, for example when a signal ended it, so a crash
  // cannot pass for one of the statuses 0 to 2.
  int status = -1;
  std::vector<std::string> lines;  // standard output, one report a line
  std::string errors;              // standard error
};

class LabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders apart when several test processes run at
    // the same time.
    dir = fs::temp_directory_path() / ("hexpop-lab-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    lab = fs::path(HEXPOP_BINARY_DIR) / "hexpop-lab";
    // A fatal failure in SetUp makes gtest skip the test body, so a missing binary is reported
    // here and not as an odd shell status later.
    ASSERT_TRUE(fs::exists(lab)) << lab << " is built with the game";
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the lab on a command file holding `commands` (or on `file` when given).
  LabRun Run(const std::string& commands, const std::string& file = {}) {
    const fs::path input = dir / "commands.txt";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the shell starts. With a file given, commands is ignored and nothing is written, which lets
    // a test name a path that does not exist.
    if (file.empty()) std::ofstream(input) << commands;
    const fs::path out = dir / "out.txt";
    const fs::path err = dir / "err.txt";
    const std::string cmd = lab.string() + " '" + (file.empty() ? input.string() : file) + "' > '" + out.string() +
                            "' 2> '" + err.string() + "'";
    LabRun run;
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code; the macros unpack it, and only after a
    // normal exit.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream o(out);
    for (std::string line; std::getline(o, line);) run.lines.push_back(line);
    std::stringstream e;
    // Inserting an empty file sets the fail bit on e, which does no harm here: str() still returns
    // the empty text.
    e << std::ifstream(err).rdbuf();
    run.errors = e.str();
    return run;
  }

  static json Parse(const std::string& line) { return json::parse(line); }

  fs::path dir;
  fs::path lab;
};

TEST_F(LabTest, GridReportHasTheRowsCountsAndLowestRow) {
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
  EXPECT_EQ(grid["colourCounts"], json({21, 21, 14, 0, 0, 0, 0, 0, 0}));
  // Row 9 is the last of ten, so the value is nine row spacings below zero, about -6.0155. The
  // parser holds the number as a double; reading it back as float is what allows an exact
  // comparison.
  EXPECT_EQ(grid["lowest"].get<float>(), -9.0f * 0.6683902f);
  const std::vector<std::string> keys = {"cmd", "rows", "bubbles", "colourCounts", "lowest"};
  // Parsed json sorts its keys by name, so the order can be checked only in the raw text. The
  // position found may not move backwards from one key to the next.
  std::size_t at = 0;
  for (const std::string& key : keys) {
    const std::size_t found = run.lines[1].find("\"" + key + "\":");
    ASSERT_NE(found, std::string::npos) << key;
    EXPECT_GE(found, at) << key << " out of order";
    at = found;
  }
}

TEST_F(LabTest, LayoutTextKeepsItsSpacesAndEachLoadStartsFresh) {
  // One space separates the section number from the layout; whatever follows, including a second
  // space and the one at the end of the line, belongs to the layout. The seven commands give
  // reports 0 to 6, with the second layout at index 4.
  const LabRun run = Run("level 0\nlayout 1 5\ngrid\ntext\nlayout 0  m1 t 2c3 \ntext\ngrid\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 7u);
  const json one = Parse(run.lines[2]);
  EXPECT_EQ(one["rows"], json({"c0 .. .. .. .. .. .. .. .. .. .."})) << "digit 5 is RED in section 1";
  EXPECT_EQ(one["bubbles"], 1) << "a fresh grid, not level 1's plus one";
  EXPECT_EQ(Parse(run.lines[3]), json({{"cmd", "text"}, {"layout", "5"}}));
  EXPECT_EQ(Parse(run.lines[5])["layout"], " m1 t 2c3 ");
  // The 2 after the stone still continues the run that m1 began, so it reads as m2; c3 is then a
  // coloured cell of its own.
  EXPECT_EQ(Parse(run.lines[6])["rows"], json({"m1 t- m2 c3 .. .. .. .. .. .. .."}));
}

TEST_F(LabTest, GenerateIsReproducibleAndReplacesTheEntry) {
  // Reports 1, 4, 6 and 8 answer the four text commands: after the first generate, after the same
  // seed again, after loading level 7 by number, and after seed 43.
  const LabRun run = Run("generate 7 42\ntext\nstats\ngenerate 7 42\ntext\nlevel 7\ntext\ngenerate 7 43\ntext\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 9u);
  const std::string text = Parse(run.lines[1])["layout"];
  // 59 rows of 22 characters make 1298, two characters for each of a row's eleven cells.
  EXPECT_EQ(text.size(), 59u * 22u);
  EXPECT_EQ(Parse(run.lines[4])["layout"], text) << "same seed, same layout";
  EXPECT_EQ(Parse(run.lines[6])["layout"], text) << "the entry now holds the generated layout";
  EXPECT_NE(Parse(run.lines[8])["layout"], text);
  const json stats = Parse(run.lines[2]);
  EXPECT_EQ(stats["rows"], 59);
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
  // The script text is unused here; the lab gets the path of a file that was never created.
  const LabRun run = Run("", (dir / "no-such-file.txt").string());
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find("no-such-file.txt"), std::string::npos);
}

TEST_F(LabTest, PictureDrawsEveryRowWithTheArt) {
  // The space in the name is deliberate: the picture command has to take the rest of its line as
  // the path, not just the first word.
  const fs::path png = dir / "level 42.png";
  const LabRun run = Run("level 41\npicture " + png.string() + "\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 2u);
  const json report = Parse(run.lines[1]);
  EXPECT_EQ(report["rows"], 21);
  ASSERT_TRUE(fs::exists(png));

  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 puts the bytes in the order red, green, blue, alpha on either byte order, which the
  // pixel lookup below relies on. The conversion makes a new surface, so the loaded one can be
  // freed at once.
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->w, report["width"].get<int>());
  EXPECT_EQ(picture->h, report["height"].get<int>());
  // 9.2 is the field's 8 units plus 0.6 on either side, so world x runs from -4.6 to 4.6 across
  // the picture.
  const float ppu = static_cast<float>(picture->w) / 9.2f;  // the field and a margin each side
  const auto pixel = [&](float x, float y) {
    // Shifts the world point to the picture's top left corner, at x -4.6 and y 0.6, then scales
    // it. At 100 pixels a unit, (-3.0, -0.2) lands near pixel (160, 80).
    const int px = static_cast<int>((x + 4.6f) * ppu);
    const int py = static_cast<int>((0.6f - y) * ppu);
    // Rows are stepped by pitch, which counts bytes and may exceed the width times four.
    const auto* p = static_cast<const std::uint8_t*>(picture->pixels) + py * picture->pitch + px * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto background = pixel(-4.0f, 0.0f);  // cell (0, 0) is empty in level 42
  const auto differs = [&](const std::array<int, 3>& c) {
    // Adds up the differences of the three channels; the threshold of 60 leaves room for slight
    // shading of the background.
    return std::abs(c[0] - background[0]) + std::abs(c[1] - background[1]) + std::abs(c[2] - background[2]) > 60;
  };
  // A magenta bubble at the top, a spike row, and the stone of the last row.
  // (Off the bubble's centre, where its mark is drawn.)
  const auto magenta = pixel(-3.0f, -0.2f);
  EXPECT_TRUE(differs(magenta));
  EXPECT_GT(magenta[0], magenta[1] + 40) << "magenta has more red than green";
  EXPECT_GT(magenta[2], magenta[1] + 40) << "and more blue than green";
  // Column 0 is centred at x -4.0 and column 10 at 4.0, so columns are 0.8 apart and -2.4 is
  // column 2. The height is that of row 2.
  EXPECT_TRUE(differs(pixel(-2.4f, -2.0f * 0.6683902f)));
  EXPECT_TRUE(differs(pixel(0.0f, -20.0f * 0.6683902f)));
  EXPECT_FALSE(differs(pixel(4.0f, -20.0f * 0.6683902f))) << "column 10 of the last row is empty";
  SDL_FreeSurface(picture);
}

// The profile of every level: rows, bubbles of each kind and colours.
struct Profile {
  int rows;
  // The table fills these by position, so their order must not change: {11, 73, 0, 7, 0, 0, MOBY}
  // means 11 rows, 73 coloured bubbles and 7 stones.
  int coloured, mystery, stone, glass, spikes;
  // Compared as a json array, so the names must stand in the same order as in the lab's report,
  // not merely be the same set.
  std::vector<std::string> colours;
};

// Fifty entries, indexed by the number given to the level command; entry 0 is the level that
// players' numbering calls 1. Entries 42 and 49 are equal because those two levels hold the same
// layout.
std::vector<Profile> DesignedProfiles() {
  const std::vector<std::string> RMO = {"RED", "MAGENTA", "ORANGE"};
  const std::vector<std::string> RMOB = {"RED", "MAGENTA", "ORANGE", "BROWN"};
  const std::vector<std::string> RMOBT = {"RED", "MAGENTA", "ORANGE", "BROWN", "TURQUOISE"};
  const std::vector<std::string> RMOBTY = {"RED", "MAGENTA", "ORANGE", "BROWN", "TURQUOISE", "YELLOW"};
  const std::vector<std::string> MOBY = {"MAGENTA", "ORANGE", "BROWN", "YELLOW"};
  const std::vector<std::string> MBY = {"MAGENTA", "BROWN", "YELLOW"};
  const std::vector<std::string> MOY = {"MAGENTA", "ORANGE", "YELLOW"};
  const std::vector<std::string> MOBTY = {"MAGENTA", "ORANGE", "BROWN", "TURQUOISE", "YELLOW"};
  const std::vector<std::string> RMOTG = {"RED", "MAGENTA", "ORANGE", "TURQUOISE", "GREEN"};
  const std::vector<std::string> RMTG = {"RED", "MAGENTA", "TURQUOISE", "GREEN"};
  return {
      {10, 56, 0, 0, 0, 0, RMO},      {9, 69, 0, 0, 0, 0, RMO},       {11, 63, 0, 0, 0, 0, RMO},
      {9, 67, 0, 0, 0, 0, RMO},       {10, 70, 0, 0, 0, 0, RMOB},     {13, 87, 0, 0, 0, 0, RMOB},
      {13, 90, 0, 0, 0, 0, RMOB},     {9, 76, 0, 0, 0, 0, RMOB},      {9, 71, 0, 0, 0, 0, RMOB},
      {9, 85, 0, 0, 0, 0, RMOB},      {11, 73, 0, 7, 0, 0, MOBY},     {11, 67, 0, 11, 0, 0, MBY},
      {14, 108, 0, 5, 0, 0, MOBY},    {14, 94, 0, 18, 0, 0, MOBY},    {17, 119, 0, 12, 0, 0, MOY},
      {16, 97, 0, 17, 0, 0, MOBY},    {20, 113, 0, 25, 0, 0, MOBTY},  {20, 132, 0, 26, 0, 0, MOBY},
      {46, 188, 0, 53, 0, 0, MOBY},   {55, 449, 0, 19, 0, 0, MOBY},   {15, 107, 0, 0, 20, 0, RMOTG},
      {15, 94, 0, 0, 22, 0, RMOTG},   {15, 102, 0, 0, 20, 0, RMTG},   {15, 111, 0, 0, 16, 0, RMTG},
      {15, 86, 0, 15, 15, 0, RMTG},   {15, 76, 0, 10, 35, 0, RMTG},   {15, 96, 0, 12, 20, 0, RMTG},
      {15, 92, 0, 14, 20, 0, RMTG},   {15, 106, 0, 4, 13, 0, RMTG},   {15, 111, 0, 8, 8, 0, RMTG},
      {18, 119, 19, 0, 0, 0, RMO},    {18, 116, 16, 7, 0, 0, RMOB},   {18, 129, 13, 4, 0, 0, RMOBT},
      {18, 110, 9, 30, 0, 0, RMOB},   {18, 156, 15, 0, 0, 0, RMOBT},  {18, 126, 27, 0, 0, 0, RMOB},
      {18, 135, 6, 6, 6, 0, RMOB},    {30, 149, 11, 40, 52, 0, RMOB}, {18, 61, 11, 15, 44, 0, RMOB},
      {18, 144, 0, 0, 0, 0, RMOB},    {27, 114, 0, 0, 0, 12, RMOB},   {21, 105, 16, 5, 27, 20, RMOB},
      {20, 100, 8, 9, 14, 6, RMOBTY}, {29, 238, 0, 0, 0, 9, RMOB},    {61, 481, 0, 0, 0, 29, RMOB},
      {21, 121, 8, 13, 17, 8, RMOB},  {21, 120, 0, 7, 7, 23, RMOB},   {16, 128, 0, 0, 0, 0, RMOB},
      {41, 134, 20, 15, 30, 5, RMOB}, {20, 100, 8, 9, 14, 6, RMOBTY},
  };
}

TEST_F(LabTest, EveryBuiltInLevelHasItsProfile) {
  std::string commands;
  // Two commands a level put the stats of level n at report 2n + 1; level 99 ends at index 199.
  for (int n = 0; n < 100; ++n) commands += "level " + std::to_string(n) + "\nstats\n";
  const LabRun run = Run(commands);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.lines.size(), 200u);
  const std::vector<Profile> designed = DesignedProfiles();
  for (int n = 0; n < 100; ++n) {
    const json stats = Parse(run.lines[static_cast<std::size_t>(2 * n + 1)]);
    ASSERT_EQ(stats["cmd"], "stats");
    // On a const json, operator[] needs the key to exist, so the report has to list the kinds with
    // a count of 0 as well.
    const json& types = stats["types"];
    if (n < 50) {
      const Profile& p = designed[static_cast<std::size_t>(n)];
      EXPECT_EQ(stats["rows"], p.rows) << "level " << n + 1;
      EXPECT_EQ(types["COLOURED"], p.coloured) << "level " << n + 1;
      EXPECT_EQ(types["MYSTERY"], p.mystery) << "level " << n + 1;
      EXPECT_EQ(types["STONE"], p.stone) << "level " << n + 1;
      EXPECT_EQ(types["GLASS"], p.glass) << "level " << n + 1;
      EXPECT_EQ(types["SPIKES"], p.spikes) << "level " << n + 1;
      EXPECT_EQ(stats["colours"], json(p.colours)) << "level " << n + 1;
      // The total must equal the sum of the five kinds, so a bubble of some other kind could not
      // slip in unnoticed.
      EXPECT_EQ(stats["bubbles"], p.coloured + p.mystery + p.stone + p.glass + p.spikes) << "level " << n + 1;
    } else {
      // Integer division gives a step of three rows for each block of ten levels: 24 for 50 to 59,
      // 27 for 60 to 69, up to 36 for 90 to 99.
      EXPECT_EQ(stats["rows"], 24 + 3 * ((n - 50) / 10)) << "level " << n + 1;
      EXPECT_EQ(stats["bubbles"], 0) << "level " << n + 1;
      EXPECT_TRUE(stats["colours"].empty()) << "level " << n + 1;
    }
    for (const char* never : {"SWAP", "EVIL", "ELECTRIC"}) EXPECT_EQ(types[never], 0) << "level " << n + 1;
  }
}

// Bytes that are not UTF-8, wherever a report has to echo them, come out as U+FFFD; the lab
// goes on and ends with its usual status.
TEST_F(LabTest, BytesThatAreNotUtf8AreReplacedInTheReports) {
  struct Case {
    const char* name;
    std::string commands;
    int status;
    // A zero-based index into the two reports that each case produces.
    std::size_t line;  // the report that echoes the bytes
    const char* key;
    std::string echoed;
  };
  // Kept as a separate string because a hex escape swallows the hex digits after it: written in
  // one literal, "\xff1" would be a single escape.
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
    // The parser rejects invalid UTF-8, so a line that parses proves that the raw byte did not
    // reach the report.
    for (const std::string& line : run.lines) EXPECT_NO_THROW((void)Parse(line)) << c.name << ": " << line;
    EXPECT_NE(Parse(run.lines[c.line])[c.key].get<std::string>().find(c.echoed), std::string::npos)
        << c.name << ": " << run.lines[c.line];
  }
  // Only the echoed text is altered. The file system takes the raw byte in a name, and the picture
  // must be found under exactly that name.
  EXPECT_TRUE(fs::is_regular_file(dir / (bad + ".png"))) << "the file keeps the name it was given";
}

TEST_F(LabTest, APictureThatCannotBeWrittenWholeIsAnErrorLine) {
  test_support::CFullDisk disk("lab");
  // Two different failures: /dev/full opens but refuses the data with "no space left", while a
  // missing folder already fails at opening.
  std::vector<fs::path> targets = {"/dev/full", dir / "no-such-folder" / "a.png"};
  if (disk.Mounted()) {
    targets.push_back(disk.Folder() / "grid.png");
  } else {
    std::cout << "not tried on a full disk: " << disk.Why() << "\n";
  }
  for (const fs::path& target : targets) {
    const LabRun run = Run("level 0\npicture " + target.string() + "\ntext\n");
    EXPECT_EQ(run.status, 1) << target;
    ASSERT_EQ(run.lines.size(), 3u) << target << ": " << run.errors;
    const json error = Parse(run.lines[1]);
    EXPECT_EQ(error["line"], 2) << target;
    EXPECT_NE(error["error"].get<std::string>().find("cannot write picture"), std::string::npos) << error;
    EXPECT_EQ(Parse(run.lines[2])["cmd"], "text") << "the lab goes on";
  }
  // A writer that replaces its target by deleting or renaming would turn the device into an
  // ordinary file; it has to be a device still.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  if (disk.Mounted()) {
    EXPECT_TRUE(disk.Leftovers().empty()) << "no half-written picture or temporary";
  }
}

TEST_F(LabTest, AFolderAsTheCommandFileIsStatusTwo) {
  // On Linux a folder can often be opened for reading and fails only at the first read, so this
  // case differs from that of a missing file.
  const LabRun run = Run("", dir.string());
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_NE(run.errors.find("folder"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace gridtest
