// The log channel: a sink sees each line whole, and can be removed again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

TEST(LogTest, TheSinkReceivesLevelAndLine) {
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  engine::SetLogSink([&](engine::LogLevel level, std::string_view line) { lines.emplace_back(level, line); });
  engine::Log(engine::LogLevel::Warning, "first");
  engine::Log(engine::LogLevel::Info, "second line");
  engine::SetLogSink({});
  engine::Log(engine::LogLevel::Error, "to stderr, not the sink");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, engine::LogLevel::Warning);
  EXPECT_EQ(lines[0].second, "first");
  EXPECT_EQ(lines[1].second, "second line");
}

}  // namespace
