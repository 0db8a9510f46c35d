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
}  // namespace

void Log(LogLevel level, std::string_view line) {
  const Sink& sink = CurrentSink();
  if (sink) {
    sink(level, line);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
#ifdef __EMSCRIPTEN__
  // A page shows what comes on stderr as the console's errors: news there goes to stdout.
  std::FILE* out = level == LogLevel::Info ? stdout : stderr;
#else
  std::FILE* out = stderr;
#endif
  std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void SetLogSink(std::function<void(LogLevel, std::string_view)> sink) { CurrentSink() = std::move(sink); }

}  // namespace engine
