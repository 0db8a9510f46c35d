// The flight of a shot as the game's physics flies it: a push of eight times the pull in one
// physics step (0.02 s) on a body of 0.01, so 16 units a second per unit of pull; each step
// first the wall bounce and the shot's own look at the cell under it, then the move, in which
// it stops on the first bubble its collider (0.35) reaches (0.39), as the continuous collision
// of a fast body does a little inside their summed radii; one that only comes to overlap a
// bubble at the end of a step meets it in the next.
#include "game/rules/shot_path.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace Game::Rules {
namespace {

using K = CBubbleKinds;

constexpr float kRadius = CConst::BUBBLE_RADIUS;
constexpr float kDiameter = CConst::BUBBLE_DIAMETER;
constexpr float kSpace = CConst::BUBBLE_SPACE;
constexpr float kHalfSpace = CConst::BUBBLE_SPACE / 2.0f;

constexpr float kRadians = 0.017453292f;
constexpr float kStep = 0.02f;
constexpr float kSpeedPerPull = 8.0f * kStep / 0.01f;
constexpr float kSideLimit = 3.8f;
// The shot's and a bubble's colliders touch at this distance of their centres; the continuous
// collision stops a fast body three slops (0.005) short of it.
constexpr float kReach = 0.35f + 0.39f;
constexpr float kStopAt = kReach - 3.0f * 0.005f;
constexpr float kShotMass = 0.01f;
constexpr float kHeavy = 0.1f;
constexpr float kFriction = 0.2f;
// Two cells this much nearer or farther count as equally near.
constexpr float kTie = 1e-4f;
constexpr std::int32_t kMaxSteps = 4000;

std::int32_t Truncate(double d) {
  if (!(d > static_cast<double>(INT_MIN) - 1.0 && d < static_cast<double>(INT_MAX) + 1.0)) return INT_MIN;
  return static_cast<std::int32_t>(d);
}

// The nearest of the cells offered, sLastVacant winning a tie.
class CNearest {
 public:
  CNearest(SPoint sCentre, SPos sLastVacant) : m_sCentre(sCentre), m_sLastVacant(sLastVacant) {}

  void Offer(SPos sPos) {
    const SPoint sAt = CellCentre(sPos);
    const float fX = sAt.fX - m_sCentre.fX;
    const float fY = sAt.fY - m_sCentre.fY;
    const float fDistance = fX * fX + fY * fY;
    const bool bNearer = fDistance < m_fBest - kTie;
    const bool bTie = !bNearer && fDistance <= m_fBest + kTie;
    if (m_bFound && !bNearer && !(bTie && sPos == m_sLastVacant)) return;
    m_bFound = true;
    m_sBest = sPos;
    m_fBest = fDistance;
  }
  bool Found() const { return m_bFound; }
  SPos Best() const { return m_sBest; }

 private:
  SPoint m_sCentre;
  SPos m_sLastVacant;
  SPos m_sBest{};
  float m_fBest = 0.0f;
  bool m_bFound = false;
};

bool Free(const CBoard& rBoard, SPos s) { return OnField(s) && rBoard.At(s).Empty(); }

// A shot that rose above the top row settles in row 0.
SPos Settle(const CBoard& rBoard, SPoint sCentre, const std::optional<SPos>& sTouched, SPos sLastVacant) {
  return SettleCell(rBoard, sCentre, sTouched, !sTouched, sLastVacant);
}
// The first bubble the move from sFrom by sMove brings within the continuous collision's
// stop, and where along it (0..1); a shot passes through glass.
struct SHit {
  SPos sCell;
  float fAlong = 2.0f;
};

bool Blocks(const SCell& sCell) { return !sCell.Empty() && sCell.nKind != K::GLASS; }

std::optional<SHit> FirstStop(const CBoard& rBoard, SPoint sFrom, SPoint sMove) {
  const SPos sNear = CellAt({sFrom.fX + sMove.fX, sFrom.fY + sMove.fY});
  const float fLength2 = sMove.fX * sMove.fX + sMove.fY * sMove.fY;
  std::optional<SHit> sBest;
  for (std::int32_t nRow = sNear.nRow - 2; nRow <= sNear.nRow + 2; ++nRow) {
    for (std::int32_t nColumn = sNear.nColumn - 2; nColumn <= sNear.nColumn + 2; ++nColumn) {
      if (!Blocks(rBoard.At({nColumn, nRow})) || fLength2 <= 0.0f) continue;
      const SPoint sAt = CellCentre({nColumn, nRow});
      // |sFrom + t sMove - sAt| = kStopAt: the first t within the move.
      const float fDx = sFrom.fX - sAt.fX;
      const float fDy = sFrom.fY - sAt.fY;
      const float fB = fDx * sMove.fX + fDy * sMove.fY;
      const float fC = fDx * fDx + fDy * fDy - kStopAt * kStopAt;
      const float fDisc = fB * fB - fLength2 * fC;
      if (fDisc < 0.0f) continue;
      const float fT = std::max(0.0f, (-fB - std::sqrt(fDisc)) / fLength2);
      if (fT > 1.0f || (fC > 0.0f && fB >= 0.0f)) continue;
      if (!sBest || fT < sBest->fAlong) sBest = SHit{{nColumn, nRow}, fT};
    }
  }
  return sBest;
}

// The nearest bubble whose collider overlaps the shot's at sAt.
std::optional<SPos> Overlapping(const CBoard& rBoard, SPoint sAt) {
  const SPos sNear = CellAt(sAt);
  std::optional<SPos> sBest;
  float fBest = kReach * kReach;
  for (std::int32_t nRow = sNear.nRow - 2; nRow <= sNear.nRow + 2; ++nRow) {
    for (std::int32_t nColumn = sNear.nColumn - 2; nColumn <= sNear.nColumn + 2; ++nColumn) {
      if (!Blocks(rBoard.At({nColumn, nRow}))) continue;
      const SPoint sCentre = CellCentre({nColumn, nRow});
      const float fDx = sAt.fX - sCentre.fX;
      const float fDy = sAt.fY - sCentre.fY;
      const float fD = fDx * fDx + fDy * fDy;
      if (fD < fBest) {
        fBest = fD;
        sBest = SPos{nColumn, nRow};
      }
    }
  }
  return sBest;
}

// The glass bubbles the shot's collider overlaps at sAt, not yet breaking.
std::vector<SPos> GlassOverlapping(const CBoard& rBoard, SPoint sAt) {
  const SPos sNear = CellAt(sAt);
  std::vector<SPos> rGlass;
  for (std::int32_t nRow = sNear.nRow - 2; nRow <= sNear.nRow + 2; ++nRow) {
    for (std::int32_t nColumn = sNear.nColumn - 2; nColumn <= sNear.nColumn + 2; ++nColumn) {
      if (rBoard.At({nColumn, nRow}).nKind != K::GLASS) continue;
      const SPoint sCentre = CellCentre({nColumn, nRow});
      const float fDx = sAt.fX - sCentre.fX;
      const float fDy = sAt.fY - sCentre.fY;
      if (fDx * fDx + fDy * fDy < kReach * kReach) rGlass.push_back({nColumn, nRow});
    }
  }
  return rGlass;
}

// The shot's velocity once the contact at sAt with the bubble in sCell is solved: the bubble,
// ten times heavier, takes most of the speed along the normal (nothing bounces), and friction
// a little of the rest.
SPoint AfterContact(SPoint sAt, SPos sCell, SPoint sVelocity) {
  const SPoint sBubble = CellCentre(sCell);
  float fNx = sAt.fX - sBubble.fX;
  float fNy = sAt.fY - sBubble.fY;
  const float fN = std::sqrt(fNx * fNx + fNy * fNy);
  if (fN <= 0.0f) return sVelocity;
  fNx /= fN;
  fNy /= fN;
  const float fVn = sVelocity.fX * fNx + sVelocity.fY * fNy;
  if (fVn >= 0.0f) return sVelocity;
  float fTx = sVelocity.fX - fVn * fNx;
  float fTy = sVelocity.fY - fVn * fNy;
  const float fVt = std::sqrt(fTx * fTx + fTy * fTy);
  const float fShare = kHeavy / (kShotMass + kHeavy);
  const float fSlowed = fVt > 0.0f ? std::max(0.0f, fVt - kFriction * -fVn * fShare) / fVt : 0.0f;
  fTx *= fSlowed;
  fTy *= fSlowed;
  const float fVnAfter = fVn * (1.0f - fShare);
  return {fTx + fVnAfter * fNx, fTy + fVnAfter * fNy};
}

}  // namespace

SPoint CellCentre(SPos s) {
  // The order of the float operations is part of the result (see the cell boundaries).
  const float fX = static_cast<float>(10 - s.nRow % 2) * -kRadius + static_cast<float>(s.nColumn) * kDiameter;
  const float fY = static_cast<float>(-s.nRow) * kSpace;
  return {fX, fY};
}

SPos CellAt(SPoint s) {
  const float fT = (s.fY - kHalfSpace) / -kSpace;
  SPos sCell;
  // Truncation towards zero: row 0 also takes positions up to 1.5 pitches above the top.
  sCell.nRow = Truncate(static_cast<double>(fT));
  const float fShifted = s.fX - kRadius * static_cast<float>(sCell.nRow & 1);
  const float fU = fShifted >= 0.0f ? (fShifted + kRadius) / kDiameter : (fShifted - kRadius) / kDiameter;
  const std::int32_t nColumn = Truncate(static_cast<double>(fU));
  sCell.nColumn = nColumn == INT_MIN ? INT_MIN : nColumn + 5;
  return sCell;
}

bool OnField(SPos s) {
  if (s.nRow < 0 || s.nRow >= kRows || s.nColumn < 0) return false;
  return s.nColumn < kColumns - (s.nRow & 1);
}

SPos SettleCell(const CBoard& rBoard, SPoint sCentre, const std::optional<SPos>& sTouched, bool bPassedTop,
                SPos sLastVacant) {
  CNearest sNearest(sCentre, sLastVacant);
  if (sTouched) {
    for (std::int32_t n = 0; n < 6; ++n) {
      const SPos sNext = CBoard::Neighbour(*sTouched, n);
      if (Free(rBoard, sNext)) sNearest.Offer(sNext);
    }
  } else if (bPassedTop) {
    for (std::int32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
      if (Free(rBoard, {nColumn, 0})) sNearest.Offer({nColumn, 0});
    }
  }
  if (sNearest.Found()) return sNearest.Best();
  // Anywhere the new bubble would hang on: row 0, or next to a bubble.
  for (std::int32_t nRow = 0; nRow < kRows; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
      const SPos s{nColumn, nRow};
      if (!Free(rBoard, s)) continue;
      bool bHangs = nRow == 0;
      for (std::int32_t n = 0; n < 6 && !bHangs; ++n) bHangs = rBoard.Occupied(CBoard::Neighbour(s, n));
      if (bHangs) sNearest.Offer(s);
    }
  }
  return sNearest.Found() ? sNearest.Best() : sLastVacant;
}

std::optional<SPos> ShotCell(const CBoard& rBoard, const SAim& sAim) {
  CBoard sBoard = rBoard;
  return Fly(sBoard, sAim);
}

std::optional<SPos> Fly(CBoard& rBoard, const SAim& sAim) {
  const float fRadians = sAim.fAngle * kRadians;
  const float fSin = std::sin(fRadians);
  const float fCos = std::cos(fRadians);
  // It leaves from where the pull holds it, opposite to the pull.
  SPoint sAt{sAim.sPivot.fX + sAim.fTension * fSin, sAim.sPivot.fY - sAim.fTension * fCos};
  SPoint sVelocity{-fSin * sAim.fTension * kSpeedPerPull, fCos * sAim.fTension * kSpeedPerPull};
  if (sVelocity.fY <= 0.0f) return std::nullopt;
  SPos sLastVacant{};
  // A bubble the shot came to overlap in the last step without the continuous collision
  // stopping it: the contact starts with the next step.
  std::optional<SPos> sOverlap;
  // Glass the shot came to overlap: the next step notices it, and it breaks after that step,
  // or with the contact when that step ends the flight.
  std::vector<SPos> rGlassSeen;
  // Below the lowest bubble there is nothing to meet: the looks at the cells around the shot
  // (two rows either side of its cell) are left out while they would all find empty cells.
  const std::int32_t nLowest = rBoard.LowestRow();
  const auto fnClear = [nLowest](SPoint s) {
    const std::int32_t nRow = CellAt(s).nRow;
    return nRow != INT_MIN && nRow - 2 > nLowest;
  };
  for (std::int32_t nStep = 0; nStep < kMaxSteps; ++nStep) {
    // The look before the step: the walls turn it, the cell under it is noted, the top ends it.
    if (sAt.fX <= -kSideLimit && sVelocity.fX < 0.0f) sVelocity.fX = -sVelocity.fX;
    if (sAt.fX >= kSideLimit && sVelocity.fX > 0.0f) sVelocity.fX = -sVelocity.fX;
    if (sAt.fX > -kSideLimit && sAt.fX < kSideLimit && sAt.fY < 0.0f) {
      const SPos sCell = CellAt(sAt);
      if (rBoard.At(sCell).Empty()) sLastVacant = sCell;
    }
    if (sAt.fY > 0.0f) return Settle(rBoard, sAt, std::nullopt, sLastVacant);
    if (sOverlap) {
      // The step solves the contact and moves the shot on; then it is handed over.
      for (const SPos& sGlass : rGlassSeen) rBoard.Take(sGlass);
      const SPoint sAfter = AfterContact(sAt, *sOverlap, sVelocity);
      return Settle(rBoard, {sAt.fX + sAfter.fX * kStep, sAt.fY + sAfter.fY * kStep}, *sOverlap, sLastVacant);
    }
    const SPoint sMove{sVelocity.fX * kStep, sVelocity.fY * kStep};
    const SPoint sNext{sAt.fX + sMove.fX, sAt.fY + sMove.fY};
    if (rGlassSeen.empty() && fnClear(sNext)) {
      sAt = sNext;
      continue;
    }
    if (const std::optional<SHit> sHit = FirstStop(rBoard, sAt, sMove)) {
      // Stopped at the time of impact, the contact solved there, it slides on for the rest of
      // the step.
      for (const SPos& sGlass : rGlassSeen) rBoard.Take(sGlass);
      const SPoint sStop{sAt.fX + sMove.fX * sHit->fAlong, sAt.fY + sMove.fY * sHit->fAlong};
      const SPoint sAfter = AfterContact(sStop, sHit->sCell, sVelocity);
      const float fRest = (1.0f - sHit->fAlong) * kStep;
      return Settle(rBoard, {sStop.fX + sAfter.fX * fRest, sStop.fY + sAfter.fY * fRest}, sHit->sCell, sLastVacant);
    }
    sAt = {sAt.fX + sMove.fX, sAt.fY + sMove.fY};
    for (const SPos& sGlass : rGlassSeen) rBoard.Take(sGlass);
    rGlassSeen = GlassOverlapping(rBoard, sAt);
    sOverlap = Overlapping(rBoard, sAt);
  }
  return std::nullopt;
}

}  // namespace Game::Rules
