// The log channel: a sink sees each line whole, and can be removed again; without one, each
// level goes to its stream.
#include <gtest/gtest.h>

#include <cstdio>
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

// What a stream holds, from its start.
std::string ContentOf(std::FILE* rFile) {
  std::fflush(rFile);
  std::rewind(rFile);
  std::string szText;
  for (int c = std::fgetc(rFile); c != EOF; c = std::fgetc(rFile)) szText += static_cast<char>(c);
  return szText;
}

TEST(LogTest, EachLevelGoesToItsStreamUntilPutBack) {
  std::FILE* rNews = std::tmpfile();
  ASSERT_NE(rNews, nullptr);
  engine::SetLogStream(engine::LogLevel::Info, rNews);
  engine::Log(engine::LogLevel::Info, "news");
  engine::Log(engine::LogLevel::Warning, "a warning, still on stderr");
  engine::SetLogStream(engine::LogLevel::Info, nullptr);  // back to stderr
  engine::Log(engine::LogLevel::Info, "after");
  EXPECT_EQ(ContentOf(rNews), "news\n");
  std::fclose(rNews);
}

}  // namespace
