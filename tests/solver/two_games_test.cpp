// Two games on one settings store, run as the built program at the same time: each keeps what
// it saved, and a win is kept with its unlock of the next level.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string Quoted(const fs::path& sPath) { return "'" + sPath.string() + "'"; }

TEST(TwoGames, OnOneStoreBothKeepTheirProgress) {
  const fs::path dir = fs::temp_directory_path() / ("hexpop-two-games-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path bin(HEXPOP_BINARY_DIR);

  // A line that wins level 1 on seed 1.
  std::ofstream(dir / "lab.txt") << "solve 1 1 30\n";
  ASSERT_EQ(
      std::system(
          (Quoted(bin / "hexpop-lab") + " " + Quoted(dir / "lab.txt") + " > " + Quoted(dir / "solved.txt")).c_str()),
      0);
  std::ifstream sSolved(dir / "solved.txt");
  const json sSolve = json::parse(sSolved);
  ASSERT_TRUE(sSolve["won"].get<bool>());
  {
    // The winner stays on the win dialog (Replay and Next untouched), as when its window closes there.
    std::ofstream sWin(dir / "win.script");
    for (const json& sLine : sSolve["script"]) sWin << sLine.get<std::string>() << "\n";
    sWin << "until dialog MessageWon 60\nwait 3\n";
    // The other starts from the consent screen; its music start saves the next track.
    std::ofstream(dir / "start.script") << "until scene Game 30\nwait 3\n";
  }

  const fs::path store = dir / "settings.json";
  const std::string szGame = Quoted(bin / "hexpop") + " --headless --language en --settings " + Quoted(store);
  // Started together, so that each opens the store while the other runs.
  const std::string szBoth = szGame + " --scene Game --seed 1 --script " + Quoted(dir / "win.script") + " --report " +
                             Quoted(dir / "win.jsonl") + " & a=$!; " + szGame + " --script " +
                             Quoted(dir / "start.script") + " --report " + Quoted(dir / "start.jsonl") +
                             " & b=$!; wait $a; ra=$?; wait $b; rb=$?; exit $((ra | rb))";
  EXPECT_EQ(std::system(("sh -c " + json(szBoth).dump()).c_str()), 0);

  std::ifstream sStore(store);
  const json sOnDisk = json::parse(sStore, nullptr, false);
  ASSERT_TRUE(sOnDisk.is_object());
  EXPECT_EQ(sOnDisk.value("HighestLevel", -1), 1) << "the win unlocked level 2: " << sOnDisk.dump();
  EXPECT_GE(sOnDisk.value("Stars_0", -1), 0) << sOnDisk.dump();
  EXPECT_GT(sOnDisk.value("HiScore_0", -1), 0) << sOnDisk.dump();
  EXPECT_EQ(sOnDisk.value("Music Track", -1), 1) << "the other game's save: " << sOnDisk.dump();
  fs::remove_all(dir);
}

}  // namespace
