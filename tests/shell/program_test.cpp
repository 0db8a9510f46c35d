// The program as a whole: options and how a run ends.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/flow/scene_names.h"
#include "app/script/game_run.h"
#include "app/script/run_options.h"
#include "full_disk.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// Calls App::RunGame in-process with argument lists built by the tests, then checks the exit
// status, the exact text on stderr and the last JSON line of the report. RunProgram puts the
// program name in front, and its optional callback gets the engine::Scenes, so a test can register
// a scene of its own. A test that expects a message starts the stderr capture before the run and
// takes the text straight after it. The expected status is 0 for a run that ends normally, 2 for a
// script or an unread pipe turned down at the start, and 1 for the other failures.
int RunProgram(std::vector<std::string> rArgs, const std::function<void(engine::Scenes&)>& fnMore = {}) {
  rArgs.insert(rArgs.begin(), "hexpop");
  std::vector<const char*> rArgv;
  // These pointers borrow the strings in rArgs, so the insert above has to come first and rArgs
  // must stay unchanged until RunGame returns.
  for (const std::string& szArg : rArgs) rArgv.push_back(szArg.c_str());
  // No null pointer closes rArgv, so the count is the only mark of its end: two arguments and the
  // program name give 3.
  return App::RunGame(static_cast<int>(rArgv.size()), rArgv.data(), fnMore);
}

// Each line overwrites the one before, so the last one read is left to parse. A missing or empty
// file leaves szLast empty, and parse throws on that, which fails the test.
nlohmann::json LastLine(const std::filesystem::path& sFile) {
  std::ifstream sIn(sFile);
  std::string szLast;
  for (std::string szLine; std::getline(sIn, szLine);) szLast = szLine;
  return nlohmann::json::parse(szLast);
}

TEST_F(ShellTest, TheFirstSceneIsTheConsentScreenAndPicturesIsAFlag) {
  // The temporary vector lives until the end of the full statement, long enough for the parser to
  // read its single entry.
  const App::SParsedRunOptions sDefault = App::ParseRunOptions(1, std::vector<const char*>{"hexpop"}.data());
  ASSERT_TRUE(sDefault.Ok());
  EXPECT_EQ(sDefault.sOptions.szScene, "GDPR");
  EXPECT_FALSE(sDefault.sOptions.bPictures);
  const std::vector<const char*> rArgs = {"hexpop", "--pictures", "--headless"};
  const App::SParsedRunOptions sPictures = App::ParseRunOptions(3, rArgs.data());
  ASSERT_TRUE(sPictures.Ok()) << sPictures.szError;
  EXPECT_TRUE(sPictures.sOptions.bPictures);
  EXPECT_TRUE(sPictures.sOptions.engine.headless);
  EXPECT_NE(App::RunOptionsHelp("hexpop").find("--pictures"), std::string::npos);
}

TEST_F(ShellTest, AHeadlessRunGoesFromTheConsentScreenIntoPlay) {
  const std::filesystem::path sScript = Folder() / "flow.script";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // script before the run opens it.
  std::ofstream(sScript) << "until scene Game 10\nwait 0.5\nreport\n";
  const std::filesystem::path sReport = Folder() / "report.jsonl";
  ASSERT_EQ(RunProgram({"--headless", "--settings", SettingsFile().string(), "--language", "en", "--script",
                        sScript.string(), "--report", sReport.string()}),
            0);
  const nlohmann::json sLine = LastLine(sReport);
  EXPECT_EQ(sLine["scene"], "Game");
  // The closing line names what ended the run, and here that is the script running out.
  EXPECT_EQ(sLine["reason"], "script");
  EXPECT_EQ(sLine["musicTrack"], 1);
}

TEST_F(ShellTest, AStartThatFindsSomethingMissingEndsWithAFailure) {
  const std::filesystem::path sReport = Folder() / "report.jsonl";
  // The five second limit is only a backstop: a run that ignored the failure would end for another
  // reason and with another status.
  const int nStatus =
      RunProgram({"--headless", "--scene", "Broken", "--report", sReport.string(), "--max-seconds", "5"},
                 [](engine::Scenes& rScenes) {
                   // The failure is raised while the scene is being built, so the run has to
                   // notice it without any help from a running scene.
                   rScenes.Register("Broken", [](engine::Scene&) { App::FailApplication("music not found: x"); });
                 });
  EXPECT_EQ(nStatus, 1);
  EXPECT_EQ(LastLine(sReport)["reason"], "failed: music not found: x");
  // The failure is held outside the run, so it is cleared for later tests in the same process. The
  // checks above are EXPECTs, so a failed one still reaches this line.
  App::ClearApplicationFailure();
}

// A settings path that cannot hold a store is never replaced: the run does not start.
TEST_F(ShellTest, ASettingsPathThatIsNotAFileStopsTheRunWithOneLine) {
  // A folder at the settings path makes it exist without being a regular file.
  std::filesystem::create_directories(SettingsFile());
  ::testing::internal::CaptureStderr();
  const int nStatus = RunProgram({"--headless", "--settings", SettingsFile().string(), "--max-seconds", "1"});
  const std::string szSaid = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(nStatus, 1);
  EXPECT_EQ(szSaid, "hexpop: settings store " + SettingsFile().string() + " is not a regular file\n");
  // The folder must still be there and still be empty: neither replaced nor written into.
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
  EXPECT_TRUE(std::filesystem::is_empty(SettingsFile()));
}

// A script that is no file or never ends stops the run before it starts, with one line: a pipe
// with no writer or /dev/zero would hold the game forever.
TEST_F(ShellTest, AScriptThatIsNoRegularFileStopsTheRunWithOneLine) {
  namespace fs = std::filesystem;
  // Each row makes one kind of unsuitable path and gives the reason expected for it. The link row
  // expects the device message, so the check must look at the link's target. The last row writes 5
  // MiB against a limit of 4 MiB.
  const struct {
    const char* szName;
    void (*fnMake)(const fs::path&);
    const char* szWhy;
  } rCases[] = {
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "it is not a regular file (a device, a pipe or a socket)"},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "it is not a regular file (a device, a pipe or a socket)"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder"},
      {"huge", [](const fs::path& p) { std::ofstream(p) << std::string(5 * 1024 * 1024, '#'); },
       "it is larger than 4 MiB"},
  };
  int n = 0;
  for (const auto& c : rCases) {
    SCOPED_TRACE(c.szName);
    // A new name for each row, script-0 to script-3, because mkfifo and the link call fail on a
    // path that already exists.
    const fs::path sScript = Folder() / ("script-" + std::to_string(n++));
    c.fnMake(sScript);
    ::testing::internal::CaptureStderr();
    const int nStatus = RunProgram({"--headless", "--script", sScript.string(), "--max-seconds", "1"});
    const std::string szSaid = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(nStatus, 2);
    EXPECT_EQ(szSaid, "hexpop: cannot read script " + sScript.string() + ": " + c.szWhy + "\n");
  }
}

// What a run was asked to leave behind and could not is a failed run with the one line that
// says so, never a report cut short behind a status of success.
TEST_F(ShellTest, AReportOrPictureThatCannotBeWrittenFailsTheRunWithOneLine) {
  std::ofstream(Folder() / "play.script") << "wait 0.2\nreport\nreport\n";
  const std::string szScript = (Folder() / "play.script").string();
  // On Linux /dev/full can be opened, but writes to it fail for lack of space, so the error
  // appears only once output is written. The script row asks for two reports and still expects a
  // single message.
  const struct {
    const char* szName;
    std::vector<std::string> rArgs;
    std::string szSaid;
  } rCases[] = {
      {"report", {"--report", "/dev/full"}, "hexpop: cannot write report /dev/full: No space left on device\n"},
      {"report of a script",
       {"--script", szScript, "--report", "/dev/full"},
       "hexpop: cannot write report /dev/full: No space left on device\n"},
      {"screenshot",
       {"--screenshot", "/dev/full"},
       "hexpop: cannot write screenshot /dev/full: No space left on device\n"},
  };
  for (const auto& c : rCases) {
    SCOPED_TRACE(c.szName);
    std::vector<std::string> rArgs = {"--headless", "--max-seconds", "0.5"};
    rArgs.insert(rArgs.end(), c.rArgs.begin(), c.rArgs.end());
    ::testing::internal::CaptureStderr();
    const int nStatus = RunProgram(rArgs);
    const std::string szSaid = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(nStatus, 1);
    EXPECT_EQ(szSaid, c.szSaid);
  }
}

// A report into a pipe is written when someone reads it (a report watched as it is written);
// with nobody at the other end the run does not wait for one but stops with one line.
TEST_F(ShellTest, AReportIntoAPipeNeedsAReader) {
  const std::filesystem::path sPipe = Folder() / "report.pipe";
  ASSERT_EQ(::mkfifo(sPipe.c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  // Opening a pipe for writing normally blocks until a reader comes, so this call returning at all
  // is part of the check.
  int nStatus = RunProgram({"--headless", "--max-seconds", "0.2", "--report", sPipe.string()});
  std::string szSaid = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(nStatus, 2);
  EXPECT_EQ(szSaid, "hexpop: cannot write report " + sPipe.string() + ": it is a pipe that nobody reads\n");

  // O_NONBLOCK lets the read end open with no writer yet. A blocking open would wait forever,
  // since the writer starts later on this same thread.
  const int nReader = ::open(sPipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(nReader, 0);
  ::testing::internal::CaptureStderr();
  nStatus = RunProgram({"--headless", "--max-seconds", "0.2", "--report", sPipe.string()});
  szSaid = ::testing::internal::GetCapturedStderr();
  std::string szRead(4096, '\0');
  const ssize_t nRead = ::read(nReader, szRead.data(), szRead.size());
  ::close(nReader);
  EXPECT_EQ(nStatus, 0) << szSaid;
  // A failed read gives -1, which as a size would be enormous, so the test must stop before the
  // resize.
  ASSERT_GT(nRead, 0);
  szRead.resize(static_cast<std::size_t>(nRead));
  // parse accepts one JSON value only, so the report must consist of the closing line alone.
  EXPECT_EQ(nlohmann::json::parse(szRead)["reason"], "max-seconds") << szRead;
}

// A full disk under a named report: the same one line, and no success.
TEST_F(ShellTest, AReportToAFullDiskFailsTheRun) {
  test_support::CFullDisk sDisk("report");
  // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
  if (!sDisk.Mounted()) GTEST_SKIP() << sDisk.Why();
  // The script goes into the ordinary test folder; only the report is put on the full disk.
  std::ofstream(Folder() / "play.script") << "wait 0.2\nreport\n";
  const std::string szReport = (sDisk.Folder() / "report.jsonl").string();
  ::testing::internal::CaptureStderr();
  const int nStatus = RunProgram({"--headless", "--script", (Folder() / "play.script").string(), "--report", szReport});
  const std::string szSaid = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(nStatus, 1);
  EXPECT_EQ(szSaid, "hexpop: cannot write report " + szReport + ": No space left on device\n");
}

}  // namespace
}  // namespace shell_test
