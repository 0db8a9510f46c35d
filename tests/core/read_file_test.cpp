// Data files are read whole, and only when they are regular files of a sane size: nothing
// that never ends (a device, a pipe) is ever opened.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/read_file.h"

namespace {

namespace fs = std::filesystem;

// The OverTheLimit case expects the words "1 KiB", so this value and that text change together.
constexpr std::size_t kLimit = 1024;

// One path to read and the outcome expected; a case that must fail leaves the bytes empty.
struct SCase {
  const char* szName;
  // Makes the thing at the path; the path does not exist before.
  std::function<void(const fs::path&)> fnMake;
  // Empty when the read must work; else the reason it gives.
  const char* szFault;
  // What a successful read must return, byte for byte.
  std::string szBytes;
};

void PrintTo(const SCase& c, std::ostream* rOut) { *rOut << c.szName; }

void Write(const fs::path& sFile, const std::string& szBytes) { std::ofstream(sFile, std::ios::binary) << szBytes; }

// Bytes with a NUL inside are given with their length, because a string built from the bare
// literal would stop at the NUL and hold 1 byte instead of 4.
const SCase CASES[] = {
    {"Regular", [](const fs::path& p) { Write(p, std::string("a\0b\n", 4)); }, "", std::string("a\0b\n", 4)},
    {"Empty", [](const fs::path& p) { Write(p, ""); }, "", ""},
    {"AtTheLimit", [](const fs::path& p) { Write(p, std::string(kLimit, 'x')); }, "", std::string(kLimit, 'x')},
    {"ThroughALink",
     [](const fs::path& p) {
       Write(p.string() + ".real", "linked");
       // The link holds only a name, "data.real", which is resolved from the link's own folder.
       fs::create_symlink(p.filename().string() + ".real", p);
     },
     "", "linked"},
    {"OverTheLimit", [](const fs::path& p) { Write(p, std::string(kLimit + 1, 'x')); }, "it is larger than 1 KiB", ""},
    {"Missing", [](const fs::path&) {}, "No such file or directory", ""},
    {"Folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder", ""},
    {"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file", ""},
    {"LinkToAnEndlessDevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "it is not a regular file",
     ""},
    {"Device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "it is not a regular file", ""},
};

class ReadWholeFileTest : public ::testing::TestWithParam<SCase> {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders;
    // clearing it first removes what an ended process with the same id left.
    m_sFolder = fs::temp_directory_path() / ("hexpop-read-" + std::to_string(::getpid()));
    fs::remove_all(m_sFolder);
    fs::create_directories(m_sFolder);
  }
  void TearDown() override { fs::remove_all(m_sFolder); }
  fs::path m_sFolder;
};

TEST_P(ReadWholeFileTest, ReadsOnlyARegularFileWithinTheLimit) {
  const SCase& c = GetParam();
  const fs::path sFile = m_sFolder / "data";
  c.fnMake(sFile);
  // Starts filled so that the checks below show that the read replaces old content, and that a
  // failed read empties it.
  std::string szBytes = "left over";
  std::string szError;
  const bool bRead = engine::ReadWholeFile(sFile, kLimit, szBytes, szError);
  if (*c.szFault == '\0') {
    ASSERT_TRUE(bRead) << szError;
    EXPECT_EQ(szBytes, c.szBytes);
  } else {
    ASSERT_FALSE(bRead);
    // Only a part is matched, since the message may say more than the reason.
    EXPECT_NE(szError.find(c.szFault), std::string::npos) << szError;
    EXPECT_EQ(szError.find('\n'), std::string::npos) << szError;
    EXPECT_TRUE(szBytes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadWholeFileTest, ::testing::ValuesIn(CASES),
                         [](const auto& sInfo) { return std::string(sInfo.param.szName); });

}  // namespace
