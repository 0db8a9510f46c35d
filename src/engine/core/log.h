// The engine's one log channel. Play logs nothing; the single-instance bases do.
#pragma once

#include <cstdio>
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Writes one line to the log (stderr unless a sink is set).
void Log(LogLevel level, std::string_view line);

/// Where lines of a level go while no sink is set (every level to stderr until told otherwise):
/// a backend whose console reads stderr as errors sends the news elsewhere at start.
void SetLogStream(LogLevel level, std::FILE* out);

/// Replaces the log's destination; an empty function restores stderr. Tests capture lines with it.
void SetLogSink(std::function<void(LogLevel, std::string_view)> sink);

}  // namespace engine
