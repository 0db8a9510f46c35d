// The script reader: any text either reads as commands or fails with "line N: ..." naming a
// line it has; each command read stands on its own (its line alone reads as the same
// command); and whatever a script holds, a report line that echoes it is JSON.
//
// Input: the script text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script/report.h"
#include "app/script/script.h"
#include "fuzz_check.h"

namespace {

bool Same(const App::SCommand& a, const App::SCommand& b) {
  return a.kind == b.kind && a.cond == b.cond && std::memcmp(&a.fA, &b.fA, sizeof a.fA) == 0 &&
         std::memcmp(&a.fB, &b.fB, sizeof a.fB) == 0 && a.szArg == b.szArg && a.szText == b.szText;
}

// The report writer never throws, and what it writes reads back as one JSON object.
void CheckEchoed(const std::string& szKey, const std::string& szText) {
  const nlohmann::ordered_json sLine = {{"end", true}, {szKey, szText}};
  const std::string szWritten = App::ReportText(sLine);
  FUZZ_CHECK(szWritten.find('\n') == std::string::npos, "a report line holds a line break");
  const nlohmann::json sRead = nlohmann::json::parse(szWritten, nullptr, false);
  FUZZ_CHECK(sRead.is_object() && sRead[szKey].is_string(), "the report line does not read back: %s",
             szWritten.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string szText(reinterpret_cast<const char*>(data), size);
  std::int32_t nLines = 1;
  for (const char c : szText) nLines += c == '\n' ? 1 : 0;

  App::CScript sScript;
  std::string szError;
  if (!App::CScript::Parse(szText, sScript, szError)) {
    std::int32_t nLine = 0;
    FUZZ_CHECK(std::sscanf(szError.c_str(), "line %d: ", &nLine) == 1 && szError.rfind("line ", 0) == 0,
               "the error names no line: %s", szError.c_str());
    FUZZ_CHECK(nLine >= 1 && nLine <= nLines, "line %d of %d", nLine, nLines);
    CheckEchoed("reason", "failed: " + szError);
    return 0;
  }
  FUZZ_CHECK(szError.empty(), "a script that reads has an error: %s", szError.c_str());
  std::int32_t nLast = 0;
  for (const App::SCommand& sCommand : sScript.Commands) {
    FUZZ_CHECK(sCommand.nLine > nLast && sCommand.nLine <= nLines, "line %d after %d of %d", sCommand.nLine, nLast,
               nLines);
    nLast = sCommand.nLine;
    FUZZ_CHECK(!sCommand.szText.empty() && sCommand.szText[0] != '#', "an empty or comment line became a command");
    App::CScript sAlone;
    std::string szAloneError;
    FUZZ_CHECK(App::CScript::Parse(sCommand.szText, sAlone, szAloneError) && sAlone.Commands.size() == 1,
               "line %d does not read on its own: %s", sCommand.nLine, szAloneError.c_str());
    FUZZ_CHECK(Same(sAlone.Commands[0], sCommand), "line %d reads otherwise on its own", sCommand.nLine);
    CheckEchoed("reason", "failed: line " + std::to_string(sCommand.nLine) + ": " + sCommand.szText + " timed out");
    CheckEchoed("arg", sCommand.szArg);
  }
  return 0;
}
