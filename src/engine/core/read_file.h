// Reading a data file whole, so that no file can keep the game waiting or fill its memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// Reads the regular file `file` (a link to one is followed) into `bytes`, refusing anything
/// that could never end or fill the memory: a folder, a device such as /dev/zero, a pipe or a
/// socket is never opened, and a file longer than `limit` bytes is not read.
/// False with a one-line reason ("it is a folder", "it is not a regular file", "it is larger
/// than 64 KiB", or the system's reason) when the file was not read; `bytes` is then empty.
bool ReadWholeFile(const std::filesystem::path& file, std::size_t limit, std::string& bytes, std::string& error);

/// Whether `file` is a regular file (a link to one is followed), for a reader that streams it
/// through a library of its own; false with the reason ReadWholeFile would give otherwise.
/// A pipe or a device must not reach such a library: opening a pipe waits for a writer.
bool IsRegularFile(const std::filesystem::path& file, std::string& error);

/// A size as a reader of a message wants it: "900 bytes", "64 KiB", "16 MiB".
std::string SizeText(std::size_t bytes);

}  // namespace engine
