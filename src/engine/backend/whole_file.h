// Writing a file so that its name never stands for half of it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::backend {

/// Writes `bytes` to a new temporary file beside `file`, flushes it to the disk and renames it
/// over `file`; a full disk or a failed write leaves `file` as it was and no temporary behind.
/// A symbolic link is written through (the link stays). A device or a pipe is written to
/// directly and never replaced (so /dev/null takes the file and /dev/full fails); a folder
/// is refused.
/// False with a one-line reason when the file could not be written whole.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace engine::backend
