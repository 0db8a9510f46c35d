// The settings store among other processes and odd files: one writer at a time, progress
// that never goes down, paths that are not plain files, files it may not read, saves that
// fail, and file modes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "settings_fixture.h"

namespace {

using namespace settingstest;
using engine::Settings;

/// Gathers the log's lines while it lives.
class LogLines {
 public:
  // The sink is shared by the whole process and holds a pointer to this object, so the destructor
  // takes it out; two of these at once would displace each other.
  LogLines() {
    engine::SetLogSink([this](engine::LogLevel, std::string_view line) {
      std::lock_guard<std::mutex> hold(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~LogLines() { engine::SetLogSink({}); }
  std::vector<std::string> Lines() const {
    // Returns a copy made under the lock, so a line logged later does not disturb the caller.
    std::lock_guard<std::mutex> hold(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Does not follow links, so a link is reported as a link whatever it leads to.
fs::file_type TypeOf(const fs::path& path) { return fs::symlink_status(path).type(); }

unsigned ModeOf(const fs::path& path) {
  struct stat st {};
  // The mask keeps the permission bits with setuid, setgid and sticky. 0xFFFF lies outside it, so
  // a failed lstat never equals a real mode.
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

// --- One writer at a time -----------------------------------------------------------------

Settings::MergePolicy HighestLevelRises() {
  return [](const std::string& key) {
    return key == "HighestLevel" ? Settings::Merge::KeepHighest : Settings::Merge::Replace;
  };
}

// Both stores open before the file exists, so neither knows the other's entries until it saves.
// Saving 3 over a stored 7 must leave 7, while an entry without that rule takes the saver's value.
TEST_F(SettingsTest, TwoStoresOnOneFileBothKeepWhatTheySaved) {
  Settings first(file);
  Settings second(file);
  first.SetMergePolicy(HighestLevelRises());
  second.SetMergePolicy(HighestLevelRises());
  EXPECT_FALSE(first.ReadOnly());
  EXPECT_FALSE(second.ReadOnly());

  first.SetInt("HighestLevel", 7);
  first.SetString("Name", "first");
  first.SetInt("Gone", 1);
  ASSERT_TRUE(first.Save());
  second.SetInt("HighestLevel", 3);
  second.SetFloat("Volume", 0.5f);
  ASSERT_TRUE(second.Save());
  EXPECT_EQ(second.GetInt("HighestLevel"), 7) << "the merge shows in memory too";

  // The deletion has to reach the file through the merge, although an entry that is merely unknown
  // to a store is kept there.
  first.DeleteKey("Gone");
  first.SetString("Name", "again");
  ASSERT_TRUE(first.Save());
  const Settings after(file);
  EXPECT_EQ(after.GetInt("HighestLevel"), 7);
  EXPECT_EQ(after.GetString("Name"), "again");
  EXPECT_EQ(after.GetFloat("Volume"), 0.5f) << "an entry the other store never held is kept";
  EXPECT_FALSE(after.HasKey("Gone")) << "an entry a store deleted goes";
  EXPECT_EQ(Others(), std::vector<std::string>{});
}

// Another process that holds the lock of the saves, as a game in the middle of a save does.
pid_t HoldSaveLock(const fs::path& file, int holdMillis) {
  // The child reports through this pipe once it has the lock, so the caller never goes on before
  // the lock is held.
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t holder = ::fork();
  if (holder == 0) {
    // Opened in the child after the fork: a flock belongs to the open file, so this one is the
    // child's alone and conflicts with the lock taken by a save in the parent.
    const int fd = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (::write(ready[1], &locked, 1) != 1) ::_exit(1);
    // A negative time means that the lock is held until the process is killed.
    if (holdMillis < 0) ::pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMillis));
    ::_exit(0);
  }
  ::close(ready[1]);
  char locked = 0;
  // The parent has closed its own write end, so a child that dies early ends this read with 0
  // bytes instead of blocking it.
  if (holder < 0 || ::read(ready[0], &locked, 1) != 1 || locked != 'y') {
    ::close(ready[0]);
    return -1;
  }
  ::close(ready[0]);
  return holder;
}

TEST_F(SettingsTest, ASaveWaitsForAnotherSaveAndFailsOnlyWhenTheLockIsNeverLetGo) {
  Settings s(file);
  s.SetInt("HighestLevel", 4);

  const pid_t brief = HoldSaveLock(file, 150);
  ASSERT_GT(brief, 0);
  EXPECT_TRUE(s.Save()) << "a save a moment long is waited for";
  ::waitpid(brief, nullptr, 0);
  EXPECT_EQ(Settings(file).GetInt("HighestLevel"), 4);
  const std::string saved = ReadFile(file);

  // This holder never lets go, so the save below has to give up by itself.
  const pid_t stuck = HoldSaveLock(file, -1);
  ASSERT_GT(stuck, 0);
  // Made only now, so that the single line counted below belongs to the failed save.
  LogLines log;
  s.SetInt("HighestLevel", 5);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(s.SaveFailed());
  ::kill(stuck, SIGKILL);
  ::waitpid(stuck, nullptr, 0);
  EXPECT_EQ(ReadFile(file), saved) << "nothing written without the lock";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(Contains(log.Lines()[0], "cannot save " + file.string())) << log.Lines()[0];

  // The kernel lets go of a dead holder's lock.
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(Settings(file).GetInt("HighestLevel"), 5);
}

// Two game processes on one store, started together and killed at random moments in a
// random order, many times over. Each reports every save that returned true; both write.
enum class Locking { Locked, WithoutALock };

// The parameter's printed form is also the test's name, so it may hold only letters, digits and
// underscores.
void PrintTo(Locking locking, std::ostream* os) { *os << (locking == Locking::Locked ? "Locked" : "WithoutALock"); }

class TwoProcesses : public SettingsTest, public ::testing::WithParamInterface<Locking> {};

// A whole store holds this many entries plus four: writer, version, text and HighestLevel.
constexpr int kFiller = 30;

// Every entry but the progress follows from (writer, version), so that a mix shows.
void FillVersion(Settings& s, int writer, int version) {
  s.SetInt("writer", writer);
  s.SetInt("version", version);
  // Writer 5 at version 2 gives k3 = 35 + 2000 + 3 = 2038 and a text of 2002 times 'h'. The
  // changing length also shows a shorter version written over a longer one.
  for (int k = 0; k < kFiller; ++k) s.SetInt("k" + std::to_string(k), writer * 7 + version * 1000 + k);
  s.SetString("text", std::string(2000 + version % 11, static_cast<char>('a' + (writer + version) % 26)));
}

// The stored "HighestLevel" of a whole store; -1 when the file is no whole version.
int ProgressOnDisk(const fs::path& file) {
  // With exceptions turned off, text that does not parse gives a discarded value, which the next
  // line turns into -1.
  const auto json = nlohmann::json::parse(ReadFile(file), nullptr, false);
  if (json.is_discarded() || !json.is_object() || json.size() != kFiller + 4) return -1;
  // The entries must be known to exist before they are read as numbers.
  if (!json.contains("writer") || !json.contains("version") || !json.contains("HighestLevel")) return -1;
  const int writer = json["writer"].get<int>();
  const int version = json["version"].get<int>();
  for (int k = 0; k < kFiller; ++k) {
    if (json["k" + std::to_string(k)] != writer * 7 + version * 1000 + k) return -1;
  }
  if (json["text"] != std::string(2000 + version % 11, static_cast<char>('a' + (writer + version) % 26))) return -1;
  return json["HighestLevel"].get<int>();
}

// A child process that saves without pause, and the pipe on which it reports.
struct Player {
  pid_t pid = -1;
  int reports = -1;  // read end: one byte 'w' or 'r' when opened, then each confirmed progress
  char opened = 0;
};

Player StartPlayer(const fs::path& file) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    // Opened after the fork, so each process has a store of its own on the shared file.
    Settings s(file);
    s.SetMergePolicy([](const std::string& key) {
      return key == "HighestLevel" ? Settings::Merge::KeepHighest : Settings::Merge::Replace;
    });
    const char opened = s.ReadOnly() ? 'r' : 'w';
    if (::write(ends[1], &opened, 1) != 1) ::_exit(1);
    // Has no end of its own: the parent kills the process at a moment it does not choose.
    for (int version = 0;; ++version) {
      // Counts up from the value in memory. A save merges the other player's progress into it, so
      // the next value goes beyond both.
      s.SetInt("HighestLevel", s.GetInt("HighestLevel", 0) + 1);
      FillVersion(s, static_cast<int>(::getpid() % 100000), version);
      if (s.Save()) {
        // Reported only after Save returned true, and read back after the merge, so it may be
        // higher than the value set above.
        const std::int32_t confirmed = s.GetInt("HighestLevel");
        // So few bytes go into a pipe in one piece, so a kill leaves no half value behind.
        if (::write(ends[1], &confirmed, sizeof confirmed) != sizeof confirmed) ::_exit(1);
      }
    }
  }
  ::close(ends[1]);
  Player player{pid, ends[0]};
  // Waits for the first byte, so both stores are open before the delays begin; '?' marks a player
  // that never got that far.
  if (pid < 0 || ::read(player.reports, &player.opened, 1) != 1) player.opened = '?';
  return player;
}

// The highest progress the player confirmed, or -1.
int Finish(Player& player, int& confirmations) {
  ::waitpid(player.pid, nullptr, 0);
  int highest = -1;
  std::int32_t value = 0;
  // What the dead process wrote is still in the pipe. The loop ends because no process holds the
  // write end any more: the parent closed its copy before it started the next player.
  while (::read(player.reports, &value, sizeof value) == sizeof value) {
    highest = std::max(highest, value);
    ++confirmations;
  }
  ::close(player.reports);
  return highest;
}

TEST_P(TwoProcesses, TheStoreIsAlwaysWholeAndProgressNeverGoesDown) {
  const bool locked = GetParam() == Locking::Locked;
  // A lock file that cannot be opened: both processes write, and only the saves' own
  // temporaries keep the store whole.
  if (!locked) fs::create_symlink("nowhere/at/all", dir / "settings.json.lock");

  // A fixed seed repeats the choices and delays of a run; how the processes are scheduled still
  // differs.
  std::mt19937 rng(20240917);
  const auto started = std::chrono::steady_clock::now();
  int highestConfirmed = -1;
  int lastOnDisk = -1;
  int confirmations = 0;
  // The span from which the delays before the kills are drawn. A round without a confirmed save
  // widens it from 3000 to 3900, a round with one narrows it to 2700, so that kills keep landing
  // among the saves.
  double windowMicros = 3000.0;
  // Ends after 80 rounds, or starts no new one after 20 seconds on a slow machine.
  for (int round = 0; round < 80 && std::chrono::steady_clock::now() - started < std::chrono::seconds(20); ++round) {
    Player players[2] = {StartPlayer(file), StartPlayer(file)};
    ASSERT_GT(players[0].pid, 0);
    ASSERT_GT(players[1].pid, 0);
    EXPECT_EQ(players[0].opened, 'w');
    EXPECT_EQ(players[1].opened, 'w');
    std::uniform_real_distribution<double> delay(0.0, windowMicros);
    const int first = static_cast<int>(rng() % 2);
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(delay(rng))));
    ::kill(players[first].pid, SIGKILL);
    // The survivor goes on alone for a while, so it also has to cope with what a killed save left
    // behind.
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(delay(rng) / 2)));
    ::kill(players[1 - first].pid, SIGKILL);
    int saves[2] = {0, 0};
    for (int n = 0; n < 2; ++n) highestConfirmed = std::max(highestConfirmed, Finish(players[n], saves[n]));
    confirmations += saves[0] + saves[1];
    // Saves take longer on some disks: widen the window until they land inside it.
    windowMicros = std::clamp(saves[0] + saves[1] == 0 ? windowMicros * 1.3 : windowMicros * 0.9, 500.0, 200000.0);

    // A confirmed save without a file does not get past this line unnoticed: the check below then
    // reads no whole store and fails.
    if (highestConfirmed < 0 && !fs::exists(file)) continue;  // nothing saved yet
    const int onDisk = ProgressOnDisk(file);
    ASSERT_GE(onDisk, 0) << "round " << round << ": the store is not whole:\n" << ReadFile(file).substr(0, 300);
    // Without the lock each process may replace what the other has just saved, so progress can go
    // down and only wholeness is checked.
    if (locked) {
      // The file may be ahead of the reports, since a player can be killed after its save and
      // before its report.
      ASSERT_GE(onDisk, highestConfirmed) << "round " << round << ": a confirmed save was lost";
      ASSERT_GE(onDisk, lastOnDisk) << "round " << round << ": progress went down";
    }
    lastOnDisk = onDisk;
  }
  // Without a single save the checks above would pass and prove nothing.
  EXPECT_GT(confirmations, 0) << "no save ever completed";
  for (const auto& name : Others()) {
    EXPECT_TRUE(name.starts_with("settings.json.tmp-")) << name << ": only stale temporaries may be left";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TwoProcesses, ::testing::Values(Locking::Locked, Locking::WithoutALock),
                         [](const auto& test) { return ::testing::PrintToString(test.param); });

// --- Paths that are not plain files -------------------------------------------------------

struct OddPath {
  const char* name;
  // Makes the thing at `file` (and anything it points at inside `dir`); false to skip.
  std::function<bool(const fs::path& dir, const fs::path& file, std::string& why)> make;
};

void PrintTo(const OddPath& odd, std::ostream* os) { *os << odd.name; }

class NotARegularFile : public SettingsTest, public ::testing::WithParamInterface<OddPath> {};

// A store that cannot be used must say so with its path, refuse to save, and leave the thing at
// the path and the folder around it unchanged.
TEST_P(NotARegularFile, IsNeverReplacedAndSaysWhy) {
  std::string why;
  if (!GetParam().make(dir, file, why)) GTEST_SKIP() << why;
  // Taken after the odd thing is made, since some cases add a link's target to the folder.
  const auto before = Others();
  const fs::file_type type = TypeOf(file);

  LogLines log;
  Settings s(file);  // a FIFO must not hold this up
  EXPECT_TRUE(Contains(s.Error(), file.string())) << s.Error();
  EXPECT_EQ(s.Error().find('\n'), std::string::npos) << "one line";
  EXPECT_TRUE(s.ReadOnly());
  s.SetInt("HighestLevel", 3);
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(TypeOf(file), type);
  EXPECT_EQ(Others(), before) << "nothing is made beside it";
}

bool MakeDevice(const fs::path& at, std::string& why) {
  // Without root the case is skipped, and the reason goes into the test's output.
  if (::geteuid() != 0) {
    why = "making a device node needs root";
    return false;
  }
  // The same device as /dev/null, made here so that a fault cannot harm the real one.
  if (::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    why = std::string("cannot make a device node here: ") + std::strerror(errno);
    return false;
  }
  return true;
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularFile,
                         ::testing::Values(OddPath{"Fifo", [](const fs::path&, const fs::path& f,
                                                              std::string&) { return ::mkfifo(f.c_str(), 0600) == 0; }},
                                           OddPath{"Folder", [](const fs::path&, const fs::path& f,
                                                                std::string&) { return fs::create_directory(f); }},
                                           OddPath{"Device", [](const fs::path&, const fs::path& f,
                                                                std::string& why) { return MakeDevice(f, why); }},
                                           OddPath{"LinkToAFifo",
                                                   [](const fs::path& d, const fs::path& f, std::string&) {
                                                     // A relative target is resolved from the link's
                                                     // folder, and a link may be made before the thing it
                                                     // names.
                                                     fs::create_symlink("pipe", f);
                                                     return ::mkfifo((d / "pipe").c_str(), 0600) == 0;
                                                   }},
                                           OddPath{"LinkToAFolder",
                                                   [](const fs::path& d, const fs::path& f, std::string&) {
                                                     fs::create_symlink(d / "folder", f);
                                                     return fs::create_directory(d / "folder");
                                                   }},
                                           OddPath{"LinkToADevice",
                                                   [](const fs::path& d, const fs::path& f, std::string& why) {
                                                     fs::create_symlink("device", f);
                                                     return MakeDevice(d / "device", why);
                                                   }},
                                           OddPath{"LoopOfLinks",
                                                   [](const fs::path& d, const fs::path& f, std::string&) {
                                                     fs::create_symlink("other", f);
                                                     // The two links name each other, so following either
                                                     // one never reaches a file.
                                                     fs::create_symlink("settings.json", d / "other");
                                                     return true;
                                                   }}),
                         [](const auto& test) { return std::string(test.param.name); });

// A symbolic link is written through: the file it points at is replaced, the link stays.
struct LinkCase {
  const char* name;
  // The last pair has to be the link at the store's own path, because the test compares that link
  // with the last target.
  std::vector<std::pair<const char*, const char*>> links;  // made in this order, inside the folder
  bool targetExists;
};

void PrintTo(const LinkCase& link, std::ostream* os) { *os << link.name; }

class StoreBehindALink : public SettingsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(StoreBehindALink, IsWrittenThroughAndTheLinkStays) {
  fs::create_directories(dir / "real");
  const fs::path target = dir / "real" / "store.json";
  if (GetParam().targetExists) {
    WriteFile(target, R"({"HighestLevel": 3})");
    // This is mode 0644, which differs from the 0600 of a new store, so the check at the end can
    // tell a kept mode from a fresh one.
    fs::permissions(target,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  }
  for (const auto& [name, to] : GetParam().links) fs::create_symlink(to, dir / name);

  Settings s(file);
  EXPECT_TRUE(s.Error().empty()) << s.Error();
  EXPECT_FALSE(s.ReadOnly());
  // A target that is not there yet is no fault: the store opens empty and can be written.
  EXPECT_EQ(s.GetInt("HighestLevel"), GetParam().targetExists ? 3 : 0);
  s.SetInt("HighestLevel", 4);
  ASSERT_TRUE(s.Save());
  // The second save has to find its way through the link again, which it could not if the first
  // had put a plain file in the link's place.
  ASSERT_TRUE(s.Save());

  EXPECT_EQ(TypeOf(file), fs::file_type::symlink);
  EXPECT_EQ(fs::read_symlink(file), fs::path(GetParam().links.back().second));
  EXPECT_EQ(TypeOf(target), fs::file_type::regular);
  // Opened by its real path, so the value is shown to be in the target itself.
  EXPECT_EQ(Settings(target).GetInt("HighestLevel"), 4);
  EXPECT_EQ(ModeOf(target), GetParam().targetExists ? 0644u : 0600u);
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(dir / "real")) beside.push_back(e.path().filename().string());
  std::sort(beside.begin(), beside.end());
  // With the lock beside the target, stores opened through different links to one file meet at the
  // same lock. The list also shows that no temporary is left there.
  EXPECT_EQ(beside, (std::vector<std::string>{"store.json", "store.json.lock"})) << "the lock sits by the file";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StoreBehindALink,
    ::testing::Values(LinkCase{"ToAFile", {{"settings.json", "real/store.json"}}, true},
                      LinkCase{"ThroughTwoLinks", {{"middle", "real/store.json"}, {"settings.json", "middle"}}, true},
                      LinkCase{"ToAFileNotYetMade", {{"settings.json", "real/store.json"}}, false}),
    [](const auto& test) { return std::string(test.param.name); });

// --- Links and files of other users in shared folders --------------------------------------

// The checks run in a child that, when started as root, has given up root's rights.
std::string Unprivileged(const std::function<std::string()>& fn) { return InChild(fn, /*unprivileged=*/true); }

// A folder like /tmp (anyone writes, only owners delete), the store's name in it a link to a
// damaged file in a folder the player may write to; the player is the user nobody.
struct SharedLink {
  const char* name;
  uid_t linkOwner;     // who made the link: 65534 is the player, 1 another user
  uid_t fileOwner;     // whose file it leads to
  bool throughFolder;  // the link names the folder the store is in, not the store
  bool saves;
};

void PrintTo(const SharedLink& link, std::ostream* os) { *os << link.name; }

class LinkInASharedFolder : public SettingsTest, public ::testing::WithParamInterface<SharedLink> {};

// The folder is open to everyone and sticky, so any user can place a link there. Who owns the link
// decides whether it is followed, and who owns the file decides whether it may be set aside.
TEST_P(LinkInASharedFolder, IsFollowedOnlyWhenItIsThePlayersOrTheFolderOwners) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of several users need root to make";
  const SharedLink& link = GetParam();
  const fs::path shared = dir / "shared";
  const fs::path theirs = dir / "theirs";
  fs::create_directories(shared);
  fs::create_directories(theirs);
  ::chmod(shared.c_str(), 01777);
  ::chmod(theirs.c_str(), 0777);
  ::chmod(dir.c_str(), 0755);
  ::chmod(dir.parent_path().c_str(), 0755);
  // Their file, which does not read as a store: the old rule set it aside and wrote over it.
  const fs::path victim = theirs / "settings.json";
  // Does not parse as a store, so a save that goes through must first set it aside. That makes
  // both a refusal and a success visible on disk.
  const std::string text = "their notes, not a store";
  WriteFile(victim, text);
  ::chmod(victim.c_str(), 0666);
  // The file is writable by everyone, so its mode stops nobody and the refusal has to come from
  // its owner.
  ASSERT_EQ(::chown(victim.c_str(), link.fileOwner, link.fileOwner), 0);
  // When the link is the folder, the store's path runs through shared/data, and its last part is a
  // plain file and not a link.
  const fs::path store = link.throughFolder ? shared / "data" / "settings.json" : shared / "settings.json";
  fs::create_symlink(link.throughFolder ? theirs : victim, link.throughFolder ? shared / "data" : store);
  // Changes the owner of the link itself; chown would follow it and change the target.
  ASSERT_EQ(::lchown((link.throughFolder ? shared / "data" : store).c_str(), link.linkOwner, link.linkOwner), 0);

  // The child hands its finding back as text, with an empty one for success, because a failed
  // expectation inside it would not count in the parent's test.
  const std::string result = Unprivileged([&]() -> std::string {
    Settings s(store);
    s.SetInt("HighestLevel", 3);
    const bool saved = s.Save();
    if (saved != link.saves) return saved ? "saved through the link" : "did not save";
    if (!saved && !s.SaveFailed()) return "the failed save is not known";
    return "";
  });
  if (result == "cannot drop root's rights") GTEST_SKIP() << result;
  EXPECT_EQ(result, "");
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(theirs)) {
    // Lock files are left out of the comparison; only stores, temporaries and files set aside
    // matter here.
    if (e.path().extension() != ".lock") beside.push_back(e.path().filename().string());
  }
  std::sort(beside.begin(), beside.end());
  if (link.saves) {
    EXPECT_EQ(Settings(victim).GetInt("HighestLevel"), 3);
    // The damaged text is kept under a new name before the store's place is taken.
    EXPECT_EQ(ReadFile(theirs / "settings.json.damaged-1"), text);
  } else {
    EXPECT_EQ(ReadFile(victim), text);
    EXPECT_EQ(beside, std::vector<std::string>{"settings.json"}) << "nothing set aside, nothing made";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinkInASharedFolder,
                         ::testing::Values(SharedLink{"AnotherUsersLinkToTheStore", 1, 1, false, false},
                                           SharedLink{"AnotherUsersLinkToTheFolder", 1, 1, true, false},
                                           // Followed, but the file is not the player's to move.
                                           SharedLink{"ThePlayersLinkToAnotherUsersFile", 65534, 1, false, false},
                                           SharedLink{"ThePlayersLinkToTheirOwnFile", 65534, 65534, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The folder and the file are both open to everyone, so only the file's owner stands in the way.
// The entries that can be read are used for the run, but the file is not touched.
TEST_F(SettingsTest, ADamagedFileOfAnotherUserIsNeverSetAsideNorReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of several users need root to make";
  ::chmod(dir.c_str(), 0777);
  ::chmod(dir.parent_path().c_str(), 0755);
  // Cut off inside its second entry, so the file is damaged while the first entry is still
  // readable.
  const std::string text = R"({"HighestLevel": 9, "Cut)";
  WriteFile(file, text);
  ::chmod(file.c_str(), 0666);
  ASSERT_EQ(::chown(file.c_str(), 1, 1), 0);
  const std::string result = Unprivileged([&]() -> std::string {
    Settings s(file);
    if (s.GetInt("HighestLevel") != 9) return "what could be read was not kept";
    if (s.Save()) return "saved over another user's file";
    return "";
  });
  if (result == "cannot drop root's rights") GTEST_SKIP() << result;
  EXPECT_EQ(result, "");
  EXPECT_EQ(ReadFile(file), text);
  EXPECT_EQ(Others(), std::vector<std::string>{});
}

// --- Files it may not read, saves that fail -----------------------------------------------

struct Unreadable {
  const char* name;
  const char* folder;  // under the test's folder; its mode is taken away
  bool lockFolder;     // the folder (not the file) refuses
};

void PrintTo(const Unreadable& unreadable, std::ostream* os) { *os << unreadable.name; }

class UnreadableStore : public SettingsTest, public ::testing::WithParamInterface<Unreadable> {};

// A refused read is not treated as damage: nothing is set aside, the run starts with no entries,
// and the player is told once that saves will not hold.
TEST_P(UnreadableStore, IsNotDamageItIsLeftAsItIsAndTheRunIsReadOnly) {
  const fs::path folder = dir / GetParam().folder;
  fs::create_directories(folder);
  const fs::path store = folder / "settings.json";
  const std::string text = R"({"HighestLevel": 12})";
  WriteFile(store, text);
  ::chmod(store.c_str(), GetParam().lockFolder ? 0644 : 0200);
  // Done after the store is written and its mode set, since a folder with no rights would refuse
  // both to a plain user.
  if (GetParam().lockFolder) ::chmod(folder.c_str(), 0);

  const std::string result = Unprivileged([&]() -> std::string {
    LogLines log;
    Settings s(store);
    if (!s.ReadOnly()) return "the store is not read-only";
    if (!s.Error().empty()) return "it stops the run: " + s.Error();
    // The default of -1 cannot be mistaken for the stored 12 and shows that the entry is absent.
    if (s.GetInt("HighestLevel", -1) != -1) return "read what it may not read";
    s.SetInt("HighestLevel", 40);
    if (s.Save()) return "saved over it";
    if (!s.SaveFailed()) return "the game is not told";
    const auto lines = log.Lines();
    // Opening and saving both meet the refusal, but only one line may be logged.
    if (lines.size() != 1) return "said " + std::to_string(lines.size()) + " lines";
    // The first letter is left out so that both "Permission" and "permission" match.
    if (!Contains(lines[0], store.string()) || !Contains(lines[0], "ermission denied")) return "said: " + lines[0];
    return "";
  });
  if (result == "cannot drop root's rights") GTEST_SKIP() << result;
  EXPECT_EQ(result, "");
  ::chmod(folder.c_str(), 0755);
  // The folder has its rights back by now; without them a plain user could not read the store or
  // list the folder.
  EXPECT_EQ(ReadFile(store), text);
  EXPECT_EQ(ModeOf(store), GetParam().lockFolder ? 0644u : 0200u);
  std::vector<std::string> beside;
  for (const auto& e : fs::directory_iterator(folder)) beside.push_back(e.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"settings.json"}) << "nothing set aside, nothing made";
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableStore,
                         ::testing::Values(Unreadable{"FileMayNotBeRead", "store", false},
                                           Unreadable{"FolderMayNotBeSearched", "closed", true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct FailingSave {
  const char* name;
  // Needed where a folder's mode is the obstacle, because root would write there all the same.
  bool unprivileged;
  // Sets the scene up in the parent; returns the store's path.
  std::function<fs::path(const fs::path& dir)> prepare;
  // Runs in the child before the store is opened.
  std::function<void()> limit;
};

void PrintTo(const FailingSave& save, std::ostream* os) { *os << save.name; }

class SaveThatFails : public SettingsTest, public ::testing::WithParamInterface<FailingSave> {};

// The store opens normally here and only the save fails. Two failed saves give one log line, the
// old content stays, and no temporary is left.
TEST_P(SaveThatFails, IsLoggedOnceAndLeavesTheStoreAsItWas) {
  const fs::path store = GetParam().prepare(dir);
  // The marker stands for a store that does not exist, so the comparison at the end also shows
  // that none was made.
  const std::string before = fs::exists(store) ? ReadFile(store) : std::string("(none)");
  const std::string result = InChild(
      [&]() -> std::string {
        // Applied in the child only: the size limit and the ignored signal would otherwise last
        // for the rest of the test program.
        if (GetParam().limit) GetParam().limit();
        LogLines log;
        Settings s(store);
        if (s.ReadOnly()) return "read-only from the start";
        s.SetInt("HighestLevel", 5);
        // Far more than the 4096 bytes that the DiskFull case lets a file grow to, so the write is
        // certain to hit the limit.
        s.SetString("Big", std::string(100000, 'x'));
        if (s.SaveFailed()) return "failed before any save";
        if (s.Save() || s.Save()) return "a save that failed said it succeeded";
        if (!s.SaveFailed()) return "the game is not told";
        const auto lines = log.Lines();
        if (lines.size() != 1) return "said " + std::to_string(lines.size()) + " lines";
        if (!Contains(lines[0], "cannot save " + store.string())) return "said: " + lines[0];
        return "";
      },
      GetParam().unprivileged);
  if (result == "cannot drop root's rights") GTEST_SKIP() << result;
  EXPECT_EQ(result, "");
  EXPECT_EQ(fs::exists(store) ? ReadFile(store) : std::string("(none)"), before);
  std::error_code ec;
  // In the FolderIsAFile case the parent path is a plain file. With the error code the loop is
  // then empty instead of throwing.
  for (const auto& e : fs::directory_iterator(store.parent_path(), ec)) {
    EXPECT_FALSE(Contains(e.path().filename().string(), ".tmp")) << "a temporary was left: " << e.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveThatFails,
    ::testing::Values(FailingSave{"FolderIsAFile",
                                  false,
                                  [](const fs::path& d) {
                                    // The store's path runs through a plain file, so neither the
                                    // store nor anything beside it can be created.
                                    WriteFile(d / "plain", "a file, not a folder");
                                    return d / "plain" / "settings.json";
                                  },
                                  {}},
                      FailingSave{"ReadOnlyFolder",
                                  true,
                                  [](const fs::path& d) {
                                    fs::create_directories(d / "ro");
                                    // Written before the folder loses its write permission.
                                    WriteFile(d / "ro" / "settings.json", R"({"HighestLevel": 2})");
                                    ::chmod((d / "ro").c_str(), 0555);
                                    return d / "ro" / "settings.json";
                                  },
                                  {}},
                      // A full disk: writes beyond a few bytes fail, as they do when no block is left.
                      FailingSave{"DiskFull", false,
                                  [](const fs::path& d) {
                                    WriteFile(d / "settings.json", R"({"HighestLevel": 2})");
                                    return d / "settings.json";
                                  },
                                  [] {
                                    ::signal(SIGXFSZ, SIG_IGN);
                                    // Growing a file past the limit raises SIGXFSZ, which would
                                    // end the process; with the signal ignored, the write returns
                                    // an error as it does on a full disk.
                                    const rlimit small{4096, 4096};
                                    ::setrlimit(RLIMIT_FSIZE, &small);
                                  }}),
    [](const auto& test) { return std::string(test.param.name); });

// --- File modes ---------------------------------------------------------------------------

TEST_F(SettingsTest, ASaveKeepsTheStoresModeAndANewStoreIsTheOwnersAlone) {
  // With a umask of 0 the created files get exactly the mode that the store asks for, so a loose
  // request would show.
  const mode_t umaskBefore = ::umask(0);  // a new store must not take a loose umask's mode
  {
    Settings fresh(file);
    ASSERT_TRUE(fresh.Save());
  }
  ::umask(umaskBefore);
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(dir / "settings.json.lock"), 0600u);

  // Mode 0400 denies writing even to the owner, yet the save must succeed: the file is replaced,
  // not written in place, and the new one takes over the old mode.
  for (const unsigned mode : {0644u, 0640u, 0600u, 0400u}) {
    ::chmod(file.c_str(), mode);
    Settings s(file);
    // A different number in each round, such as 420 for 0644, so a save that wrote nothing cannot
    // pass on the value of the round before.
    s.SetInt("HighestLevel", static_cast<int>(mode));
    ASSERT_TRUE(s.Save()) << std::oct << mode;
    EXPECT_EQ(ModeOf(file), mode) << std::oct << mode;
    EXPECT_EQ(Settings(file).GetInt("HighestLevel"), static_cast<int>(mode));
  }
}

}  // namespace
