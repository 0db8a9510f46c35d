// A small file system with no room left, for tests of writes that must fail whole.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

/// Mounts a tmpfs of a few pages at a fresh folder and fills it to the last byte. Mounting
/// needs the right to (root, or CAP_SYS_ADMIN); Mounted() says whether it worked and Why()
/// why not, so that a test can skip with the reason.
class CFullDisk {
 public:
  explicit CFullDisk(const std::string& szName) {
    m_sFolder = std::filesystem::temp_directory_path() / ("hexpop-full-" + std::to_string(::getpid()) + "-" + szName);
    std::filesystem::create_directories(m_sFolder);
    if (::mount("tmpfs", m_sFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0777") != 0) {
      m_szWhy = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
      return;
    }
    m_bMounted = true;
    // Fill it: write until the file system says it is full.
    std::FILE* rFill = std::fopen((m_sFolder / "filler").c_str(), "wb");
    const std::vector<char> rBlock(4096, 'x');
    while (rFill != nullptr && std::fwrite(rBlock.data(), 1, rBlock.size(), rFill) == rBlock.size()) {
    }
    if (rFill != nullptr) std::fclose(rFill);
  }
  ~CFullDisk() {
    if (m_bMounted) ::umount2(m_sFolder.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove_all(m_sFolder, ec);
  }
  CFullDisk(const CFullDisk&) = delete;
  CFullDisk& operator=(const CFullDisk&) = delete;

  bool Mounted() const { return m_bMounted; }
  const std::string& Why() const { return m_szWhy; }
  const std::filesystem::path& Folder() const { return m_sFolder; }
  /// The names in the folder other than the filler: what a failed write left behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> rNames;
    for (const auto& rEntry : std::filesystem::directory_iterator(m_sFolder)) {
      if (rEntry.path().filename() != "filler") rNames.push_back(rEntry.path().filename().string());
    }
    return rNames;
  }

 private:
  std::filesystem::path m_sFolder;
  bool m_bMounted = false;
  std::string m_szWhy;
};

}  // namespace test_support
