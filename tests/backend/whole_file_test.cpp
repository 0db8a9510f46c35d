// Files written whole or not at all: pictures never stand half-written under their name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/backend/whole_file.h"
#include "full_disk.h"

namespace {

namespace fs = std::filesystem;
using engine::backend::WriteWholeFile;

// Writes files through WriteWholeFile and looks at the folder afterwards, both for the content and
// for stray names. Each fixture test works in a folder of its own, while the full-disk test brings
// its own small disk. Contents reads in binary, so that bytes such as NUL can be compared exactly.
std::string Contents(const fs::path& sFile) {
  std::stringstream sText;
  sText << std::ifstream(sFile, std::ios::binary).rdbuf();
  return sText.str();
}

class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sFolder = fs::temp_directory_path() / ("hexpop-whole-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier run may bear the same name.
    fs::remove_all(m_sFolder);
    fs::create_directories(m_sFolder);
  }
  void TearDown() override { fs::remove_all(m_sFolder); }
  // Every name in the folder: a failed write leaves nothing new.
  std::size_t Names() const {
    // Counts direct entries only, folders included, and does not look inside them.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_sFolder), fs::directory_iterator()));
  }
  fs::path m_sFolder;
};

TEST_F(WholeFileTest, ReplacesAFileWholeKeepingItsModeAndWritesThroughALink) {
  const fs::path sFile = m_sFolder / "shot.png";
  std::ofstream(sFile) << "an older and much longer picture";
  ::chmod(sFile.c_str(), 0640);
  std::string szError;
  // The length of 9 is needed: without it the string would end at the NUL, after "new".
  ASSERT_TRUE(WriteWholeFile(sFile, std::string("new\0bytes", 9), szError)) << szError;
  EXPECT_EQ(Contents(sFile), std::string("new\0bytes", 9));
  // The existing file's mode must survive the replacement.
  EXPECT_EQ(fs::status(sFile).permissions(), fs::perms(0640));

  const fs::path sLink = m_sFolder / "latest.png";
  // The target is relative, so it is resolved from the link's own folder, not from the working
  // directory.
  fs::create_symlink("shot.png", sLink);
  ASSERT_TRUE(WriteWholeFile(sLink, "through the link", szError)) << szError;
  EXPECT_TRUE(fs::is_symlink(sLink));
  EXPECT_EQ(Contents(sFile), "through the link");
  // The two names are the picture and the link.
  EXPECT_EQ(Names(), 2u) << "no temporary file is left behind";
}

TEST_F(WholeFileTest, APlaceThatCannotTakeTheFileIsAnErrorAndChangesNothing) {
  struct SCase {
    const char* szName;
    fs::path sTarget;
  };
  fs::create_directories(m_sFolder / "a folder");
  const SCase rCases[] = {
      {"the full device", "/dev/full"},
      {"a folder", m_sFolder / "a folder"},
      {"a missing folder", m_sFolder / "missing" / "shot.png"},
  };
  for (const SCase& sCase : rCases) {
    // Fresh for each case, so that a message from an earlier one cannot pass for this one's.
    std::string szError;
    EXPECT_FALSE(WriteWholeFile(sCase.sTarget, "picture", szError)) << sCase.szName;
    EXPECT_FALSE(szError.empty()) << sCase.szName;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device is never replaced";
  EXPECT_TRUE(fs::is_directory(m_sFolder / "a folder"));
  // Only "a folder" remains: the missing parent was not created on the way to failing.
  EXPECT_EQ(Names(), 1u);
  // A device that takes the bytes is written to, and stays the device.
  std::string szError;
  EXPECT_TRUE(WriteWholeFile("/dev/null", "picture", szError)) << szError;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(WholeFile, AFullDiskLeavesNeitherThePictureNorATemporary) {
  test_support::CFullDisk sDisk("whole-file");
  // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
  if (!sDisk.Mounted()) GTEST_SKIP() << sDisk.Why();
  std::string szError;
  EXPECT_FALSE(WriteWholeFile(sDisk.Folder() / "shot.png", std::string(256 * 1024, 'p'), szError));
  // The message must carry the system's reason, which for a full disk speaks of no space left.
  EXPECT_NE(szError.find("space"), std::string::npos) << szError;
  EXPECT_TRUE(sDisk.Leftovers().empty());
}

}  // namespace
