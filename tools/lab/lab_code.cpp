// The lab's level-code commands: the code of the loaded level, a level loaded from a code, and
// a code proved by the strong player.
#include <algorithm>
#include <sstream>
#include <vector>

#include "game/play/grid_play.h"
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

// prove CODE [SEED] [SECONDS]: the strong player on the level of CODE.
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
  const nlohmann::ordered_json sSolve =
      CSolver::Solve(kCodeSlot + 1, static_cast<std::uint64_t>(nSeed), nSeconds, false);
  const bool bWon = sSolve["won"].get<bool>();
  // The gauge fills at the points the strong line earned, a little lower so that a player
  // as good as it is sure of all three stars; a level it cannot win suggests nothing.
  const std::int32_t nPoints = sSolve["starPoints"].get<std::int32_t>();
  const nlohmann::ordered_json sSuggested =
      bWon ? nlohmann::ordered_json(std::max(10, nPoints / 10 * 10)) : nlohmann::ordered_json();
  return {{"cmd", "prove"},
          {"seed", nSeed},
          {"won", bWon},
          {"shotsUsed", sSolve["shotsUsed"]},
          {"shotsGiven", sSolve["shotsGiven"]},
          {"stars", sSolve["stars"]},
          {"starPoints", nPoints},
          {"starsGiven", sFile.nStars},
          {"suggestedStars", sSuggested},
          {"seconds", sSolve["seconds"]},
          {"script", bWon ? sSolve["script"] : nlohmann::ordered_json::array()}};
}

const bool kRegistered = [] {
  CLab::Commands().emplace("code", &CmdCode);
  CLab::Commands().emplace("decode", &CmdDecode);
  CLab::Commands().emplace("prove", &CmdProve);
  return true;
}();

}  // namespace
}  // namespace Game
