// The engine's one log channel. Play logs nothing; the single-instance bases do.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Writes one line to the log (stderr unless a sink is set).
void Log(LogLevel level, std::string_view line);

/// Replaces the log's destination; an empty function restores stderr. Tests capture lines with it.
void SetLogSink(std::function<void(LogLevel, std::string_view)> sink);

}  // namespace engine
