// Scripts and the program's options: parsing, reproducible reports, whole runs.
#include "play_fixture.h"

#include "app/script/run_options.h"
#include "engine/services/adverts.h"
#include "full_disk.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/shooter.h"
#include "game/play/dialogs.h"
#include "game/play/messages.h"

#include <iostream>

namespace play_test {
namespace {

// One script holds every command form. The text has 18 lines, but the leading comment and the
// blank line yield no command, so 16 are left. The checks below go by index, so a command inserted
// in the middle of the text shifts every later one.
TEST(ScriptParse, ReadsEveryCommand) {
  App::CScript script;
  std::string szError;
  ASSERT_TRUE(
      App::CScript::Parse("# a comment\n\nwait 1.5\nuntil ready\nuntil won 12\nuntil scene Map\n"
                          "until dialog MessageWon 3\nshoot -20 0.75\npress 1 -2\ndrag 1.5 -2.5\nrelease\n"
                          "tap Level 3\nkey back\nkey f12\nscreenshot /tmp/a b.png\nreport\nkey delete\nkey ctrl+z\r\n",
                          script, szError))
      << szError;
  const std::vector<App::SCommand>& c = script.Commands;
  // This is an ASSERT because the lines below index up to c[15]; a shorter result must stop here
  // instead of reading past the end.
  ASSERT_EQ(c.size(), 16u);
  EXPECT_EQ(c[0].kind, App::SCommand::WAIT);
  EXPECT_FLOAT_EQ(c[0].fA, 1.5f);
  EXPECT_EQ(c[0].nLine, 3);
  EXPECT_EQ(c[1].cond, App::SCommand::READY);
  // An `until` keeps its timeout in fA, the field where a wait keeps its seconds. With no number
  // given it becomes DEFAULT_TIMEOUT; `until won 12` gives 12.
  EXPECT_FLOAT_EQ(c[1].fA, App::CScript::DEFAULT_TIMEOUT);
  EXPECT_EQ(c[2].cond, App::SCommand::WON);
  EXPECT_FLOAT_EQ(c[2].fA, 12.0f);
  EXPECT_EQ(c[3].cond, App::SCommand::SCENE);
  EXPECT_EQ(c[3].szArg, "Map");
  EXPECT_EQ(c[4].cond, App::SCommand::DIALOG);
  EXPECT_FLOAT_EQ(c[4].fA, 3.0f);
  EXPECT_EQ(c[5].kind, App::SCommand::SHOOT);
  EXPECT_FLOAT_EQ(c[5].fA, -20.0f);
  EXPECT_FLOAT_EQ(c[5].fB, 0.75f);
  EXPECT_EQ(c[8].kind, App::SCommand::RELEASE);
  // A name is the rest of the line, spaces kept.
  EXPECT_EQ(c[9].szArg, "Level 3");
  EXPECT_EQ(c[11].szArg, "f12");
  EXPECT_EQ(c[12].szArg, "/tmp/a b.png");
  EXPECT_EQ(c[13].kind, App::SCommand::REPORT);
  EXPECT_EQ(c[14].szArg, "delete");
  // The last line ends in \r\n, so this also checks that the carriage return does not become part
  // of the name.
  EXPECT_EQ(c[15].szArg, "ctrl+z");
}

TEST(ScriptParse, NamesTheBadLine) {
  const struct {
    const char* szText;
    const char* szError;
  } rCases[] = {
      {"wait\n", "line 1: expected wait SECONDS"},
      {"wait -1\n", "line 1: expected wait SECONDS"},
      {"report\nuntil sunrise\n", "line 2: unknown condition \"sunrise\""},
      {"until scene\n", "line 1: expected a name after scene"},
      {"until ready soon\n", "line 1: expected a timeout in seconds"},
      {"shoot 10\n", "line 1: expected shoot ANGLE TENSION"},
      {"shoot 10 -1\n", "line 1: the tension cannot be negative"},
      {"tap\n", "line 1: expected tap NAME"},
      {"key escape\n", "line 1: expected key back|f12"},
      {"key ctrl+q\n", "line 1: expected key back|f12"},
      {"key ctrl+\n", "line 1: expected key back|f12"},
      {"\n# fine\njump 3\n", "line 3: unknown command \"jump\""},
  };
  for (const auto& c : rCases) {
    App::CScript script;
    std::string szError;
    EXPECT_FALSE(App::CScript::Parse(c.szText, script, szError)) << c.szText;
    // Only the start of the message is compared, cut to the length of the expected text, so an
    // entry may stop early where the real message goes on. A message shorter than expected still
    // fails.
    EXPECT_EQ(szError.substr(0, std::string(c.szError).size()), c.szError) << szError;
  }
}

// Options are accepted both as two arguments (`--seed 42`) and joined with an equals sign
// (`--scene=Game`). Headless and screen size land in the nested engine options, the rest beside
// them.
TEST(RunOptions, ReadsOursAndHandsTheRestOn) {
  const char* rArgs[] = {"hexpop",   "--headless", "--seed",   "42",      "--scene=Game",  "--screen", "768x1024",
                         "--script", "s.txt",      "--report", "r.jsonl", "--max-seconds", "5"};
  // The count is written by hand: program name included, the array has 13 entries. It must change
  // along with the array.
  const App::SParsedRunOptions s = App::ParseRunOptions(13, rArgs);
  ASSERT_TRUE(s.Ok()) << s.szError;
  EXPECT_TRUE(s.sOptions.engine.headless);
  EXPECT_EQ(s.sOptions.engine.screen, (engine::PixelSize{768, 1024}));
  EXPECT_EQ(s.sOptions.nSeed, 42u);
  EXPECT_EQ(s.sOptions.szScene, "Game");
  EXPECT_EQ(s.sOptions.szScript, "s.txt");
  EXPECT_EQ(s.sOptions.szReport, "r.jsonl");
  EXPECT_DOUBLE_EQ(s.sOptions.MaxSeconds(), 5.0);

  const char* rDefaults[] = {"hexpop", "--headless"};
  const App::SParsedRunOptions d = App::ParseRunOptions(2, rDefaults);
  EXPECT_EQ(d.sOptions.szScene, "GDPR");
  // The seed is optional, so a run without --seed can be told apart from one that asked for a
  // particular number.
  EXPECT_FALSE(d.sOptions.nSeed.has_value());
  EXPECT_DOUBLE_EQ(d.sOptions.MaxSeconds(), App::HEADLESS_MAX_SECONDS);
  const char* rWindow[] = {"hexpop"};
  // The default limit depends on the mode: HEADLESS_MAX_SECONDS with --headless, a negative number
  // without it.
  EXPECT_LT(App::ParseRunOptions(1, rWindow).sOptions.MaxSeconds(), 0.0);

  // Four ways to be refused: a negative seed, an option whose value is missing, an empty value
  // after the equals sign, and an unknown option.
  for (const std::vector<const char*>& rBad : std::vector<std::vector<const char*>>{
           {"hexpop", "--seed", "-3"}, {"hexpop", "--seed"}, {"hexpop", "--scene="}, {"hexpop", "--frobnicate"}}) {
    EXPECT_FALSE(App::ParseRunOptions(static_cast<int>(rBad.size()), rBad.data()).Ok()) << rBad.back();
  }
}

// Each run gets a new platform, so nothing carries over from the first to the second. The second
// `report` comes 0.3 s after a shot instead of after `until ready`, so a moment in the middle of
// play is compared as well.
TEST_F(PlayTest, SameSeedAndScriptGiveTheSameReport) {
  const std::string szScript =
      "until ready\nshoot -25 0.8\nuntil ready\nreport\nshoot 30 0.6\nwait 0.3\nreport\nuntil ready\n"
      "shoot 5 0.7\nuntil ready\nreport\n";
  std::vector<std::vector<nlohmann::json>> rRuns;
  for (int nRun = 0; nRun < 2; ++nRun) {
    MakePlatform({540, 960});
    StartLevel(0);
    ASSERT_EQ(Play(szScript), "script");
    rRuns.push_back(lines);
  }
  // Three `report` commands and the closing line make four.
  ASSERT_EQ(rRuns[0].size(), 4u);
  for (std::size_t n = 0; n < rRuns[0].size(); ++n) EXPECT_EQ(rRuns[0][n], rRuns[1][n]) << "line " << n;
  // The shots did something: three fewer shooters and the shots in the grid.
  EXPECT_EQ(rRuns[0].back()["shooterTotal"], 22);
  // The closing line carries the game's state as well as `end` and `reason`, which is why the
  // shooter count can be read from it.
  EXPECT_TRUE(rRuns[0].back()["end"].get<bool>());
  EXPECT_EQ(rRuns[0].back()["reason"], "script");
}

// The colour loaded in the crossbow and the one the squirrel holds, as colour numbers, or null
// when there is none.
TEST_F(PlayTest, ReportsTheLoadedAndTheNextColour) {
  StartLevel(0);
  // Taken straight after the start, before any `until ready`, while neither the crossbow nor the
  // squirrel has a shooter to report.
  nlohmann::ordered_json sLine = App::CReport::Snapshot(Engine());
  EXPECT_TRUE(sLine.at("shooterColour").is_null()) << sLine.dump();
  EXPECT_TRUE(sLine.at("nextColour").is_null()) << sLine.dump();

  ASSERT_EQ(Play("until ready\n"), "script");
  const Game::CGrid* rGrid = Grid();
  // The colours are kept as numbers because the shot below takes this shooter out of the crossbow.
  const std::int32_t nLoaded = rGrid->Crossbow->Shooter()->Colour();
  const std::int32_t nNext = rGrid->Squirrel->HeldShooter()->Colour();
  sLine = App::CReport::Snapshot(Engine());
  EXPECT_EQ(sLine.at("shooterColour"), nLoaded);
  EXPECT_EQ(sLine.at("nextColour"), nNext);

  // Fired: the crossbow is empty until the squirrel tosses the next one in.
  ASSERT_EQ(Play("shoot 0 0.8\n"), "script");
  // Play returns once the shot is off and before the reload, so this snapshot catches the crossbow
  // empty while the squirrel still holds the same shooter.
  sLine = App::CReport::Snapshot(Engine());
  EXPECT_TRUE(sLine.at("shooterColour").is_null()) << sLine.dump();
  EXPECT_EQ(sLine.at("nextColour"), nNext);
  ASSERT_EQ(Play("until ready\n"), "script");
  EXPECT_EQ(App::CReport::Snapshot(Engine()).at("shooterColour"), rGrid->Crossbow->Shooter()->Colour());
}

// `until ready` holds only when a shot can really be fired: nothing covers the play field.
enum class COVER { INTERSTITIAL, PAUSE, VOLUME };

struct SCoverCase {
  const char* szName;
  COVER cover;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter; without it a struct is shown as raw bytes.
void PrintTo(const SCoverCase& c, std::ostream* rOut) { *rOut << c.szName; }

class ReadyTest : public PlayTest, public ::testing::WithParamInterface<SCoverCase> {};

// Readiness is reached first, then taken away by one cover and given back by removing it. Without
// the first `until ready`, a timeout could come from the level still starting instead of from the
// cover.
TEST_P(ReadyTest, WaitsUntilNothingIsInTheWay) {
  MakePlatform({540, 960}, /*bStandInAdverts=*/true);
  StartLevel(2);
  ASSERT_EQ(Play("until ready 20\n"), "script");
  Game::CGrid* rGrid = Grid();
  engine::LocalAdverts& rAdverts = *platform->GetAdverts();
  // Declared outside the switch so that the advert outlives its case and still exists while the
  // script below waits.
  std::unique_ptr<engine::AdInterstitial> rInterstitial;
  switch (GetParam().cover) {
    case COVER::INTERSTITIAL:
      rInterstitial = rAdverts.CreateInterstitial("test");
      rInterstitial->Load(rAdverts.BuildRequest());
      // Loading finishes only as the adverts' time moves on, so it is advanced by hand before the
      // advert can be shown.
      rAdverts.Advance(1.0f);
      ASSERT_TRUE(rInterstitial->IsLoaded());
      rInterstitial->Show();
      ASSERT_TRUE(rAdverts.InterstitialShowing());
      break;
    case COVER::PAUSE: rGrid->MessagePaused->Show(); break;
    case COVER::VOLUME: rGrid->MessageVolume->Show(); break;
  }
  EXPECT_EQ(Play("until ready 0.5\n"), "failed: line 1: until ready 0.5 timed out after 0.5 s");

  switch (GetParam().cover) {
    case COVER::INTERSTITIAL: rAdverts.CloseInterstitial(); break;
    case COVER::PAUSE: rGrid->MessagePaused->OnButtonResumeClicked(); break;
    case COVER::VOLUME: rGrid->MessageVolume->OnButtonCrossClicked(); break;
  }
  // Once it is gone, a shot fired at once lands.
  ASSERT_EQ(Play("until ready 5\nshoot 0 0.8\n"), "script");
  // Exactly one shooter is used up: a shot swallowed by a leftover cover would leave the full
  // count.
  EXPECT_EQ(rGrid->ShooterTotal(), Game::CLevels::LevelShooters(2) - 1);
}

INSTANTIATE_TEST_SUITE_P(Covers, ReadyTest,
                         ::testing::Values(SCoverCase{"Interstitial", COVER::INTERSTITIAL},
                                           SCoverCase{"PauseDialog", COVER::PAUSE},
                                           SCoverCase{"VolumeDialog", COVER::VOLUME}),
                         [](const ::testing::TestParamInfo<SCoverCase>& sInfo) {
                           // GoogleTest builds the test's name from this, so each szName must be
                           // unique and hold only letters, digits or underscores.
                           return std::string(sInfo.param.szName);
                         });

// A help waits for a tap: the run reads it, works its button, each time it opens, and plays
// on.
TEST_F(PlayTest, ReadyTapsAnOpenHelpAway) {
  MakePlatform({540, 960}, /*bStandInAdverts=*/true);
  StartLevel(2);
  ASSERT_EQ(Play("until ready 20\n"), "script");
  Game::CGrid* rGrid = Grid();
  Game::CMessageHelp& rHelp = *rGrid->MessageHelp[0];
  for (int nTime = 0; nTime < 2; ++nTime) {
    rHelp.Show();
    // The script contains no tap of its own: `until ready` itself closes the help. The pause and
    // volume dialogs of ReadyTest are different, as there the same command waits until it times
    // out.
    ASSERT_EQ(Play("until ready 5\n"), "script");
    EXPECT_FALSE(rHelp.Object().ActiveSelf());
  }
  ASSERT_EQ(Play("until ready 5\nshoot 0 0.8\n"), "script");
  EXPECT_EQ(rGrid->ShooterTotal(), Game::CLevels::LevelShooters(2) - 1);
}

// The whole program in this process, as the binary runs it.
class GameRunTest : public ::testing::Test {
 protected:
  // Builds a path and creates nothing. The process id keeps test processes running side by side
  // apart, while the same name gives the same path again within one process. Each test removes
  // what it wrote.
  static std::string Temp(const std::string& szName) {
    return (std::filesystem::temp_directory_path() / ("hexpop_run_" + std::to_string(::getpid()) + "_" + szName))
        .string();
  }
  // Puts the program name in front, as argv[0]. The pointers borrow from the strings in rArgs, so
  // rArgs must not change between filling rArgv and the return of RunGame.
  static int Run(std::vector<std::string> rArgs) {
    rArgs.insert(rArgs.begin(), "hexpop");
    std::vector<const char*> rArgv;
    for (const std::string& s : rArgs) rArgv.push_back(s.c_str());
    return App::RunGame(static_cast<int>(rArgv.size()), rArgv.data());
  }
};

TEST_F(GameRunTest, ScriptedHeadlessRunReportsAndEnds) {
  const std::string szScript = Temp("script.txt");
  const std::string szReport = Temp("report.jsonl");
  const std::string szShot = Temp("shot.png");
  // The stream is a temporary, closed at the end of this statement, so the script is completely on
  // disk before Run reads it.
  std::ofstream(szScript) << "until ready\nreport\nshoot 0 0.8\nuntil ready\nscreenshot " << szShot << "\n";
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--seed", "3", "--script", szScript, "--report", szReport}), 0);
  const std::vector<nlohmann::json> rLines = ReadLines(szReport);
  ASSERT_EQ(rLines.size(), 2u);
  EXPECT_EQ(rLines[0]["scene"], "Game");
  EXPECT_EQ(rLines[0]["state"], "aiming");
  EXPECT_EQ(rLines[1]["reason"], "script");
  EXPECT_TRUE(std::filesystem::is_regular_file(szShot));

  // A condition that never comes fails the run, and says why in the last line.
  std::ofstream(szScript) << "until won 2\n";
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--script", szScript, "--report", szReport}), 1);
  const std::vector<nlohmann::json> rFailed = ReadLines(szReport);
  // The first run left two lines in the same file; finding one shows that a run replaces an old
  // report instead of adding to it.
  ASSERT_EQ(rFailed.size(), 1u);
  EXPECT_EQ(rFailed[0]["reason"], "failed: line 1: until won 2 timed out after 2 s");

  // Without a script the run ends at --max-seconds.
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--max-seconds", "1", "--report", szReport}), 0);
  const std::vector<nlohmann::json> rTimed = ReadLines(szReport);
  ASSERT_EQ(rTimed.size(), 1u);
  EXPECT_EQ(rTimed[0]["reason"], "max-seconds");
  EXPECT_NEAR(rTimed[0]["t"].get<double>(), 1.0, 0.02);
  for (const std::string& s : {szScript, szReport, szShot}) std::filesystem::remove(s);
}

// Status 2 stands for input that cannot be used: options, scene name, script or report path. It
// differs from 1, which a run gives when it starts and then fails.
TEST_F(GameRunTest, BadInputEndsWithStatusTwo) {
  const std::string szScript = Temp("bad.txt");
  std::ofstream(szScript) << "wait\n";
  EXPECT_EQ(Run({"--headless", "--bogus"}), 2);
  EXPECT_EQ(Run({"--headless", "--scene", "Nowhere"}), 2);
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--script", szScript}), 2);
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--script", Temp("missing.txt")}), 2);
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--report", "/nonexistent/dir/r.jsonl"}), 2);
  // A folder opens like a file but is none: neither a script nor a report can live there.
  const std::string szFolder = Temp("folder");
  std::filesystem::create_directories(szFolder);
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--script", szFolder}), 2);
  // The short limit keeps the test from running long if the folder were ever accepted as a report.
  EXPECT_EQ(Run({"--headless", "--scene", "Game", "--report", szFolder, "--max-seconds", "0.1"}), 2);
  EXPECT_TRUE(std::filesystem::is_directory(szFolder));
  // remove deletes a directory only when it is empty and throws otherwise, so a file left in the
  // folder would show up here.
  std::filesystem::remove(szFolder);
  std::filesystem::remove(szScript);
}

// Whatever bytes a script or an option holds, the report writes JSON and the run ends with
// its status and its end line; bytes that are not UTF-8 come out as U+FFFD.
TEST_F(GameRunTest, BytesThatAreNotUtf8NeverStopTheReport) {
  struct SCase {
    const char* szName;
    std::string szScript;
    std::vector<std::string> rArgs;
    int nStatus;
  };
  // The byte 0xFF occurs nowhere in valid UTF-8, so it cannot be taken for the start of a longer
  // character.
  const std::string szBad = "\xff";
  const std::string szReplaced = "\xEF\xBF\xBD";
  const std::string szScript = Temp("bytes.script");
  const std::string szReport = Temp("bytes.jsonl");
  // All three cases expect status 1, not 2: the odd bytes get past the parsers, and the failure
  // comes later, with a reason that quotes them.
  const SCase rCases[] = {
      {"a tap", "tap " + szBad + "\n", {"--scene", "Game"}, 1},
      {"an until", "until scene " + szBad + " 0.5\n", {"--scene", "Game"}, 1},
      // An art folder with a broken track: the start-up fails and names the track's path.
      {"an art folder", "wait 1\n", {"--assets", Temp(szBad + "art"), "--scene", "Startup"}, 1},
  };
  std::filesystem::create_directories(Temp(szBad + "art") + "/music");
  std::ofstream(Temp(szBad + "art") + "/music/be_happy.ogg") << "not a track";
  for (const SCase& sCase : rCases) {
    std::ofstream(szScript) << sCase.szScript;
    std::vector<std::string> rArgs = {"--headless", "--script", szScript, "--report", szReport};
    rArgs.insert(rArgs.end(), sCase.rArgs.begin(), sCase.rArgs.end());
    EXPECT_EQ(Run(rArgs), sCase.nStatus) << sCase.szName;
    const std::vector<nlohmann::json> rLines = ReadLines(szReport);
    // Stops before back() is called on an empty vector, should a run have written no line at all.
    ASSERT_FALSE(rLines.empty()) << sCase.szName;
    EXPECT_TRUE(rLines.back()["end"].get<bool>()) << sCase.szName;
    // The wording around the name differs from case to case, so the replacement character is
    // looked for anywhere in the reason.
    EXPECT_NE(rLines.back()["reason"].get<std::string>().find(szReplaced), std::string::npos)
        << sCase.szName << ": " << rLines.back();
  }
  std::filesystem::remove(szScript);
  std::filesystem::remove(szReport);
  std::filesystem::remove_all(Temp(szBad + "art"));
}

// A screenshot that could not be written whole is a failed run, and no broken picture stands
// under its name.
TEST_F(GameRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  test_support::CFullDisk sDisk("screenshot");
  // Two different failures: /dev/full is a Linux device that can be opened but refuses every write
  // as if the disk were full, while the second path lies in a folder that does not exist.
  std::vector<std::string> rTargets = {"/dev/full", Temp("no-such-folder/shot.png")};
  // The full disk is an extra. Where it cannot be mounted, the test says so and goes on with the
  // other two targets.
  if (sDisk.Mounted()) {
    rTargets.push_back((sDisk.Folder() / "shot.png").string());
  } else {
    std::cout << "not tried on a full disk: " << sDisk.Why() << "\n";
  }
  const std::string szScript = Temp("shot.script");
  const std::string szReport = Temp("shot.jsonl");
  for (const std::string& szTarget : rTargets) {
    // As the last picture of a run, and as a script command.
    EXPECT_EQ(Run({"--headless", "--scene", "Game", "--max-seconds", "0.2", "--screenshot", szTarget}), 1) << szTarget;
    // The screenshot is the script's second line, which is the number the reason must name.
    std::ofstream(szScript) << "wait 0.1\nscreenshot " << szTarget << "\nwait 0.1\n";
    EXPECT_EQ(Run({"--headless", "--scene", "Game", "--script", szScript, "--report", szReport}), 1) << szTarget;
    const std::vector<nlohmann::json> rLines = ReadLines(szReport);
    // The script has no `report`, so the one line is the closing one. In the check below, rfind
    // starting at position 0 can match only at the very beginning, so the result 0 means the
    // reason starts with that text; what the system adds after the colon is left open.
    ASSERT_EQ(rLines.size(), 1u) << szTarget;
    // The reason says why, as the system gave it.
    EXPECT_EQ(
        rLines[0]["reason"].get<std::string>().rfind("failed: line 2: cannot write screenshot " + szTarget + ": ", 0),
        0u)
        << rLines[0]["reason"];
  }
  // Still a device: the failed writes neither deleted it nor put an ordinary file in its place.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  if (sDisk.Mounted()) {
    EXPECT_TRUE(sDisk.Leftovers().empty()) << "no half-written picture or temporary";
  }
  std::filesystem::remove(szScript);
  std::filesystem::remove(szReport);
}

}  // namespace
}  // namespace play_test
