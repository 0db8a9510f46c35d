// The lab's players: `solve` plays a level of the real game headless and reports a line of
// shots that wins it, as a script the game itself can replay.
//
// The strong player's search is the rules' (game/rules/solver.h): every shot that lands in a
// cell of its own (and the same after a swap) tried on a copy of the board. Here the shot it
// picks is played by the real headless game, whose state the next choice reads, and what it
// reports is the game's. The ordinary player looks one shot ahead at a few aims, without
// swaps, and its hand shakes a few degrees.
#include "lab_solve.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "app/flow/scene_names.h"
#include "app/scenes/game_scene.h"
#include "app/script/game_run.h"
#include "app/script/report.h"
#include "app/script/run_options.h"
#include "app/script/script.h"
#include "engine/backend/platform.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "game/grid/grid_observer.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/shooter.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/rules/kind_rules.h"
#include "game/rules/shot_path.h"
#include "game/rules/solver.h"
#include "game/view/game_camera.h"
#include "lab.h"
#include "levels/level_file.h"
#include "levels/levels.h"

namespace Game {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds of game time a line may wait for the launcher, the win or the result dialog.
constexpr const char* kWait = "60";
// Processor seconds a search goes on looking for more stars once it has a starred win.
constexpr double kEnough = 2.0;
// Processor seconds a search goes on looking for a starred win once it has any win.
constexpr double kWonEnough = 4.0;

double SecondsSince(Clock::time_point sStart) { return std::chrono::duration<double>(Clock::now() - sStart).count(); }

// One run of the game, as `hexpop --headless --scene Game --seed SEED` with the level chosen.
class CRun {
 public:
  CRun(std::int32_t nLevel, std::uint64_t nSeed) {
    // The options the replay is run with, read by the game's own parser.
    const std::string szSeed = std::to_string(nSeed);
    const char* const szArgs[] = {"hexpop", "--headless",  "--scene", App::CGameScene::SCENE_NAME,
                                  "--seed", szSeed.c_str()};
    const App::SParsedRunOptions sParsed = App::ParseRunOptions(6, szArgs);
    if (!sParsed.Ok()) throw CLab::Error("cannot read the game's options: " + sParsed.szError);
    const App::SRunOptions& sOptions = sParsed.sOptions;
    std::string szError;
    m_rPlatform = engine::backend::Platform::Create(sOptions.engine, szError);
    if (!m_rPlatform) throw CLab::Error("cannot start a headless game: " + szError);
    App::SetCurrentRunOptions(sOptions);
    App::ClearApplicationFailure();
    engine::Engine& rEngine = m_rPlatform->GetEngine();
    CLevels::KeepProgressOnSave(*rEngine.settings);
    rEngine.settings->SetInt("HighestLevel", nLevel);
    rEngine.settings->SetInt("CurrentLevel", nLevel);
    rEngine.SeedRandom(nSeed);
    App::RegisterGameScenes(rEngine.scenes);
    rEngine.scenes.Load(App::CGameScene::SCENE_NAME);
    m_rReport = std::make_unique<App::CReport>("/dev/null");
  }

  // Plays script lines to their end; false when one failed or the game stopped.
  bool Play(const std::string& szLines) {
    App::CScript sScript;
    std::string szError;
    if (!App::CScript::Parse(szLines, sScript, szError)) throw CLab::Error("bad solver line: " + szError);
    App::CScriptRunner sRunner(*m_rPlatform, std::move(sScript), *m_rReport);
    return App::RunLoop(*m_rPlatform, &sRunner, -1.0) == "script";
  }

  // After a shot: runs until the launcher is ready again (as `until ready` decides), or the
  // level is decided. "ready", "won", "lost" or "stuck".
  std::string Settle() {
    engine::Engine& rEngine = m_rPlatform->GetEngine();
    std::int32_t nReadySince = -1;
    for (std::int32_t nFrame = 0; nFrame < 60 * 60; ++nFrame) {
      const std::string szState = State();
      if (szState == "won" || szState == "result") return "won";
      if (szState == "lost") return "lost";
      if (App::CScriptRunner::Holds(App::SCommand::READY, {})) {
        if (nReadySince < 0) nReadySince = rEngine.time.FrameCount();
        if (rEngine.time.FrameCount() > nReadySince) return "ready";
      } else {
        nReadySince = -1;
      }
      m_rPlatform->RunFrame();
    }
    return "stuck";
  }

  // After a win: plays on to the result dialog and reads the stars it shows.
  std::int32_t FinalStars() {
    const std::string szTail = std::string("until won ") + kWait + "\nuntil dialog MessageWon " + kWait + "\n";
    Play(szTail);
    const CGrid* rGrid = Grid();
    return rGrid != nullptr && rGrid->Guage != nullptr ? rGrid->Guage->Stars() : 0;
  }

  std::string State() {
    const CGrid* rGrid = Grid();
    return rGrid != nullptr ? App::CReport::PlayState(*rGrid) : "none";
  }
  CGrid* Grid() { return App::CReport::PlayGrid(m_rPlatform->GetEngine()); }

 private:
  std::unique_ptr<engine::backend::Platform> m_rPlatform;
  std::unique_ptr<App::CReport> m_rReport;
};

// --- What the players read off the game --------------------------------------------------

using Rules::CBoard;
using Rules::kTension;
using Rules::kWidest;
using Rules::SCandidate;
using Rules::SPos;
using Rules::SState;
using Rules::SStyle;

std::int32_t LoadedColour(const CGrid& rGrid) {
  const CShooter* rShooter = rGrid.Crossbow != nullptr ? rGrid.Crossbow->Shooter() : nullptr;
  return rShooter != nullptr ? static_cast<std::int32_t>(rShooter->Colour()) : -1;
}
std::int32_t HeldColour(const CGrid& rGrid) {
  const CShooter* rShooter = rGrid.Squirrel != nullptr ? rGrid.Squirrel->HeldShooter() : nullptr;
  return rShooter != nullptr ? static_cast<std::int32_t>(rShooter->Colour()) : -1;
}

SState ReadState(const CGrid& rGrid) {
  SState s;
  s.sBoard = rGrid.Board();
  if (rGrid.Crossbow != nullptr) {
    const engine::Vec2 sPivot = rGrid.Crossbow->GetTransform().Position().XY();
    s.sPivot = {sPivot.x, sPivot.y};
  }
  s.nLoaded = LoadedColour(rGrid);
  s.nHeld = HeldColour(rGrid);
  s.nShotsLeft = rGrid.ShooterTotal();
  return s;
}

// --- The players ----------------------------------------------------------------------------

std::string ShotLines(const SCandidate& s) {
  return std::string(s.bSwap ? "tap Squirrel\n" : "") + "shoot " + Rules::AngleText(s.fAngle) + " " +
         Rules::AngleText(kTension) + "\n";
}

struct SResult {
  bool bWon = false;
  std::int32_t nShotsUsed = 0;
  std::int32_t nShotsGiven = 0;
  std::int32_t nScore = 0;
  std::int32_t nStars = 0;
  // Points the star gauge counted, whatever the level's star total.
  std::int32_t nStarPoints = 0;
  std::int32_t nBubblesLeft = 0;
  std::int64_t nCandidates = 0;
  std::vector<std::string> rScript;
  std::vector<Rules::SShotChoice> rShots;
  double fSeconds = 0.0;
};

void Add(std::vector<std::string>& rScript, const std::string& szLines) {
  std::istringstream sLines(szLines);
  for (std::string szLine; std::getline(sLines, szLine);) {
    if (!szLine.empty()) rScript.push_back(szLine);
  }
}

// What chooses each shot of a line from the game's state: nothing stops the line.
using FnChoose = std::function<std::optional<SCandidate>(const CGrid& rGrid, std::int32_t nShot)>;

// Plays one line from the ready start to the level's end (or until fnChoose stops it), each
// shot played by the real game, whose state the next choice reads.
SResult PlayLine(CRun& sRun, const FnChoose& fnChoose) {
  SResult sResult;
  const std::string szReady = std::string("until ready ") + kWait + "\n";
  Add(sResult.rScript, szReady);
  sResult.nShotsGiven = sRun.Grid()->ShooterTotal();
  std::string szEnd = "ready";
  while (szEnd == "ready") {
    const std::optional<SCandidate> sChosen = fnChoose(*sRun.Grid(), sResult.nShotsUsed);
    if (!sChosen) break;
    const std::string szShot = ShotLines(*sChosen);
    if (!sRun.Play(szShot)) break;
    Add(sResult.rScript, szShot);
    sResult.rShots.push_back({sChosen->fAngle, sChosen->bSwap});
    ++sResult.nShotsUsed;
    szEnd = sRun.Settle();
    if (szEnd == "ready") Add(sResult.rScript, szReady);
  }

  if (szEnd == "won") {
    const std::string szTail = std::string("until won ") + kWait + "\nuntil dialog MessageWon " + kWait + "\nreport\n";
    sResult.bWon = sRun.Play(szTail);
    Add(sResult.rScript, szTail);
  } else if (szEnd == "lost") {
    // The last shot's pop, gems and star points are in once the lost dialog is up.
    const std::string szTail = std::string("until dialog MessageLost ") + kWait + "\nreport\n";
    sRun.Play(szTail);
    Add(sResult.rScript, szTail);
  }
  if (const CGrid* rGrid = sRun.Grid()) {
    sResult.nScore = rGrid->Score != nullptr ? rGrid->Score->Number : 0;
    sResult.nStars = rGrid->Guage != nullptr ? rGrid->Guage->Stars() : 0;
    sResult.nStarPoints = rGrid->StarsCounter();
    sResult.nBubblesLeft = rGrid->m_bBubblesInGrid;
  }
  return sResult;
}

// A line in the style given. Once the solve's budget is spent, the rest of the line is the
// ordinary player's, so that even a losing line's figures are those of a level played out.
SResult PlayLine(CRun& sRun, const SStyle& sStyle, std::int32_t nLevel, std::uint64_t nSeed, double fSeconds,
                 double fStart, bool bOrdinary) {
  // The ordinary player's hand: its own source, so that its shakes leave the game's alone.
  engine::Random sHand = Rules::OrdinaryHand(nSeed, nLevel);
  std::int64_t nCandidates = 0;
  SResult sResult = PlayLine(sRun, [&](const CGrid& rGrid, std::int32_t nShot) -> std::optional<SCandidate> {
    const SState s = ReadState(rGrid);
    if (bOrdinary || CLab::ProcessorSeconds() - fStart >= fSeconds) return Rules::OrdinaryShot(s, sHand);
    return Rules::ChooseShot(sStyle, s, nShot, nCandidates);
  });
  sResult.nCandidates = nCandidates;
  return sResult;
}

bool Better(const SResult& a, const SResult& b) {
  return Rules::Better({a.bWon, a.nStars, a.nShotsUsed, a.nBubblesLeft},
                       {b.bWon, b.nStars, b.nShotsUsed, b.nBubblesLeft});
}

}  // namespace

struct CSearchState::SData {
  SState sState;
  std::vector<Rules::SReach> rAims;
  std::vector<SCandidate> rCandidates;
  SStyle sStyle;
};

CSearchState::CSearchState(const CGrid& rGrid) : m_rData(std::make_unique<SData>()) {
  m_rData->sState = ReadState(rGrid);
  m_rData->rAims = Rules::DistinctAims(m_rData->sState);
  m_rData->rCandidates = Rules::CandidatesOf(m_rData->sState, m_rData->rAims);
}

CSearchState::~CSearchState() = default;

std::size_t CSearchState::Candidates() const { return m_rData->rCandidates.size(); }

float CSearchState::Try(std::size_t n) const {
  return Rules::TryOnBoard(m_rData->sStyle, m_rData->sState, m_rData->rCandidates[n], m_rData->rAims).fValue;
}

namespace {

// The strong (or the ordinary) player's best line of level nLevel, each shot played by the game.
SResult SolveLine(std::int32_t nLevel, std::uint64_t nSeed, double fSeconds, bool bOrdinary) {
  const Clock::time_point sStart = Clock::now();
  const double fStart = CLab::ProcessorSeconds();
  // Each attempt plays the level from its start in a game of its own.
  const auto fnRun = [&] {
    auto rRun = std::make_unique<CRun>(nLevel - 1, nSeed);
    if (!rRun->Play(std::string("until ready ") + kWait + "\n")) {
      throw CLab::Error("level " + std::to_string(nLevel) + " never became ready to shoot");
    }
    return rRun;
  };
  std::unique_ptr<CRun> rRun = fnRun();
  SResult sResult;
  std::int64_t nCandidates = 0;
  std::int32_t nAttempts = 0;
  if (bOrdinary) {
    sResult = PlayLine(*rRun, SStyle{}, nLevel, nSeed, fSeconds, fStart, true);
  } else {
    // The plain one-shot search first, then the one that looks a shot further; then, while the
    // budget lasts and no starred win is found (or for a little while after, for more stars; a
    // starless win stops it after a few seconds),
    // quick searches that weigh stars and chains
    // differently (a third of them putting off starless wins while shots are plenty) and set
    // near ties apart by a seeded shake. HEXPOP_SOLVE_TRACE says how each attempt ended.
    const std::int32_t nGiven = rRun->Grid()->ShooterTotal();
    const std::vector<SStyle> rStyles = Rules::StrongStyles(nSeed, nLevel, nGiven);
    bool bAny = false;
    for (const SStyle& sStyle : rStyles) {
      if (CLab::ProcessorSeconds() - fStart >= fSeconds) break;
      if (!rRun) rRun = fnRun();
      const SResult sTried = PlayLine(*rRun, sStyle, nLevel, nSeed, fSeconds, fStart, false);
      rRun.reset();
      ++nAttempts;
      nCandidates += sTried.nCandidates;
      if (std::getenv("HEXPOP_SOLVE_TRACE") != nullptr) {
        std::fprintf(stderr,
                     "attempt look %d stars %.1f chain %.1f hold %d: won %d shots %d stars %d left %d at %.1f s\n",
                     sStyle.bLook ? 1 : 0, static_cast<double>(sStyle.fStars), static_cast<double>(sStyle.fChain),
                     sStyle.nHoldBelow, sTried.bWon ? 1 : 0, sTried.nShotsUsed, sTried.nStars, sTried.nBubblesLeft,
                     SecondsSince(sStart));
      }
      if (!bAny || Better(sTried, sResult)) sResult = sTried;
      bAny = true;
      // A starred win ends the search once it has had kEnough seconds to find more stars.
      const double fSpent = CLab::ProcessorSeconds() - fStart;
      if (sResult.bWon && (sResult.nStars >= 3 || (sResult.nStars >= 1 && fSpent >= kEnough) || fSpent >= kWonEnough)) {
        break;
      }
    }
    if (!bAny) throw CLab::Error("the search of level " + std::to_string(nLevel) + " broke");
  }
  if (std::getenv("HEXPOP_SOLVE_TRACE") != nullptr) {
    std::fprintf(stderr, "search: %d attempts, %lld candidates, %.2f s of processor\n", nAttempts,
                 static_cast<long long>(nCandidates), CLab::ProcessorSeconds() - fStart);
  }
  sResult.fSeconds = SecondsSince(sStart);
  return sResult;
}

}  // namespace

nlohmann::ordered_json CSolver::Solve(std::int32_t nLevel, std::uint64_t nSeed, double fSeconds, bool bOrdinary) {
  const SResult sResult = SolveLine(nLevel, nSeed, fSeconds, bOrdinary);
  return {{"cmd", "solve"},
          {"level", nLevel},
          {"seed", nSeed},
          {"player", bOrdinary ? "ordinary" : "strong"},
          {"won", sResult.bWon},
          {"shotsUsed", sResult.nShotsUsed},
          {"shotsGiven", sResult.nShotsGiven},
          {"score", sResult.nScore},
          {"stars", sResult.nStars},
          {"starPoints", sResult.nStarPoints},
          {"bubblesLeft", sResult.nBubblesLeft},
          {"seconds", std::round(sResult.fSeconds * 1000.0) / 1000.0},
          {"script", sResult.rScript}};
}

nlohmann::ordered_json CSolver::Confirm(std::int32_t nLevel, std::uint64_t nSeed,
                                        const std::vector<Rules::SShotChoice>& rLine) {
  CRun sRun(nLevel - 1, nSeed);
  if (!sRun.Play(std::string("until ready ") + kWait + "\n")) {
    throw CLab::Error("level " + std::to_string(nLevel) + " never became ready to shoot");
  }
  const SResult sResult = PlayLine(sRun, [&](const CGrid&, std::int32_t nShot) -> std::optional<SCandidate> {
    if (static_cast<std::size_t>(nShot) >= rLine.size()) return std::nullopt;
    const Rules::SShotChoice& s = rLine[static_cast<std::size_t>(nShot)];
    return SCandidate{s.fAngle, s.bSwap, 0.0f, {}};
  });
  return {{"won", sResult.bWon},      {"shotsUsed", sResult.nShotsUsed},   {"score", sResult.nScore},
          {"stars", sResult.nStars},  {"starPoints", sResult.nStarPoints}, {"bubblesLeft", sResult.nBubblesLeft},
          {"script", sResult.rScript}};
}

namespace {

// solve N [SEED] [SECONDS] [ordinary]
nlohmann::ordered_json CmdSolve(CLab& rLab, const std::string& szArgs) {
  (void)rLab;
  std::istringstream sWords(szArgs);
  std::vector<std::string> rWords;
  for (std::string szWord; sWords >> szWord;) rWords.push_back(szWord);
  bool bOrdinary = false;
  if (!rWords.empty() && rWords.back() == "ordinary") {
    bOrdinary = true;
    rWords.pop_back();
  }
  if (rWords.empty() || rWords.size() > 3) throw CLab::Error("solve takes N [SEED] [SECONDS] [ordinary]");
  const std::int32_t nLevel = CLab::ParseInt(rWords[0], "the level");
  if (nLevel < 1 || nLevel > 100) throw CLab::Error("level " + rWords[0] + " is outside 1..100");
  const std::int32_t nSeed = rWords.size() > 1 ? CLab::ParseInt(rWords[1], "the seed") : 1;
  if (nSeed < 0) throw CLab::Error("the seed cannot be negative");
  const std::int32_t nSeconds = rWords.size() > 2 ? CLab::ParseInt(rWords[2], "the seconds") : 60;
  if (nSeconds < 1 || nSeconds > 3600) throw CLab::Error("the seconds must be from 1 to 3600");
  return CSolver::Solve(nLevel, static_cast<std::uint64_t>(nSeed), nSeconds, bOrdinary);
}

// The cell the last landed shot settled in.
class CSettled : public CGridObserver {
 public:
  std::optional<CGrid::POS> sCell;
  void OnShotSettled(CGrid::POS sPos) override { sCell = sPos; }
};

// aims [SHOTS] [SEED]: on every level, SHOTS shots at seeded random angles through the real
// game; how often the predicted cell is the one the shot settled in.
nlohmann::ordered_json CmdAims(CLab& rLab, const std::string& szArgs) {
  (void)rLab;
  std::istringstream sWords(szArgs);
  std::vector<std::string> rWords;
  for (std::string szWord; sWords >> szWord;) rWords.push_back(szWord);
  if (rWords.size() > 2) throw CLab::Error("aims takes [SHOTS] [SEED]");
  const std::int32_t nShots = !rWords.empty() ? CLab::ParseInt(rWords[0], "the shots") : 20;
  if (nShots < 1 || nShots > 1000) throw CLab::Error("the shots must be from 1 to 1000");
  const std::int32_t nSeed = rWords.size() > 1 ? CLab::ParseInt(rWords[1], "the seed") : 1;
  if (nSeed < 0) throw CLab::Error("the seed cannot be negative");
  std::int32_t nAgreed = 0;
  std::int32_t nTotal = 0;
  nlohmann::ordered_json sMissed = nlohmann::ordered_json::array();
  engine::Random sAngles(static_cast<std::uint64_t>(nSeed) * 7u + 3u);
  for (std::int32_t nLevel = 1; nLevel <= 100; ++nLevel) {
    CRun sRun(nLevel - 1, static_cast<std::uint64_t>(nSeed));
    if (!sRun.Play(std::string("until ready ") + kWait + "\n")) continue;
    for (std::int32_t n = 0; n < nShots; ++n) {
      CGrid* rGrid = sRun.Grid();
      if (rGrid == nullptr || rGrid->Crossbow == nullptr || rGrid->Crossbow->Shooter() == nullptr) break;
      const float fAngle = std::round(sAngles.Range(-kWidest, kWidest) * 100.0f) / 100.0f;
      const engine::Vec2 sPivot = rGrid->Crossbow->GetTransform().Position().XY();
      const std::optional<Rules::SPos> sPredicted =
          Rules::ShotCell(rGrid->Board(), {{sPivot.x, sPivot.y}, fAngle, kTension});
      CSettled sSettled;
      rGrid->Observer = &sSettled;
      const bool bShot = sRun.Play(ShotLines({fAngle, false, 0.0f}));
      const std::string szEnd = bShot ? sRun.Settle() : "stuck";
      if (CGrid* rAfter = sRun.Grid()) rAfter->Observer = nullptr;
      if (!sSettled.sCell) break;
      ++nTotal;
      if (sPredicted && sPredicted->nColumn == sSettled.sCell->nColumn && sPredicted->nRow == sSettled.sCell->nRow) {
        ++nAgreed;
      } else {
        sMissed.push_back(
            {{"level", nLevel},
             {"angle", fAngle},
             {"game", nlohmann::ordered_json::array({sSettled.sCell->nColumn, sSettled.sCell->nRow})},
             {"predicted", sPredicted ? nlohmann::ordered_json::array({sPredicted->nColumn, sPredicted->nRow})
                                      : nlohmann::ordered_json()}});
      }
      if (szEnd != "ready") break;
    }
  }
  return {{"cmd", "aims"},
          {"shots", nTotal},
          {"agreed", nAgreed},
          {"share", nTotal > 0 ? std::round(1e4 * nAgreed / nTotal) / 1e4 : 0.0},
          {"missed", sMissed}};
}

// Level index nIndex (0..99) as its file reads.
SLevelFile LevelFileOf(std::int32_t nIndex) {
  SLevelFile sFile;
  sFile.nShooters = CLevels::LevelShooters(nIndex);
  sFile.nStars = CLevels::LevelStarDifficulty(nIndex);
  sFile.nGoal = CLevels::LevelGoal(nIndex);
  sFile.szLayout = CLevels::LevelData()[static_cast<std::size_t>(nIndex)];
  sFile.nRows = CLevels::ReadLayout(nIndex).nRows;
  return sFile;
}

// The parts of the game's state the model's differs in: "board" (cells and counters), "random",
// "loaded", "held", "shots", "pivot"; empty when it agrees. Star points are left out: the gems'
// catches add theirs as the gems arrive, which the model can only estimate.
std::vector<std::string> Differences(const SState& sGame, const SState& sModel) {
  std::vector<std::string> rParts;
  const CBoard& a = sGame.sBoard;
  const CBoard& b = sModel.sBoard;
  bool bCells = a.m_nBubbles == b.m_nBubbles && a.m_nColourCount == b.m_nColourCount &&
                a.m_nChainScore == b.m_nChainScore && a.m_nChainLevel == b.m_nChainLevel &&
                a.m_nStarsTotal == b.m_nStarsTotal;
  for (std::size_t n = 0; bCells && n < a.m_rCells.size(); ++n) {
    bCells = a.m_rCells[n].nKind == b.m_rCells[n].nKind && a.m_rCells[n].nColour == b.m_rCells[n].nColour;
  }
  if (!bCells) rParts.emplace_back("board");
  if (!bCells && std::getenv("HEXPOP_MODEL_TRACE") != nullptr) {
    std::fprintf(stderr, "bubbles %d/%d chain %d,%d/%d,%d stars %d/%d of %d/%d\n", a.m_nBubbles, b.m_nBubbles,
                 a.m_nChainScore, a.m_nChainLevel, b.m_nChainScore, b.m_nChainLevel, a.m_nStars, b.m_nStars,
                 a.m_nStarsTotal, b.m_nStarsTotal);
    for (std::size_t n = 0; n < a.m_rCells.size(); ++n) {
      if (a.m_rCells[n].nKind != b.m_rCells[n].nKind || a.m_rCells[n].nColour != b.m_rCells[n].nColour) {
        std::fprintf(stderr, "  cell %zu,%zu game %d/%d model %d/%d\n", n % Rules::kColumns, n / Rules::kColumns,
                     a.m_rCells[n].nKind, a.m_rCells[n].nColour, b.m_rCells[n].nKind, b.m_rCells[n].nColour);
      }
    }
  }
  if (std::getenv("HEXPOP_MODEL_TRACE") != nullptr && (sGame.sPivot.fY != sModel.sPivot.fY)) {
    std::fprintf(stderr, "pivot game %.9g model %.9g\n", static_cast<double>(sGame.sPivot.fY),
                 static_cast<double>(sModel.sPivot.fY));
  }
  engine::Random sA = a.m_sRandom;
  engine::Random sB = b.m_sRandom;
  if (sA.Next() != sB.Next()) rParts.emplace_back("random");
  if (sGame.nLoaded != sModel.nLoaded) rParts.emplace_back("loaded");
  if (sGame.nHeld != sModel.nHeld) rParts.emplace_back("held");
  if (sGame.nShotsLeft != sModel.nShotsLeft) rParts.emplace_back("shots");
  // The bubbles hang on springs: a hit leaves the lowest one a little off its cell for a while,
  // and the camera follows where it is. Within kSway the pivot agrees.
  constexpr float kSway = 0.01f;
  if (std::fabs(sGame.sPivot.fX - sModel.sPivot.fX) > kSway || std::fabs(sGame.sPivot.fY - sModel.sPivot.fY) > kSway) {
    rParts.emplace_back("pivot");
  } else if (sGame.sPivot.fX != sModel.sPivot.fX || sGame.sPivot.fY != sModel.sPivot.fY) {
    rParts.emplace_back("pivotSway");
  }
  return rParts;
}

// model [SEED] [SECONDS]: on every level, the strong player's line (SECONDS of search, each
// shot played by the game) played again in the game and in the play model side by side; how
// often the model's state (board, random stream, colours, shots, pivot) agrees with the
// game's when the launcher is ready after a shot, and how often the level ends alike. The
// model runs on alone from the start: a difference carries on into the states after it.
nlohmann::ordered_json CmdModel(CLab& rLab, const std::string& szArgs) {
  (void)rLab;
  std::istringstream sWords(szArgs);
  std::vector<std::string> rWords;
  for (std::string szWord; sWords >> szWord;) rWords.push_back(szWord);
  if (rWords.size() > 3) throw CLab::Error("model takes [SEED] [SECONDS] [LAST | FIRST-LAST]");
  const std::int32_t nSeed = !rWords.empty() ? CLab::ParseInt(rWords[0], "the seed") : 1;
  if (nSeed < 0) throw CLab::Error("the seed cannot be negative");
  const std::int32_t nSeconds = rWords.size() > 1 ? CLab::ParseInt(rWords[1], "the seconds") : 5;
  if (nSeconds < 1 || nSeconds > 3600) throw CLab::Error("the seconds must be from 1 to 3600");
  // LEVELS: the last level (from 1), or FIRST-LAST.
  std::int32_t nFirst = 1;
  std::int32_t nLevels = 100;
  if (rWords.size() > 2) {
    const std::size_t nDash = rWords[2].find('-');
    if (nDash != std::string::npos) {
      nFirst = CLab::ParseInt(rWords[2].substr(0, nDash), "the first level");
      nLevels = CLab::ParseInt(rWords[2].substr(nDash + 1), "the last level");
    } else {
      nLevels = CLab::ParseInt(rWords[2], "the levels");
    }
  }
  if (nFirst < 1 || nLevels > 100 || nFirst > nLevels) throw CLab::Error("the levels must be within 1 to 100");
  const auto nRunSeed = static_cast<std::uint64_t>(nSeed);
  std::int32_t nStates = 0;
  std::int32_t nAgreed = 0;
  std::int32_t nEnds = 0;
  std::int32_t nEndsAgreed = 0;
  std::int32_t nStarts = 0;
  std::int32_t nStartsAgreed = 0;
  std::int64_t nGameStarPoints = 0;
  std::int64_t nModelStarPoints = 0;
  std::int64_t nGroupStarPoints = 0;
  std::int64_t nGems = 0;
  nlohmann::ordered_json sParts = nlohmann::ordered_json::object();
  nlohmann::ordered_json sFirst = nlohmann::ordered_json::array();
  nlohmann::ordered_json sView;
  for (std::int32_t nLevel = nFirst; nLevel <= nLevels; ++nLevel) {
    if (!CLevels::IsPlayable(nLevel - 1)) continue;
    const SResult sLine = SolveLine(nLevel, nRunSeed, nSeconds, false);
    CRun sRun(nLevel - 1, nRunSeed);
    if (!sRun.Play(std::string("until ready ") + kWait + "\n")) continue;
    if (sView.is_null()) {
      const CGrid* rGrid = sRun.Grid();
      sView = {{"positionOffset", rGrid->GameCamera->m_fPositionOffset},
               {"visibleHeight", rGrid->GameCamera->VisibleHeight()},
               {"topTarget", rGrid->m_fLowestBubblePositionAbsolute}};
    }
    Rules::CPlayModel sModel(LevelFileOf(nLevel - 1), CLevels::SectionColourMap((nLevel - 1) / 10), nRunSeed);
    bool bNoted = false;
    const auto fnCompare = [&](std::int32_t nShot, bool bStart) {
      const std::vector<std::string> rParts = Differences(ReadState(*sRun.Grid()), sModel.State());
      if (std::getenv("HEXPOP_MODEL_TRACE") != nullptr) {
        std::fprintf(stderr, "level %d shot %d target game %.9g model %.9g\n", nLevel, nShot,
                     static_cast<double>(sRun.Grid()->m_fLowestBubblePositionInGrid),
                     static_cast<double>(sModel.Target()));
      }
      (bStart ? nStarts : nStates) += 1;
      const bool bSwayOnly = rParts.size() == 1 && rParts[0] == "pivotSway";
      if (bSwayOnly) sParts["pivotSway"] = sParts.value("pivotSway", 0) + 1;
      if (rParts.empty() || bSwayOnly) {
        (bStart ? nStartsAgreed : nAgreed) += 1;
        return;
      }
      for (const std::string& szPart : rParts) sParts[szPart] = sParts.value(szPart, 0) + 1;
      if (!bNoted && sFirst.size() < 40) {
        bNoted = true;
        sFirst.push_back({{"level", nLevel}, {"shot", nShot}, {"parts", rParts}});
      }
    };
    fnCompare(0, true);
    for (std::size_t n = 0; n < sLine.rShots.size(); ++n) {
      const Rules::SShotChoice& sShot = sLine.rShots[n];
      const std::optional<SPos> sPredicted = Rules::Landing(sModel.State(), Rules::ScriptAngle(sShot.fAngle));
      CSettled sSettled;
      sRun.Grid()->Observer = &sSettled;
      const bool bShot = sRun.Play(ShotLines({sShot.fAngle, sShot.bSwap, 0.0f, {}}));
      const std::string szEnd = bShot ? sRun.Settle() : "stuck";
      if (CGrid* rAfter = sRun.Grid()) rAfter->Observer = nullptr;
      if (!bShot) break;
      if (std::getenv("HEXPOP_MODEL_TRACE") != nullptr && sSettled.sCell && sPredicted &&
          (sSettled.sCell->nColumn != sPredicted->nColumn || sSettled.sCell->nRow != sPredicted->nRow)) {
        std::fprintf(stderr, "level %d shot %zu angle %.2f settled %d,%d model %d,%d\n", nLevel, n + 1,
                     static_cast<double>(sShot.fAngle), sSettled.sCell->nColumn, sSettled.sCell->nRow,
                     sPredicted->nColumn, sPredicted->nRow);
      }
      const Rules::CPlayModel::END nModelEnd = sModel.Shoot(sShot);
      if (szEnd == "ready" && nModelEnd == Rules::CPlayModel::READY) {
        fnCompare(static_cast<std::int32_t>(n + 1), false);
        continue;
      }
      ++nEnds;
      const bool bAlike = (szEnd == "won" && nModelEnd == Rules::CPlayModel::WON) ||
                          (szEnd == "lost" && nModelEnd == Rules::CPlayModel::LOST);
      if (szEnd == "won") {
        // Gems still falling add their husks' points before the result dialog.
        sRun.FinalStars();
        nGameStarPoints += sRun.Grid()->StarsCounter();
        nModelStarPoints += sModel.State().sBoard.m_nStars;
        nGroupStarPoints += sModel.GroupStarPoints();
        nGems += sModel.Gems();
      }
      if (bAlike) {
        ++nEndsAgreed;
      } else if (!bNoted && sFirst.size() < 40) {
        bNoted = true;
        sFirst.push_back({{"level", nLevel}, {"shot", n + 1}, {"game", szEnd}, {"model", nModelEnd}});
      }
      break;
    }
  }
  const auto fnShare = [](std::int32_t nOf, std::int32_t nTotal) {
    return nTotal > 0 ? std::round(1e4 * nOf / nTotal) / 1e4 : 0.0;
  };
  return {{"cmd", "model"},
          {"seed", nSeed},
          {"starts", nStarts},
          {"startsAgreed", nStartsAgreed},
          {"states", nStates},
          {"agreed", nAgreed},
          {"share", fnShare(nAgreed, nStates)},
          {"ends", nEnds},
          {"endsAgreed", nEndsAgreed},
          {"differing", sParts},
          {"wonStarPoints",
           {{"game", nGameStarPoints}, {"model", nModelStarPoints}, {"groups", nGroupStarPoints}, {"gems", nGems}}},
          {"view", sView},
          {"first", sFirst}};
}

const bool kRegistered = [] {
  CLab::Commands().emplace("solve", &CmdSolve);
  CLab::Commands().emplace("aims", &CmdAims);
  CLab::Commands().emplace("model", &CmdModel);
  return true;
}();

}  // namespace
}  // namespace Game
