// The lab's rule commands: land a shot, let the clock run, seed the random source.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>

#include "engine/backend/platform.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "game/grid/grid_observer.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/view/game_camera.h"
#include "lab.h"
#include "lab_scene.h"
#include "levels/bubble_kinds.h"

namespace Game {
namespace {

nlohmann::ordered_json Cell(CGrid::POS sPos) { return nlohmann::ordered_json::array({sPos.nColumn, sPos.nRow}); }

// What one landing did, in the order the rules did it.
class CLandingRecord : public CGridObserver {
 public:
  nlohmann::ordered_json m_sLeaving = nlohmann::ordered_json::array();
  nlohmann::ordered_json m_sRevealed = nlohmann::ordered_json::array();
  nlohmann::ordered_json m_sSwapped = nlohmann::ordered_json::array();
  nlohmann::ordered_json m_sPoisoned = nlohmann::ordered_json::array();
  nlohmann::ordered_json m_sPainted = nlohmann::ordered_json::array();
  std::int32_t m_nStarPoints = 0;

  void OnBubbleLeaving(CGrid::POS sPos, const CBubble& rBubble, HOW how, float fDelay, std::int32_t nScore) override {
    static const char* const szHow[] = {"pop", "electrify", "fall"};
    m_sLeaving.push_back(
        {{"cell", Cell(sPos)},
         {"how", szHow[how]},
         {"type", CBubbleKinds::Of(rBubble.Type()).szName},
         {"colour", rBubble.bubbleColour != nullptr ? static_cast<std::int32_t>(rBubble.Colour()) : -1},
         {"delay", CLab::Number(fDelay)},
         {"score", nScore}});
  }
  void OnMysteryRevealStarted(CGrid::POS sPos) override { m_sRevealed.push_back(Cell(sPos)); }
  void OnSwapPassed(CGrid::POS sFrom, CGrid::POS sTo) override {
    m_sSwapped.push_back({{"from", Cell(sFrom)}, {"to", Cell(sTo)}});
  }
  void OnPoisonSpread(CGrid::POS sFrom, CGrid::POS sTo) override {
    m_sPoisoned.push_back({{"from", Cell(sFrom)}, {"to", Cell(sTo)}});
  }
  void OnBubblePainted(CGrid::POS sPos, CColour::COLOUR colour) override {
    m_sPainted.push_back({{"cell", Cell(sPos)}, {"colour", static_cast<std::int32_t>(colour)}});
  }
  void OnStarPoints(std::int32_t nCount) override { m_nStarPoints += nCount; }
};

// Where the play camera rests once it has followed the lowest bubble: its view's bottom edge
// 6.4 below that bubble, and the husks with it.
void PlaceCamera(CGrid& rGrid) {
  if (rGrid.GameCamera == nullptr) return;
  rGrid.GameCamera->StopAllRoutines();
  const float fY = rGrid.m_fLowestBubblePositionInGrid - rGrid.GameCamera->m_fPositionOffset;
  rGrid.GameCamera->GetTransform().SetPosition({0.0f, fY, 0.0f});
}

// As after a shot in play: a quarter of a second, then the scroll to the new lowest bubble.
engine::Routine CoFollow(CGrid* rGrid) {
  co_await engine::Seconds(0.25f);
  if (rGrid->GameCamera != nullptr) {
    co_await rGrid->GameCamera->StartRoutine(
        rGrid->GameCamera->CoScrollToBottomBubble(rGrid->m_fLowestBubblePositionInGrid));
  }
}

nlohmann::ordered_json ColourCounts(const CGrid& rGrid) {
  nlohmann::ordered_json sCounts = nlohmann::ordered_json::array();
  for (const std::int32_t n : rGrid.m_nGridColourCount) sCounts.push_back(n);
  return sCounts;
}

std::int32_t Ranged(const std::string& szText, const char* szWhat, std::int32_t nMax) {
  const std::int32_t n = CLab::ParseInt(szText, szWhat);
  if (n < 0 || n > nMax)
    throw CLab::Error(std::string(szWhat) + " " + szText + " is outside 0.." + std::to_string(nMax));
  return n;
}

// land C R K: a shot of colour K settles into the empty cell (C, R).
nlohmann::ordered_json CmdLand(CLab& rLab, const std::string& szArgs) {
  std::string szAfterColumn;
  std::string szAfterRow;
  std::string szRest;
  const std::string szColumn = CLab::SplitWord(szArgs, szAfterColumn);
  const std::string szRow = CLab::SplitWord(szAfterColumn, szAfterRow);
  const std::string szColour = CLab::SplitWord(szAfterRow, szRest);
  if (!szRest.empty()) throw CLab::Error("land takes a column, a row and a colour");
  const std::int32_t nColumn = Ranged(szColumn, "the column", CConst::TOTAL_ARENA_COLUMNS - 1);
  const std::int32_t nRow = Ranged(szRow, "the row", CConst::TOTAL_ARENA_ROWS - 1);
  const std::int32_t nColour = Ranged(szColour, "the colour", CConst::TOTAL_BUBBLE_COLOURS - 1);
  // Odd rows are shifted by half a bubble, so their last column would lie past the wall.
  if (nRow % 2 == 1 && nColumn == CConst::TOTAL_ARENA_COLUMNS - 1) {
    throw CLab::Error("cell " + szColumn + " " + szRow + " is outside the field: odd rows have columns 0.." +
                      std::to_string(CConst::TOTAL_ARENA_COLUMNS - 2));
  }

  CLabScene& rScene = rLab.Loaded();
  CGrid& rGrid = *rScene.Grid;
  const CGrid::POS sPos{nColumn, nRow};
  if (rGrid.GetBubbleInGridAtPos(sPos) != nullptr) {
    throw CLab::Error("cell " + szColumn + " " + szRow + " is not empty");
  }

  PlaceCamera(rGrid);
  CLandingRecord sRecord;
  rGrid.Observer = &sRecord;
  rGrid.LandBubble(sPos, static_cast<CColour::COLOUR>(nColour));
  rGrid.Observer = nullptr;
  if (rGrid.GameCamera != nullptr) rGrid.GameCamera->StartRoutine(CoFollow(&rGrid));

  nlohmann::ordered_json sReport = {{"cmd", "land"},
                                    {"cell", Cell(sPos)},
                                    {"colour", nColour},
                                    {"leaving", sRecord.m_sLeaving},
                                    {"revealed", sRecord.m_sRevealed},
                                    {"swapped", sRecord.m_sSwapped},
                                    {"poisoned", sRecord.m_sPoisoned},
                                    {"painted", sRecord.m_sPainted},
                                    {"popScore", rGrid.m_nBubblePopScore},
                                    {"popLevel", rGrid.m_nBubblePopLevel},
                                    {"starPoints", sRecord.m_nStarPoints},
                                    {"score", rScene.Score != nullptr ? rScene.Score->GetNumber() : 0},
                                    {"bubbles", rGrid.m_bBubblesInGrid},
                                    {"colourCounts", ColourCounts(rGrid)},
                                    {"lowest", CLab::Number(rGrid.m_fLowestBubblePositionInGrid)},
                                    {"rows", CLab::GridRows(rGrid)}};
  // One frame passes, so that the reveals started by this landing have happened and the
  // next landing runs in a frame of its own.
  rLab.GetPlatform().RunFrame();
  return sReport;
}

// wait T: the simulated clock runs T seconds.
nlohmann::ordered_json CmdWait(CLab& rLab, const std::string& szArgs) {
  float fSeconds = 0.0f;
  const char* szEnd = szArgs.data() + szArgs.size();
  const auto sResult = std::from_chars(szArgs.data(), szEnd, fSeconds);
  if (szArgs.empty() || sResult.ec != std::errc() || sResult.ptr != szEnd || !std::isfinite(fSeconds) ||
      fSeconds < 0.0f || fSeconds > 3600.0f) {
    throw CLab::Error("wait needs a number of seconds from 0 to 3600, not \"" + szArgs + "\"");
  }
  CLabScene& rScene = rLab.Loaded();
  rLab.Wait(fSeconds);
  const CGrid& rGrid = *rScene.Grid;
  return {{"cmd", "wait"},
          {"score", rScene.Score != nullptr ? rScene.Score->GetNumber() : 0},
          {"starsCounter", rGrid.StarsCounter()},
          {"activeGems", rGrid.m_nActiveGemCounter},
          {"bubbles", rGrid.m_bBubblesInGrid},
          {"rows", CLab::GridRows(rGrid)}};
}

// seed S: the random source starts again from S.
nlohmann::ordered_json CmdSeed(CLab& rLab, const std::string& szArgs) {
  (void)rLab;
  std::uint64_t nSeed = 0;
  const char* szEnd = szArgs.data() + szArgs.size();
  const auto sResult = std::from_chars(szArgs.data(), szEnd, nSeed);
  if (szArgs.empty() || sResult.ec != std::errc() || sResult.ptr != szEnd) {
    throw CLab::Error("seed must be a whole number from 0 to 18446744073709551615, not \"" + szArgs + "\"");
  }
  engine::Engine::Current().SeedRandom(nSeed);
  return {{"cmd", "seed"}, {"seed", nSeed}};
}

// Joins the command table when the program starts.
const bool kRegistered = [] {
  CLab::Commands().emplace("land", &CmdLand);
  CLab::Commands().emplace("wait", &CmdWait);
  CLab::Commands().emplace("seed", &CmdSeed);
  return true;
}();

}  // namespace
}  // namespace Game
