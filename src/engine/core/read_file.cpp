#include "engine/core/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The kind of a file that is not regular, for the reason.
const char* NotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  return "it is not a regular file (a device, a pipe or a socket)";
}

}  // namespace

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024;
  if (bytes >= kKiB * kKiB && bytes % (kKiB * kKiB) == 0) return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool IsRegularFile(const std::filesystem::path& file, std::string& error) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    error = NotRegular(status.st_mode);
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes, std::string& error) {
  bytes.clear();
  // Looked at before it is opened: opening a pipe for reading waits for a writer.
  if (!IsRegularFile(file, error)) return false;
  // Without waiting, and checked again once open: the name may stand for something else now.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat opened {};
  bool ok = ::fstat(fd, &opened) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (!S_ISREG(opened.st_mode)) {
    error = NotRegular(opened.st_mode);
    ok = false;
  }
  // One byte past the limit is read, so that a file that grew on the way is still refused.
  const auto size = ok ? static_cast<std::size_t>(opened.st_size) : 0;
  if (ok && size > limit) {
    error = "it is larger than " + SizeText(limit);
    ok = false;
  }
  if (ok) {
    bytes.resize(size < limit ? size + 1 : limit + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
      if (got == bytes.size() && got <= limit) bytes.resize(std::min(limit + 1, bytes.size() * 2));
    }
    bytes.resize(got);
    if (ok && got > limit) {
      error = "it is larger than " + SizeText(limit);
      ok = false;
    }
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace engine
