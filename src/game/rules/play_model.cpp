// The play model (play_model.h).
#include "game/rules/play_model.h"

#include <array>
#include <cstddef>

#include "levels/level_format.h"

namespace Game::Rules {
namespace {

// The crossbow's pivot above the view's bottom edge (CLauncherLayout::CROSSBOW).
constexpr float kPivotAboveBottom = 3.65f;
// What a dropped gem adds to the star points on average, in tenths: the husk that catches it
// is the physics' to decide (10, 1, 2, 5, 5, 2, 1, 10 across the bottom). Over the strong
// player's lines of all levels with seeds 1 to 3, 3.6 to 3.8 a gem.
constexpr std::int32_t kGemStarTenths = 37;

}  // namespace

CPlayModel::CPlayModel(const SLevelFile& sLevel, std::span<const std::int32_t, 9> rColourMap, std::uint64_t nSeed,
                       const SPlayView& sView)
    : m_sView(sView) {
  CBoard& rBoard = m_sState.sBoard;
  // A level's game restarts the play stream from the run's seed before the load.
  rBoard.m_sRandom.Seed(nSeed);
  const CLevelFormat::SLayout sLayout = CLevelFormat::Read(sLevel.szLayout, rColourMap);
  for (const CLevelFormat::SCell& sCell : sLayout.rCells) {
    const SPos sPos{sCell.nColumn, sCell.nRow};
    if (!CBoard::InStorage(sPos) || rBoard.Occupied(sPos)) continue;
    rBoard.Put(sPos, sCell.type, static_cast<Colour>(sCell.colour));
  }
  // The load scrolls the camera to each complete row as it comes in; a level without one
  // leaves the camera where the scene put it, its offset above no target.
  m_fTarget = sLayout.nCompleteRows > 0 ? static_cast<float>(-(sLayout.nCompleteRows - 1)) * CConst::BUBBLE_SPACE
                                        : 2.0f * m_sView.fPositionOffset;
  m_nShotsGiven = sLevel.nShooters;
  m_nToCome = sLevel.nShooters;
  m_sState.nShotsLeft = sLevel.nShooters;
  rBoard.m_nShootersLeft = sLevel.nShooters;
  rBoard.m_nStarsTotal = sLevel.nStars;
  // The squirrel takes a shooter, tosses it into the crossbow and takes the next.
  GetShooter();
  LoadCrossbow();
  GetShooter();
  m_sState.sPivot = PivotFor(m_fTarget);
  if (rBoard.m_nBubbles == 0) m_nEnd = WON;
}

SPoint CPlayModel::PivotFor(float fTarget) const {
  // The crossbow hangs from the view's bottom edge, which hangs from the camera, which sits
  // its offset below the target; a world point adds each parent's offset in turn, from the
  // crossbow up, and the order of those float additions is part of the result.
  const float fCamera = fTarget - m_sView.fPositionOffset;
  const float fInCamera = kPivotAboveBottom + -m_sView.fVisibleHeight * 0.5f;
  return {0.0f, fInCamera + fCamera};
}

Colour CPlayModel::DrawColour() {
  std::array<Colour, CConst::TOTAL_BUBBLE_COLOURS> rPresent{};
  std::int32_t nPresent = 0;
  const CBoard& rBoard = m_sState.sBoard;
  for (std::int32_t n = 0; n < CConst::TOTAL_BUBBLE_COLOURS; ++n) {
    if (rBoard.m_nColourCount[static_cast<std::size_t>(n)] != 0) rPresent[static_cast<std::size_t>(nPresent++)] = n;
  }
  if (nPresent == 0) return kNoColour;
  return rPresent[static_cast<std::size_t>(m_sState.sBoard.m_sRandom.Range(0, nPresent))];
}

void CPlayModel::GetShooter() {
  if (m_bHeld || m_nToCome == 0) return;
  const Colour nColour = DrawColour();
  if (nColour == kNoColour) return;
  m_bHeld = true;
  m_sState.nHeld = nColour;
  --m_nToCome;
}

void CPlayModel::LoadCrossbow() {
  if (!m_bHeld || m_bLoaded || m_sState.sBoard.m_nBubbles == 0) return;
  m_bLoaded = true;
  m_sState.nLoaded = m_sState.nHeld;
  m_bHeld = false;
  m_sState.nHeld = kNoColour;
}

CPlayModel::END CPlayModel::Shoot(const SShotChoice& sShot) {
  if (m_nEnd != READY || !m_bLoaded) return m_nEnd;
  SState& s = m_sState;
  CBoard& rBoard = s.sBoard;
  if (sShot.bSwap && m_bHeld) std::swap(s.nLoaded, s.nHeld);
  // The game is given the angle as a script line writes it.
  const std::optional<SPos> sCell = Fly(rBoard, {s.sPivot, ScriptAngle(sShot.fAngle), kTension});
  if (!sCell) {
    m_nEnd = NO_LANDING;
    return m_nEnd;
  }
  const Colour nColour = s.nLoaded;
  m_bLoaded = false;
  s.nLoaded = kNoColour;
  --s.nShotsLeft;
  rBoard.m_nShootersLeft = s.nShotsLeft;
  ++m_nShotsUsed;
  const SOutcome sOut = Land(rBoard, *sCell, nColour);
  m_nGroupStarPoints += sOut.nStarPoints;
  m_nGems += static_cast<std::int32_t>(sOut.rGems.size());
  // The gems' catches, as the game counts them by the time the launcher is ready again.
  const std::int32_t nGemPoints = m_nGems * kGemStarTenths / 10;
  rBoard.m_nStars += nGemPoints - m_nGemStarPoints;
  m_nGemStarPoints = nGemPoints;
  // A mystery bubble's reveal is over by the time the launcher is ready: it is coloured.
  for (SCell& rCell : rBoard.m_rCells) {
    if ((rCell.nMarks & SCell::REVEALING) == 0) continue;
    rCell.nMarks = static_cast<std::uint8_t>(rCell.nMarks & ~SCell::REVEALING);
    if (rCell.nKind == CBubbleKinds::MYSTERY) rCell.nKind = CBubbleKinds::COLOURED;
  }
  // A held colour the landing took off the board is drawn again from those left.
  if (m_bHeld && (s.nHeld < 0 || rBoard.m_nColourCount[static_cast<std::size_t>(s.nHeld)] == 0)) {
    s.nHeld = DrawColour();
  }
  // The camera follows the lowest bubble left, up to the highest target.
  m_fTarget = m_sView.fTopTarget;
  const std::int32_t nLowest = rBoard.LowestRow();
  if (nLowest >= 0) {
    const float fLowest = static_cast<float>(-nLowest) * CConst::BUBBLE_SPACE;
    if (fLowest < m_fTarget) m_fTarget = fLowest;
  }
  s.sPivot = PivotFor(m_fTarget);
  LoadCrossbow();
  GetShooter();
  if (rBoard.m_nBubbles == 0) {
    m_nEnd = WON;
  } else if (s.nShotsLeft == 0) {
    m_nEnd = LOST;
  }
  return m_nEnd;
}

}  // namespace Game::Rules
