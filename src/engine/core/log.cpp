#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
using Sink = std::function<void(LogLevel, std::string_view)>;

Sink& CurrentSink() {
  // Never destroyed: a component logging during shutdown still finds it.
  static Sink* sink = new Sink();
  return *sink;
}

std::FILE*& StreamOf(LogLevel level) {
  // Set before main by a backend's start, so made on first use, whatever the order of starts.
  static std::FILE* streams[] = {stderr, stderr, stderr};
  return streams[static_cast<int>(level)];
}
}  // namespace

void Log(LogLevel level, std::string_view line) {
  const Sink& sink = CurrentSink();
  if (sink) {
    sink(level, line);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(StreamOf(level), "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void SetLogStream(LogLevel level, std::FILE* out) { StreamOf(level) = out != nullptr ? out : stderr; }

void SetLogSink(std::function<void(LogLevel, std::string_view)> sink) { CurrentSink() = std::move(sink); }

}  // namespace engine
