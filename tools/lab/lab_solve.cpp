// The lab's players: `solve` plays a level of the real game headless and reports a line of
// shots that wins it, as a script the game itself can replay.
//
// The strong player tries every shot that lands in a cell of its own (and the same after a
// swap) in the game itself: the process forks at the decision, each child plays one shot
// through the real scene (its rules, its physics, its colours) and reports the state it
// reaches. Forking is the snapshot the physics has no other way to give. The ordinary player
// looks one shot ahead at a few aims, without swaps, and its hand shakes a few degrees.
#include "lab_solve.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "game/pieces/bounce_off_walls.h"
#include "game/pieces/shooter.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/rules/shot_path.h"
#include "lab.h"
#include "levels/levels.h"

namespace Game {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kTension = 0.8f;
constexpr float kWidest = 76.0f;
// Seconds of game time a line may wait for the launcher, the win or the result dialog.
constexpr const char* kWait = "60";

double SecondsSince(Clock::time_point sStart) { return std::chrono::duration<double>(Clock::now() - sStart).count(); }

// The search's own time: processor seconds of this process and of the copies it has waited for
// (and theirs), over the copies it runs at once, so that a budget buys the same search on a busy
// machine as on an idle one. A copy forked for an attempt starts its own count from zero and
// adds what was spent before it.
double g_fSpentBefore = 0.0;
double ProcessorSeconds() {
  const auto fnSeconds = [](int nWho) {
    rusage sUsage{};
    getrusage(nWho, &sUsage);
    return static_cast<double>(sUsage.ru_utime.tv_sec + sUsage.ru_stime.tv_sec) +
           static_cast<double>(sUsage.ru_utime.tv_usec + sUsage.ru_stime.tv_usec) * 1e-6;
  };
  return g_fSpentBefore + fnSeconds(RUSAGE_SELF) + fnSeconds(RUSAGE_CHILDREN);
}

std::string AngleText(float fAngle) {
  char szText[32];
  std::snprintf(szText, sizeof szText, "%.2f", static_cast<double>(fAngle));
  return szText;
}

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

// --- What a shot would do, read off the grid ----------------------------------------------

constexpr std::int32_t kRowsSeen = 200;
std::size_t Index(CGrid::POS p) { return static_cast<std::size_t>(p.nRow * CConst::TOTAL_ARENA_COLUMNS + p.nColumn); }

// The cell a straight shot fired at fAngle settles in: the last empty cell its centre crossed
// before it came within reach of a bubble or passed the top row. Walls bounce it.
std::optional<CGrid::POS> Landing(const CGrid& rGrid, float fAngle) {
  if (rGrid.Crossbow == nullptr) return std::nullopt;
  const float fRadians = fAngle * 0.017453292f;
  engine::Vec2 sDir{-std::sin(fRadians), std::cos(fRadians)};
  engine::Vec2 sAt = rGrid.Crossbow->GetTransform().Position().XY();
  std::optional<CGrid::POS> sCell;
  const float fReach = CConst::BUBBLE_RADIUS * 2.0f * 0.95f;
  for (std::int32_t nStep = 0; nStep < 6000; ++nStep) {
    sAt = sAt + sDir * 0.02f;
    if ((sAt.x <= -CBounceOffWalls::SIDE_LIMIT && sDir.x < 0.0f) ||
        (sAt.x >= CBounceOffWalls::SIDE_LIMIT && sDir.x > 0.0f)) {
      sDir.x = -sDir.x;
    }
    if (sAt.y > 0.0f) return sCell;
    if (sAt.x > -CShooter::SIDE_LIMIT && sAt.x < CShooter::SIDE_LIMIT) {
      const CGrid::POS sHere = CGrid::AreaToGrid(sAt);
      if (CGrid::IsCellOnField(sHere) && rGrid.GetBubbleInGridAtPos(sHere) == nullptr) sCell = sHere;
    }
    const CGrid::POS sNear = CGrid::AreaToGrid(sAt);
    for (std::int32_t dr = -2; dr <= 2; ++dr) {
      for (std::int32_t dc = -2; dc <= 2; ++dc) {
        const CGrid::POS q{sNear.nColumn + dc, sNear.nRow + dr};
        if (rGrid.GetBubbleInGridAtPos(q) == nullptr) continue;
        if ((CGrid::GridToArea(q) - sAt).Length() < fReach) return sCell;
      }
    }
  }
  return std::nullopt;
}

// Bubbles a shot of colour landing in sCell would pop and cut loose (a pair counts a little).
float Gain(const CGrid& rGrid, CGrid::POS sCell, std::int32_t nColour) {
  std::vector<CGrid::POS> rGroup{sCell};
  std::vector<bool> rSeen(static_cast<std::size_t>(CConst::TOTAL_ARENA_COLUMNS * kRowsSeen), false);
  rSeen[Index(sCell)] = true;
  for (std::size_t n = 0; n < rGroup.size(); ++n) {
    for (std::int32_t d = 0; d < 6; ++d) {
      const CGrid::POS q = CGrid::GetTouchingBubble(rGroup[n], d);
      const CBubble* rBubble = rGrid.GetBubbleInGridAtPos(q);
      if (rBubble == nullptr || q.nRow >= kRowsSeen || rSeen[Index(q)] || !rBubble->IsBubbleTouchable() ||
          static_cast<std::int32_t>(rBubble->Colour()) != nColour) {
        continue;
      }
      rSeen[Index(q)] = true;
      rGroup.push_back(q);
    }
  }
  if (rGroup.size() < 3) return 0.3f * static_cast<float>(rGroup.size() - 1);
  std::vector<bool> rHeld(rSeen.size(), false);
  std::vector<CGrid::POS> rOpen;
  for (std::int32_t c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
    const CGrid::POS p{c, 0};
    if (rGrid.GetBubbleInGridAtPos(p) != nullptr && !rSeen[Index(p)]) {
      rHeld[Index(p)] = true;
      rOpen.push_back(p);
    }
  }
  while (!rOpen.empty()) {
    const CGrid::POS p = rOpen.back();
    rOpen.pop_back();
    for (std::int32_t d = 0; d < 6; ++d) {
      const CGrid::POS q = CGrid::GetTouchingBubble(p, d);
      if (q.nRow < 0 || q.nRow >= kRowsSeen || rGrid.GetBubbleInGridAtPos(q) == nullptr || rSeen[Index(q)] ||
          rHeld[Index(q)]) {
        continue;
      }
      rHeld[Index(q)] = true;
      rOpen.push_back(q);
    }
  }
  std::int32_t nLoose = 0;
  for (std::int32_t r = 0; r < kRowsSeen; ++r) {
    for (std::int32_t c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
      const CGrid::POS p{c, r};
      if (rGrid.GetBubbleInGridAtPos(p) != nullptr && !rSeen[Index(p)] && !rHeld[Index(p)]) ++nLoose;
    }
  }
  return static_cast<float>(rGroup.size() - 1) + 1.5f * static_cast<float>(nLoose);
}

std::int32_t LoadedColour(const CGrid& rGrid) {
  const CShooter* rShooter = rGrid.Crossbow != nullptr ? rGrid.Crossbow->Shooter() : nullptr;
  return rShooter != nullptr ? static_cast<std::int32_t>(rShooter->Colour()) : -1;
}
std::int32_t HeldColour(const CGrid& rGrid) {
  const CShooter* rShooter = rGrid.Squirrel != nullptr ? rGrid.Squirrel->HeldShooter() : nullptr;
  return rShooter != nullptr ? static_cast<std::int32_t>(rShooter->Colour()) : -1;
}

struct SAim {
  float fAngle = 0.0f;
  CGrid::POS sCell{};
};

// One aim per cell a shot can reach: the middle of the run of angles that land there.
std::vector<SAim> DistinctAims(const CGrid& rGrid) {
  std::vector<SAim> rAims;
  std::optional<CGrid::POS> sRun;
  float fRunStart = 0.0f;
  float fLast = 0.0f;
  const auto fnClose = [&] {
    if (sRun) rAims.push_back({(fRunStart + fLast) * 0.5f, *sRun});
  };
  for (float fAngle = -kWidest; fAngle <= kWidest + 1e-3f; fAngle += 0.25f) {
    const std::optional<CGrid::POS> sCell = Landing(rGrid, fAngle);
    if (!(sCell == sRun)) {
      fnClose();
      sRun = sCell;
      fRunStart = fAngle;
    }
    fLast = fAngle;
  }
  fnClose();
  // A cell reached by two separate runs (a bank shot and a straight one) keeps the longer aim
  // out: the first is enough.
  std::vector<SAim> rDistinct;
  for (const SAim& sAim : rAims) {
    const bool bSeen =
        std::any_of(rDistinct.begin(), rDistinct.end(), [&](const SAim& s) { return s.sCell == sAim.sCell; });
    if (!bSeen) rDistinct.push_back(sAim);
  }
  return rDistinct;
}

// How promising a state is with the shot the player holds next: the best gain of the loaded
// or the held colour over the reachable cells.
float NextGain(const CGrid& rGrid) {
  float fBest = 0.0f;
  const std::int32_t nLoaded = LoadedColour(rGrid);
  const std::int32_t nHeld = HeldColour(rGrid);
  for (const SAim& sAim : DistinctAims(rGrid)) {
    if (nLoaded >= 0) fBest = std::max(fBest, Gain(rGrid, sAim.sCell, nLoaded));
    if (nHeld >= 0) fBest = std::max(fBest, Gain(rGrid, sAim.sCell, nHeld) - 0.1f);
  }
  return fBest;
}

std::int32_t ColoursLeft(const CGrid& rGrid) {
  std::int32_t n = 0;
  for (const std::int32_t nCount : rGrid.m_nGridColourCount) n += nCount > 0 ? 1 : 0;
  return n;
}

// --- The players ----------------------------------------------------------------------------

struct SCandidate {
  float fAngle = 0.0f;
  bool bSwap = false;
  float fGuess = 0.0f;
};

std::string ShotLines(const SCandidate& s) {
  return std::string(s.bSwap ? "tap Squirrel\n" : "") + "shoot " + AngleText(s.fAngle) + " " + AngleText(kTension) +
         "\n";
}

// What a child reports of the state its shot reached.
struct SOutcome {
  std::int32_t nEnd = 0;  // 0 ready, 1 won, 2 lost, 3 stuck or failed
  float fValue = 0.0f;
};

constexpr float kWon = 1e6f;

// How one attempt of the strong player plays: whether it looks a shot further, how much it
// cares for star points, and whether a win without a star is put off while shots are plenty.
struct SStyle {
  bool bLook = false;
  float fStars = 1.0f;
  float fChain = 0.0f;
  std::int32_t nHoldBelow = 0;  // 0-star wins count as plain states while more shots are left
  float fNoise = 0.0f;          // how much a seeded shake of the values sets near ties apart
  std::uint64_t nSalt = 0;
};
// The attempt being played; forked children inherit it.
SStyle g_sStyle;

// A state the launcher is ready in: fewer bubbles and colours, a good next shot, and the star
// points on the way to the first star (a won level is only worth its stars) and a little beyond.
float Value(const CGrid& rGrid) {
  const float fBubbles = static_cast<float>(rGrid.m_bBubblesInGrid);
  const float fRatio = rGrid.StarRatio(rGrid.StarsCounter() + rGrid.StarPointsPending());
  return -10.0f * fBubbles - 15.0f * static_cast<float>(ColoursLeft(rGrid)) + 4.0f * NextGain(rGrid) +
         g_sStyle.fStars * (250.0f * std::min(fRatio, 0.36f) + 40.0f * fRatio) +
         g_sStyle.fChain * static_cast<float>(rGrid.m_nBubblePopLevel);
}

// A win is judged by the game to its end (the bonus shots bring star points too): one with a
// star beats any without, and then the fewer shots the better.
SOutcome Judge(CRun& rRun, const std::string& szEnd, std::int32_t nShotsLeftBefore) {
  SOutcome s;
  const CGrid* rGrid = rRun.Grid();
  if (szEnd == "won") {
    s.nEnd = 1;
    const std::int32_t nStars = rRun.FinalStars();
    if (nStars == 0 && nShotsLeftBefore - 1 > g_sStyle.nHoldBelow && g_sStyle.nHoldBelow > 0) {
      s.fValue = -2500.0f;
      return s;
    }
    s.fValue = kWon * (nStars >= 1 ? 2.0f : 1.0f) + static_cast<float>(nStars) * 5e4f +
               static_cast<float>(nShotsLeftBefore) * 1000.0f;
    return s;
  }
  if (szEnd != "ready" || rGrid == nullptr) {
    s.nEnd = szEnd == "lost" ? 2 : 3;
    s.fValue = -1e6f;
    return s;
  }
  s.fValue = Value(*rGrid);
  return s;
}

std::int32_t Workers() {
  if (const char* szWorkers = std::getenv("HEXPOP_SOLVE_WORKERS")) {
    const int n = std::atoi(szWorkers);
    if (n >= 1) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return static_cast<std::int32_t>(std::clamp(n == 0 ? 1u : n, 1u, 6u));
}

// Every shot worth trying from here: one per reachable cell with the loaded colour and, after a
// swap, with the held one; the likeliest first, so that a short budget still tries the good ones.
std::vector<SCandidate> Candidates(const CGrid& rGrid) {
  std::vector<SCandidate> rCandidates;
  const std::int32_t nLoaded = LoadedColour(rGrid);
  const std::int32_t nHeld = HeldColour(rGrid);
  for (const SAim& sAim : DistinctAims(rGrid)) {
    rCandidates.push_back({sAim.fAngle, false, Gain(rGrid, sAim.sCell, nLoaded)});
    if (nHeld >= 0 && nHeld != nLoaded) rCandidates.push_back({sAim.fAngle, true, Gain(rGrid, sAim.sCell, nHeld)});
  }
  if (rCandidates.empty()) rCandidates.push_back({0.0f, false, 0.0f});
  std::stable_sort(rCandidates.begin(), rCandidates.end(),
                   [](const SCandidate& a, const SCandidate& b) { return a.fGuess > b.fGuess; });
  return rCandidates;
}

// How far a candidate's child looks on: nDepth more shots, over the nWidth likeliest
// candidates of each state, nWorkers at a time.
struct SLook {
  std::int32_t nDepth = 0;
  std::size_t nWidth = 0;
  std::int32_t nWorkers = 1;
};

std::vector<SOutcome> TryAll(CRun& rRun, const std::vector<SCandidate>& rCandidates, std::int32_t nShotsLeft,
                             std::int32_t nWorkers, const SLook& sLook);

// In a child: the shot, its state, and (looking on) the best state the next shots reach.
SOutcome PlayAndJudge(CRun& rRun, const SCandidate& sCandidate, std::int32_t nShotsLeft, const SLook& sLook) {
  if (!rRun.Play(ShotLines(sCandidate))) return SOutcome{3, -2e6f};
  SOutcome s = Judge(rRun, rRun.Settle(), nShotsLeft);
  if (s.nEnd != 0 || sLook.nDepth <= 0) return s;
  std::vector<SCandidate> rNext = Candidates(*rRun.Grid());
  if (rNext.size() > sLook.nWidth) rNext.resize(sLook.nWidth);
  const SLook sOn{sLook.nDepth - 1, sLook.nWidth, 1};
  const std::vector<SOutcome> rOn = TryAll(rRun, rNext, nShotsLeft - 1, sLook.nWorkers, sOn);
  float fBest = -1e6f;
  for (const SOutcome& o : rOn) fBest = std::max(fBest, o.fValue);
  // A state with no way on is as good as lost; a win now beats the same win later.
  s.fValue = std::max(fBest, -1e6f);
  return s;
}

// Tries every candidate in a forked copy of the game, nWorkers at a time.
std::vector<SOutcome> TryAll(CRun& rRun, const std::vector<SCandidate>& rCandidates, std::int32_t nShotsLeft,
                             std::int32_t nWorkers, const SLook& sLook) {
  std::vector<SOutcome> rOutcomes(rCandidates.size(), SOutcome{3, -2e6f});
  struct SChild {
    pid_t nPid;
    int nFd;
    std::size_t nIndex;
  };
  std::vector<SChild> rRunning;
  const auto fnReap = [&](const SChild& c) {
    SOutcome s{3, -2e6f};
    if (read(c.nFd, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) s = SOutcome{3, -2e6f};
    close(c.nFd);
    int nStatus = 0;
    waitpid(c.nPid, &nStatus, 0);
    rOutcomes[c.nIndex] = s;
  };
  std::fflush(nullptr);
  for (std::size_t n = 0; n < rCandidates.size(); ++n) {
    if (static_cast<std::int32_t>(rRunning.size()) >= nWorkers) {
      fnReap(rRunning.front());
      rRunning.erase(rRunning.begin());
    }
    int nPipe[2];
    if (pipe(nPipe) != 0) throw CLab::Error("cannot open a pipe for the solver");
    const pid_t nPid = fork();
    if (nPid < 0) throw CLab::Error("cannot fork the solver");
    if (nPid == 0) {
      close(nPipe[0]);
      SOutcome s{3, -2e6f};
      try {
        s = PlayAndJudge(rRun, rCandidates[n], nShotsLeft, sLook);
      } catch (...) {
        s = SOutcome{3, -2e6f};
      }
      const ssize_t nWritten = write(nPipe[1], &s, sizeof s);
      (void)nWritten;
      // No destructors: the parent owns the game.
      _exit(0);
    }
    close(nPipe[1]);
    rRunning.push_back({nPid, nPipe[0], n});
  }
  for (const SChild& c : rRunning) fnReap(c);
  return rOutcomes;
}

struct SResult {
  bool bWon = false;
  std::int32_t nShotsUsed = 0;
  std::int32_t nShotsGiven = 0;
  std::int32_t nScore = 0;
  std::int32_t nStars = 0;
  std::int32_t nBubblesLeft = 0;
  std::vector<std::string> rScript;
};

void Add(std::vector<std::string>& rScript, const std::string& szLines) {
  std::istringstream sLines(szLines);
  for (std::string szLine; std::getline(sLines, szLine);) {
    if (!szLine.empty()) rScript.push_back(szLine);
  }
}

// Plays one line from the ready start to its end or the deadline, in the style set.
SResult PlayLine(CRun& sRun, std::int32_t nLevel, std::uint64_t nSeed, double fSeconds, bool bOrdinary) {
  SResult sResult;
  const std::string szReady = std::string("until ready ") + kWait + "\n";
  Add(sResult.rScript, szReady);
  sResult.nShotsGiven = sRun.Grid()->ShooterTotal();
  // The ordinary player's hand: its own source, so that its shakes leave the game's alone.
  engine::Random sHand(nSeed * 7919u + static_cast<std::uint64_t>(nLevel));
  const std::int32_t nWorkers = Workers();
  std::string szEnd = "ready";
  const auto fnSpent = [&] { return ProcessorSeconds() / nWorkers; };
  while (szEnd == "ready" && fnSpent() < fSeconds) {
    const CGrid& rGrid = *sRun.Grid();
    const std::int32_t nShotsLeft = rGrid.ShooterTotal();
    SCandidate sChosen;
    if (bOrdinary) {
      // A handful of aims across the field, the one that looks best, then a shaky hand.
      const std::int32_t nLoaded = LoadedColour(rGrid);
      const float fOffset = sHand.Range(-6.0f, 6.0f);
      float fBest = -1.0f;
      for (std::int32_t n = 0; n < 9; ++n) {
        const float fAngle = std::clamp(-64.0f + 16.0f * static_cast<float>(n) + fOffset, -kWidest, kWidest);
        const std::optional<CGrid::POS> sCell = Landing(rGrid, fAngle);
        const float fGain = sCell ? Gain(rGrid, *sCell, nLoaded) : -1.0f;
        if (fGain > fBest) {
          fBest = fGain;
          sChosen.fAngle = fAngle;
        }
      }
      sChosen.fAngle = std::clamp(sChosen.fAngle + sHand.Range(-3.0f, 3.0f), -kWidest, kWidest);
    } else {
      // Every shot first, played to its end; then the most promising few again, each looking
      // one shot further, as far as this shot's share of the time left allows.
      const std::vector<SCandidate> rCandidates = Candidates(rGrid);
      const double fTurn = fnSpent();
      std::vector<SOutcome> rOutcomes = TryAll(sRun, rCandidates, nShotsLeft, nWorkers, SLook{});
      if (g_sStyle.fNoise > 0.0f) {
        engine::Random sShake(g_sStyle.nSalt * 1000003u + static_cast<std::uint64_t>(sResult.nShotsUsed));
        for (SOutcome& o : rOutcomes) {
          if (o.nEnd == 0) o.fValue += sShake.Range(0.0f, g_sStyle.fNoise);
        }
      }
      const double fFirst = fnSpent() - fTurn;
      std::vector<std::size_t> rOrder(rCandidates.size());
      for (std::size_t n = 0; n < rOrder.size(); ++n) rOrder[n] = n;
      std::stable_sort(rOrder.begin(), rOrder.end(),
                       [&](std::size_t a, std::size_t b) { return rOutcomes[a].fValue > rOutcomes[b].fValue; });
      std::size_t nBest = rOrder.front();
      const double fShare = (fSeconds - fnSpent()) / std::max(1, nShotsLeft);
      // One shot tried, on one core.
      const double fShot = fFirst * nWorkers / static_cast<double>(rCandidates.size());
      const std::size_t nWidth = std::min<std::size_t>(rCandidates.size(), 24);
      const double fRoom = (fShare - fFirst) * nWorkers / (fShot * static_cast<double>(nWidth) + 1e-9);
      std::size_t nLookers = static_cast<std::size_t>(std::clamp(fRoom, 0.0, 8.0));
      // A starred win needs no look further; nor does a state that only a loss follows.
      if (!g_sStyle.bLook || rOutcomes[nBest].fValue >= 2.0f * kWon || nShotsLeft <= 1) nLookers = 0;
      std::vector<SCandidate> rLookers;
      std::vector<std::size_t> rLookerIndex;
      for (std::size_t n : rOrder) {
        if (rLookers.size() >= nLookers) break;
        if (rOutcomes[n].nEnd != 0) continue;
        // Shots that reach the same state are looked at once.
        const bool bSame = std::any_of(rLookerIndex.begin(), rLookerIndex.end(),
                                       [&](std::size_t m) { return rOutcomes[m].fValue == rOutcomes[n].fValue; });
        if (bSame) continue;
        rLookers.push_back(rCandidates[n]);
        rLookerIndex.push_back(n);
      }
      if (!rLookers.empty()) {
        const std::int32_t nInner = std::max<std::int32_t>(
            1, nWorkers / static_cast<std::int32_t>(std::min<std::size_t>(rLookers.size(), nWorkers)));
        const std::vector<SOutcome> rOn = TryAll(
            sRun, rLookers, nShotsLeft, std::min<std::int32_t>(nWorkers, static_cast<std::int32_t>(rLookers.size())),
            SLook{1, nWidth, nInner});
        float fBestValue = rOutcomes[nBest].nEnd == 1 ? rOutcomes[nBest].fValue : -3e6f;
        for (std::size_t n = 0; n < rOn.size(); ++n) {
          if (rOn[n].fValue > fBestValue) {
            fBestValue = rOn[n].fValue;
            nBest = rLookerIndex[n];
          }
        }
      }
      sChosen = rCandidates[nBest];
    }
    const std::string szShot = ShotLines(sChosen);
    if (!sRun.Play(szShot)) break;
    Add(sResult.rScript, szShot);
    ++sResult.nShotsUsed;
    szEnd = sRun.Settle();
    if (szEnd == "ready") Add(sResult.rScript, szReady);
  }

  if (szEnd == "won") {
    const std::string szTail = std::string("until won ") + kWait + "\nuntil dialog MessageWon " + kWait + "\nreport\n";
    sResult.bWon = sRun.Play(szTail);
    Add(sResult.rScript, szTail);
  }
  if (const CGrid* rGrid = sRun.Grid()) {
    sResult.nScore = rGrid->Score != nullptr ? rGrid->Score->Number : 0;
    sResult.nStars = rGrid->Guage != nullptr ? rGrid->Guage->Stars() : 0;
    sResult.nBubblesLeft = rGrid->m_bBubblesInGrid;
  }
  return sResult;
}

nlohmann::ordered_json ResultJson(const SResult& s) {
  return {{"won", s.bWon},     {"shotsUsed", s.nShotsUsed},     {"shotsGiven", s.nShotsGiven}, {"score", s.nScore},
          {"stars", s.nStars}, {"bubblesLeft", s.nBubblesLeft}, {"script", s.rScript}};
}

SResult ResultFrom(const nlohmann::json& j) {
  SResult s;
  s.bWon = j.value("won", false);
  s.nShotsUsed = j.value("shotsUsed", 0);
  s.nShotsGiven = j.value("shotsGiven", 0);
  s.nScore = j.value("score", 0);
  s.nStars = j.value("stars", 0);
  s.nBubblesLeft = j.value("bubblesLeft", 0);
  s.rScript = j.value("script", std::vector<std::string>{});
  return s;
}

// One attempt in a forked copy of the game at its start, so that the next attempt starts
// from the same state; the copy hands its line back through a pipe.
std::optional<SResult> Attempt(CRun& rRun, const SStyle& sStyle, std::int32_t nLevel, std::uint64_t nSeed,
                               double fSeconds) {
  int nPipe[2];
  if (pipe(nPipe) != 0) throw CLab::Error("cannot open a pipe for the solver");
  const double fBefore = ProcessorSeconds();
  std::fflush(nullptr);
  const pid_t nPid = fork();
  if (nPid < 0) throw CLab::Error("cannot fork the solver");
  if (nPid == 0) {
    close(nPipe[0]);
    std::string szText;
    try {
      g_sStyle = sStyle;
      g_fSpentBefore = fBefore;
      szText = ResultJson(PlayLine(rRun, nLevel, nSeed, fSeconds, false)).dump();
    } catch (...) {
      szText.clear();
    }
    for (std::size_t nAt = 0; nAt < szText.size();) {
      const ssize_t n = write(nPipe[1], szText.data() + nAt, szText.size() - nAt);
      if (n <= 0) break;
      nAt += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(nPipe[1]);
  std::string szText;
  char szBuffer[4096];
  for (ssize_t n; (n = read(nPipe[0], szBuffer, sizeof szBuffer)) > 0;)
    szText.append(szBuffer, static_cast<std::size_t>(n));
  close(nPipe[0]);
  int nStatus = 0;
  waitpid(nPid, &nStatus, 0);
  const nlohmann::json j = nlohmann::json::parse(szText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  return ResultFrom(j);
}

// A starred win, then more stars, then fewer shots; of losses, the fewest bubbles left.
bool Better(const SResult& a, const SResult& b) {
  if (a.bWon != b.bWon) return a.bWon;
  if (!a.bWon) return a.nBubblesLeft < b.nBubblesLeft;
  if (a.nStars != b.nStars) return a.nStars > b.nStars;
  return a.nShotsUsed < b.nShotsUsed;
}

}  // namespace

nlohmann::ordered_json CSolver::Solve(std::int32_t nLevel, std::uint64_t nSeed, double fSeconds, bool bOrdinary) {
  const Clock::time_point sStart = Clock::now();
  CRun sRun(nLevel - 1, nSeed);
  if (!sRun.Play(std::string("until ready ") + kWait + "\n")) {
    throw CLab::Error("level " + std::to_string(nLevel) + " never became ready to shoot");
  }
  SResult sResult;
  if (bOrdinary) {
    sResult = PlayLine(sRun, nLevel, nSeed, fSeconds, true);
  } else {
    // The plain one-shot search first, then the one that looks a shot further; then, while the
    // budget lasts and no starred win is found, quick searches that weigh stars and chains
    // differently (a third of them putting off starless wins while shots are plenty) and set
    // near ties apart by a seeded shake. HEXPOP_SOLVE_TRACE says how each attempt ended.
    const std::int32_t nGiven = sRun.Grid()->ShooterTotal();
    std::vector<SStyle> rStyles = {{false, 0.0f, 0.0f, 0, 0.0f, 0}, {true, 1.0f, 2.0f, 0, 0.0f, 0}};
    engine::Random sStyles(nSeed * 31u + static_cast<std::uint64_t>(nLevel));
    for (std::uint64_t n = 1; n <= 200; ++n) {
      SStyle sStyle;
      sStyle.fStars = sStyles.Range(0.0f, 3.0f);
      sStyle.fChain = sStyles.Range(0.0f, 40.0f);
      sStyle.nHoldBelow = sStyles.Range(0, 3) == 0 ? std::max(3, nGiven / 4) : 0;
      sStyle.fNoise = sStyles.Range(5.0f, 40.0f);
      sStyle.nSalt = n;
      rStyles.push_back(sStyle);
    }
    bool bAny = false;
    for (const SStyle& sStyle : rStyles) {
      if (ProcessorSeconds() / Workers() >= fSeconds) break;
      const std::optional<SResult> sTried = Attempt(sRun, sStyle, nLevel, nSeed, fSeconds);
      if (!sTried) continue;
      if (std::getenv("HEXPOP_SOLVE_TRACE") != nullptr) {
        std::fprintf(stderr,
                     "attempt look %d stars %.1f chain %.1f hold %d: won %d shots %d stars %d left %d at %.1f s\n",
                     sStyle.bLook ? 1 : 0, static_cast<double>(sStyle.fStars), static_cast<double>(sStyle.fChain),
                     sStyle.nHoldBelow, sTried->bWon ? 1 : 0, sTried->nShotsUsed, sTried->nStars, sTried->nBubblesLeft,
                     SecondsSince(sStart));
      }
      if (!bAny || Better(*sTried, sResult)) sResult = *sTried;
      bAny = true;
      if (sResult.bWon && sResult.nStars >= 1) break;
    }
    if (!bAny) throw CLab::Error("the search of level " + std::to_string(nLevel) + " broke");
  }
  return {{"cmd", "solve"},
          {"level", nLevel},
          {"seed", nSeed},
          {"player", bOrdinary ? "ordinary" : "strong"},
          {"won", sResult.bWon},
          {"shotsUsed", sResult.nShotsUsed},
          {"shotsGiven", sResult.nShotsGiven},
          {"score", sResult.nScore},
          {"stars", sResult.nStars},
          {"bubblesLeft", sResult.nBubblesLeft},
          {"seconds", std::round(SecondsSince(sStart) * 1000.0) / 1000.0},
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

const bool kRegistered = [] {
  CLab::Commands().emplace("solve", &CmdSolve);
  CLab::Commands().emplace("aims", &CmdAims);
  return true;
}();

}  // namespace
}  // namespace Game
