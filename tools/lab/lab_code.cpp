// The lab's level-code commands: the code of the loaded level, a level loaded from a code, and
// a code proved by the line search and confirmed by the game.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/grid_play.h"
#include "game/rules/line_search.h"
#include "lab.h"
#include "lab_scene.h"
#include "lab_solve.h"
#include "levels/level_code.h"
#include "levels/level_format.h"
#include "levels/levels.h"

namespace Game {
namespace {

// The level a code stands in for: its table slot, so that solve and the game play it as any.
constexpr std::int32_t kCodeSlot = 0;

SLevelFile LoadedFile(CLab& rLab) {
  rLab.Loaded();
  const std::int32_t nLevel = CLevels::CurrentLevel();
  SLevelFile sFile;
  sFile.nShooters = CLevels::LevelShooters(nLevel);
  sFile.nStars = CLevels::LevelStarDifficulty(nLevel);
  sFile.nGoal = CLevels::LevelGoal(nLevel);
  sFile.szHelp = CLevels::LevelHelp(nLevel);
  sFile.szLayout = rLab.LayoutText();
  sFile.nRows = CLevelFormat::Read(sFile.szLayout, CLevels::SectionColourMap(rLab.LayoutSection())).nRows;
  return sFile;
}

SLevelFile Decoded(const std::string& szCode) {
  std::string szError;
  std::optional<SLevelFile> sFile = CLevelCode::Decode(szCode, szError);
  if (!sFile) throw CLab::Error(szError);
  return *sFile;
}

// code: the code of the loaded level.
nlohmann::ordered_json CmdCode(CLab& rLab, const std::string& szArgs) {
  if (!szArgs.empty()) throw CLab::Error("code takes no arguments");
  std::string szError;
  const std::optional<std::string> szCode = CLevelCode::Encode(LoadedFile(rLab), szError);
  if (!szCode) throw CLab::Error("the loaded level has no code: " + szError);
  return {{"cmd", "code"}, {"code", *szCode}, {"length", szCode->size()}};
}

// decode CODE: the level of CODE in place of level 1, loaded.
nlohmann::ordered_json CmdDecode(CLab& rLab, const std::string& szArgs) {
  if (szArgs.empty()) throw CLab::Error("decode needs a level code");
  const SLevelFile sFile = Decoded(szArgs);
  CLevels::SetLevelFile(kCodeSlot, sFile);
  rLab.LoadLevel(kCodeSlot);
  return {{"cmd", "decode"},       {"level", kCodeSlot},
          {"rows", sFile.nRows},   {"shooters", sFile.nShooters},
          {"stars", sFile.nStars}, {"goal", sFile.nGoal == SLevelFile::POP_IN_TIME ? "pop-in-time" : "pop-the-top"},
          {"help", sFile.szHelp},  {"bubbles", rLab.Loaded().Grid->m_bBubblesInGrid}};
}

// prove CODE [SEED] [SECONDS]: the line search on the level of CODE (what the level editor's
// Prove shows: the play model's figures), then its line confirmed by the real game: whether
// the game plays it to the same end in as many shots, and the game's own figures. SECONDS caps
// the search's processor time; the candidates it may try decide it otherwise.
nlohmann::ordered_json CmdProve(CLab& rLab, const std::string& szArgs) {
  (void)rLab;
  std::istringstream sWords(szArgs);
  std::vector<std::string> rWords;
  for (std::string szWord; sWords >> szWord;) rWords.push_back(szWord);
  if (rWords.empty() || rWords.size() > 3) throw CLab::Error("prove takes CODE [SEED] [SECONDS]");
  const SLevelFile sFile = Decoded(rWords[0]);
  const std::int32_t nSeed = rWords.size() > 1 ? CLab::ParseInt(rWords[1], "the seed") : 1;
  if (nSeed < 0) throw CLab::Error("the seed cannot be negative");
  const std::int32_t nSeconds = rWords.size() > 2 ? CLab::ParseInt(rWords[2], "the seconds") : 60;
  if (nSeconds < 1 || nSeconds > 3600) throw CLab::Error("the seconds must be from 1 to 3600");
  CLevels::SetLevelFile(kCodeSlot, sFile);
  const auto sStart = std::chrono::steady_clock::now();
  const double fStart = CLab::ProcessorSeconds();
  Rules::CLineSearch sSearch(sFile, CLevels::SectionColourMap(kCodeSlot / 10), static_cast<std::uint64_t>(nSeed));
  // The editor's slices, until the search is over or the time is up.
  while (!sSearch.Step(2000) && CLab::ProcessorSeconds() - fStart < nSeconds) {
  }
  const Rules::SProof& sProof = sSearch.Result();
  const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sStart).count();
  const nlohmann::ordered_json sGame = CSolver::Confirm(kCodeSlot + 1, static_cast<std::uint64_t>(nSeed), sProof.rLine);
  const bool bConfirmed =
      sGame["won"].get<bool>() == sProof.bWon && sGame["shotsUsed"].get<std::int32_t>() == sProof.nShotsUsed;
  nlohmann::ordered_json sScript = nlohmann::ordered_json::array();
  if (sProof.bWon) {
    std::istringstream sLines(sProof.Script());
    for (std::string szLine; std::getline(sLines, szLine);) sScript.push_back(szLine);
  }
  return {{"cmd", "prove"},
          {"seed", nSeed},
          {"won", sProof.bWon},
          {"shotsUsed", sProof.nShotsUsed},
          {"shotsGiven", sProof.nShotsGiven},
          {"stars", sProof.nStars},
          {"starPoints", sProof.nStarPoints},
          {"starsGiven", sFile.nStars},
          {"suggestedStars", sProof.bWon ? nlohmann::ordered_json(sProof.nSuggestedStars) : nlohmann::ordered_json()},
          {"shotsSimulated", sSearch.Tried()},
          {"seconds", std::round(fSeconds * 1000.0) / 1000.0},
          {"confirmed", bConfirmed},
          {"game",
           {{"won", sGame["won"]},
            {"shotsUsed", sGame["shotsUsed"]},
            {"stars", sGame["stars"]},
            {"starPoints", sGame["starPoints"]},
            {"score", sGame["score"]}}},
          {"script", sScript}};
}

const bool kRegistered = [] {
  CLab::Commands().emplace("code", &CmdCode);
  CLab::Commands().emplace("decode", &CmdDecode);
  CLab::Commands().emplace("prove", &CmdProve);
  return true;
}();

}  // namespace
}  // namespace Game
