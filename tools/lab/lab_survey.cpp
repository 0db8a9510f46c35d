// The lab's survey: both players over a range of levels and seeds, one report line per level.
//
// The solves run one after another in this process, each with a game of its own: no fork and
// no thread, as everywhere in the lab.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/script/report.h"
#include "engine/backend/whole_file.h"
#include "engine/core/read_file.h"
#include "lab.h"
#include "lab_solve.h"

namespace Game {
namespace {

// One solve to run. Its place in the job list also names the slot its report goes to, so the list
// must not be reordered once solves have started.
struct SJob {
  std::int32_t nLevel = 0;
  std::int32_t nSeed = 0;
  bool bOrdinary = false;
};

// The middle value (the lower of the two middles for an even count); 0 for none.
double Median(std::vector<double> r) {
  if (r.empty()) return 0.0;
  std::sort(r.begin(), r.end());
  // With four values, (4 - 1) / 2 = 1 picks the second smallest, so {2, 4, 6, 8} gives 4; with
  // five, index 2 is the true middle.
  return r[(r.size() - 1) / 2];
}

nlohmann::ordered_json Summary(const std::vector<nlohmann::ordered_json>& rRuns) {
  std::int32_t nWins = 0;
  std::vector<double> rShots;
  std::vector<double> rStars;
  double fSeconds = 0.0;
  std::int32_t nErrors = 0;
  // Wins by the stars they earned, 0 to 3: a median hides how many earn none or all three.
  std::vector<std::int32_t> rWinsByStars(4, 0);
  for (const nlohmann::ordered_json& s : rRuns) {
    nErrors += s.contains("error") ? 1 : 0;
    const bool bWon = s.value("won", false);
    nWins += bWon ? 1 : 0;
    if (bWon) rShots.push_back(s.value("shotsUsed", 0));
    if (bWon) ++rWinsByStars[static_cast<std::size_t>(std::clamp(s.value("stars", 0), 0, 3))];
    rStars.push_back(bWon ? s.value("stars", 0) : 0);
    fSeconds += s.value("seconds", 0.0);
  }
  const double fRate = rRuns.empty() ? 0.0 : static_cast<double>(nWins) / static_cast<double>(rRuns.size());
  return {{"winRate", fRate},
          {"medianShots", rShots.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Median(rShots))},
          {"stars", Median(rStars)},
          {"winsByStars", rWinsByStars},
          {"seconds", std::round(fSeconds * 10.0) / 10.0},
          {"errors", nErrors}};
}

// The difficulty curve as an SVG picture: for each level the win rates of both players (lines)
// and their median stars (dots, on a scale of 0..3), with the sections of ten levels marked.
std::string Picture(const std::vector<nlohmann::ordered_json>& rLevels) {
  const double fLeft = 50.0, fTop = 30.0, fWidth = 900.0, fHeight = 260.0;
  // At least one, so that the step below never divides by zero when there are no levels.
  const std::size_t nCount = std::max<std::size_t>(rLevels.size(), 1);
  const double fStep = fWidth / static_cast<double>(nCount);
  // The centre of a level's slot: with 100 levels a slot is 9 wide, and the first centre is 50 +
  // 4.5 = 54.5.
  const auto fnX = [&](std::size_t n) { return fLeft + fStep * (static_cast<double>(n) + 0.5); };
  // SVG counts y downwards, so the share is inverted: 1 lies at 30, 0.5 at 160 and 0 at 290.
  // Shares outside 0..1 are held at the edges.
  const auto fnY = [&](double fShare) { return fTop + fHeight * (1.0 - std::clamp(fShare, 0.0, 1.0)); };
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << fLeft + fWidth + 30 << "\" height=\""
    << fTop + fHeight + 60 << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  s << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (const double fShare : {0.0, 0.5, 1.0}) {
    s << "<line x1=\"" << fLeft << "\" x2=\"" << fLeft + fWidth << "\" y1=\"" << fnY(fShare) << "\" y2=\""
      << fnY(fShare) << "\" stroke=\"#ccc\"/><text x=\"" << fLeft - 6 << "\" y=\"" << fnY(fShare) + 4
      << "\" text-anchor=\"end\">" << static_cast<int>(fShare * 100) << " %</text>\n";
  }
  // Sections: a shaded band every other ten levels, named by its first level.
  for (std::size_t n = 0; n < rLevels.size(); ++n) {
    const std::int32_t nLevel = rLevels[n]["level"].get<std::int32_t>();
    // Levels 1, 11, 21 and so on open a section. The first level drawn gets a mark too, so a range
    // from 15 starts with (15 - 1) / 10 + 1 = section 2.
    if ((nLevel - 1) % 10 != 0 && n != 0) continue;
    const double fX = fLeft + fStep * static_cast<double>(n);
    s << "<line x1=\"" << fX << "\" x2=\"" << fX << "\" y1=\"" << fTop << "\" y2=\"" << fTop + fHeight
      << "\" stroke=\"#888\" stroke-dasharray=\"4 3\"/><text x=\"" << fX + 3 << "\" y=\"" << fTop - 6 << "\">section "
      << (nLevel - 1) / 10 + 1 << "</text>\n";
  }
  struct SSeries {
    const char* szPlayer;
    const char* szColour;
  };
  // The player names double as the keys of the level reports and as class names in the picture, so
  // they must match the keys that CmdSurvey writes.
  for (const SSeries& sSeries : {SSeries{"strong", "#1f5fbf"}, SSeries{"ordinary", "#d9731a"}}) {
    s << "<polyline class=\"" << sSeries.szPlayer << "\" fill=\"none\" stroke=\"" << sSeries.szColour
      << "\" stroke-width=\"2\" points=\"";
    for (std::size_t n = 0; n < rLevels.size(); ++n) {
      s << fnX(n) << "," << fnY(rLevels[n][sSeries.szPlayer].value("winRate", 0.0)) << " ";
    }
    s << "\"/>\n";
    for (std::size_t n = 0; n < rLevels.size(); ++n) {
      const double fStars = rLevels[n][sSeries.szPlayer].value("stars", 0.0);
      // Dividing by 3 puts stars on the same axis as the win rates: a median of 1 star lies a
      // third of the way up, at y 203.3.
      s << "<circle class=\"" << sSeries.szPlayer << "-stars\" cx=\"" << fnX(n) << "\" cy=\"" << fnY(fStars / 3.0)
        << "\" r=\"3\" fill=\"" << sSeries.szColour << "\" fill-opacity=\"0.5\"/>\n";
    }
  }
  for (std::size_t n = 0; n < rLevels.size(); ++n) {
    const std::int32_t nLevel = rLevels[n]["level"].get<std::int32_t>();
    // Up to 20 levels each get a number; beyond that only multiples of five do, to keep the labels
    // apart.
    if (nLevel % 5 != 0 && rLevels.size() > 20) continue;
    s << "<text x=\"" << fnX(n) << "\" y=\"" << fTop + fHeight + 15 << "\" text-anchor=\"middle\">" << nLevel
      << "</text>\n";
  }
  const double fKey = fTop + fHeight + 40;
  s << "<text x=\"" << fLeft << "\" y=\"" << fKey
    << "\">lines: share of seeds won; dots: median stars (top = 3); blue: strong player, orange: ordinary "
       "player</text>\n";
  s << "</svg>\n";
  return s.str();
}

// survey [FIRST LAST] [SEEDS] [SECONDS] [ORDINARY-SEEDS] [PICTURE.svg]
nlohmann::ordered_json CmdSurvey(CLab& rLab, const std::string& szArgs) {
  (void)rLab;
  std::istringstream sWords(szArgs);
  std::vector<std::string> rWords;
  for (std::string szWord; sWords >> szWord;) rWords.push_back(szWord);
  std::string szPicture;
  if (!rWords.empty() && rWords.back().size() > 4 && rWords.back().ends_with(".svg")) {
    szPicture = rWords.back();
    rWords.pop_back();
  }
  if (rWords.size() == 1 || rWords.size() > 5) {
    throw CLab::Error("survey takes [FIRST LAST] [SEEDS] [SECONDS] [ORDINARY-SEEDS] [PICTURE.svg]");
  }
  const std::int32_t nFirst = rWords.size() >= 2 ? CLab::ParseInt(rWords[0], "the first level") : 1;
  const std::int32_t nLast = rWords.size() >= 2 ? CLab::ParseInt(rWords[1], "the last level") : 100;
  const std::int32_t nSeeds = rWords.size() >= 3 ? CLab::ParseInt(rWords[2], "the seeds") : 5;
  const std::int32_t nSeconds = rWords.size() >= 4 ? CLab::ParseInt(rWords[3], "the seconds") : 60;
  // The ordinary player is quick and varies more from seed to seed: it may take more of them.
  const std::int32_t nOrdinarySeeds = rWords.size() >= 5 ? CLab::ParseInt(rWords[4], "the ordinary seeds") : nSeeds;
  if (nFirst < 1 || nLast > 100 || nFirst > nLast) throw CLab::Error("the levels must be a range within 1..100");
  if (nSeeds < 1 || nSeeds > 1000) throw CLab::Error("the seeds must be from 1 to 1000");
  if (nOrdinarySeeds < 1 || nOrdinarySeeds > 1000) throw CLab::Error("the ordinary seeds must be from 1 to 1000");
  if (nSeconds < 1 || nSeconds > 3600) throw CLab::Error("the seconds must be from 1 to 3600");

  std::vector<SJob> rJobs;
  for (std::int32_t nLevel = nFirst; nLevel <= nLast; ++nLevel) {
    for (std::int32_t nSeed = 1; nSeed <= std::max(nSeeds, nOrdinarySeeds); ++nSeed) {
      if (nSeed <= nSeeds) rJobs.push_back({nLevel, nSeed, false});
      if (nSeed <= nOrdinarySeeds) rJobs.push_back({nLevel, nSeed, true});
    }
  }
  const auto sStart = std::chrono::steady_clock::now();
  std::vector<nlohmann::ordered_json> rDone(rJobs.size());
  // Levels are written in order, each once all its solves are in.
  std::int32_t nWritten = nFirst;
  std::vector<nlohmann::ordered_json> rLevelLines;
  const std::size_t nPerLevel = static_cast<std::size_t>(nSeeds) + static_cast<std::size_t>(nOrdinarySeeds);
  const auto fnWriteReady = [&] {
    while (nWritten <= nLast) {
      const std::size_t nBase = static_cast<std::size_t>(nWritten - nFirst) * nPerLevel;
      std::vector<nlohmann::ordered_json> rStrong;
      std::vector<nlohmann::ordered_json> rOrdinary;
      for (std::size_t n = nBase; n < nBase + nPerLevel; ++n) {
        if (rDone[n].is_null()) return;
        (rJobs[n].bOrdinary ? rOrdinary : rStrong).push_back(rDone[n]);
      }
      rLevelLines.push_back({{"cmd", "survey"},
                             {"level", nWritten},
                             {"seeds", nSeeds},
                             {"ordinarySeeds", nOrdinarySeeds},
                             {"strong", Summary(rStrong)},
                             {"ordinary", Summary(rOrdinary)}});
      std::cout << App::ReportText(rLevelLines.back()) << std::endl;
      ++nWritten;
    }
  };

  for (std::size_t nJob = 0; nJob < rJobs.size(); ++nJob) {
    const SJob& s = rJobs[nJob];
    try {
      nlohmann::ordered_json sReport =
          CSolver::Solve(s.nLevel, static_cast<std::uint64_t>(s.nSeed), nSeconds, s.bOrdinary);
      sReport.erase("script");
      rDone[nJob] = std::move(sReport);
    } catch (const std::exception& e) {
      rDone[nJob] = {{"error", e.what()}};
    }
    const double fElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - sStart).count();
    std::cerr << "\rsurvey: " << nJob + 1 << "/" << rJobs.size() << " solves, level " << s.nLevel << ", "
              << static_cast<std::int64_t>(fElapsed) << " s" << std::flush;
    fnWriteReady();
  }
  std::cerr << "\n";
  fnWriteReady();
  // A solve that broke is no lost level: the survey says so and fails.
  const auto fnBroken = [](const nlohmann::ordered_json& s) { return s.contains("error"); };
  const auto itBroken = std::find_if(rDone.begin(), rDone.end(), fnBroken);
  if (itBroken != rDone.end()) {
    const auto nBroken = std::count_if(rDone.begin(), rDone.end(), fnBroken);
    throw CLab::Error(std::to_string(nBroken) + " of " + std::to_string(rDone.size()) +
                      " solves failed, the first with: " + (*itBroken)["error"].get<std::string>());
  }
  if (!szPicture.empty()) {
    // Whole or not at all: a full disk leaves no half picture under the name.
    if (std::string szWhy; !engine::backend::WriteWholeFile(szPicture, Picture(rLevelLines), szWhy)) {
      throw CLab::Error("cannot write the picture " + szPicture + ": " + szWhy);
    }
  }
  const double fElapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - sStart).count();
  return {{"cmd", "survey"},
          {"first", nFirst},
          {"last", nLast},
          {"seeds", nSeeds},
          {"ordinarySeeds", nOrdinarySeeds},
          {"seconds", std::round(fElapsed)}};
}

// survey-picture LINES PICTURE.svg: the picture of a survey run in parts (several lab processes
// over ranges of levels), from their level lines gathered in one file.
nlohmann::ordered_json CmdSurveyPicture(CLab& rLab, const std::string& szArgs) {
  (void)rLab;
  std::istringstream sWords(szArgs);
  std::string szLines;
  std::string szPicture;
  std::string szMore;
  if (!(sWords >> szLines >> szPicture) || (sWords >> szMore)) {
    throw CLab::Error("survey-picture takes LINES PICTURE.svg");
  }
  std::string szText;
  std::string szWhy;
  constexpr std::size_t kLinesLimit = 4u << 20;
  if (!engine::ReadWholeFile(szLines, kLinesLimit, szText, szWhy)) {
    throw CLab::Error("cannot read the survey lines " + szLines + ": " + szWhy);
  }
  std::map<std::int32_t, nlohmann::ordered_json> rByLevel;
  std::istringstream sText(szText);
  for (std::string szLine; std::getline(sText, szLine);) {
    const nlohmann::ordered_json sLine = nlohmann::ordered_json::parse(szLine, nullptr, false);
    if (!sLine.is_object() || sLine.value("cmd", "") != "survey" || !sLine.contains("level") ||
        !sLine.contains("strong") || !sLine.contains("ordinary")) {
      continue;  // the survey's end line, or another command's
    }
    rByLevel[sLine["level"].get<std::int32_t>()] = sLine;
  }
  if (rByLevel.empty()) throw CLab::Error("no survey level lines in " + szLines);
  std::vector<nlohmann::ordered_json> rLevelLines;
  for (const auto& [nLevel, sLine] : rByLevel) rLevelLines.push_back(sLine);
  if (!engine::backend::WriteWholeFile(szPicture, Picture(rLevelLines), szWhy)) {
    throw CLab::Error("cannot write the picture " + szPicture + ": " + szWhy);
  }
  return {{"cmd", "survey-picture"}, {"levels", rLevelLines.size()}};
}

const bool kRegistered = [] {
  CLab::Commands().emplace("survey", &CmdSurvey);
  CLab::Commands().emplace("survey-picture", &CmdSurveyPicture);
  return true;
}();

}  // namespace
}  // namespace Game
