// Match, pop and fall: the same-colour group of a new bubble, the pop chain, the search for
// what still hangs from row 0 and the fall of everything else.
//
// Both searches are depth-first and visit in exactly the order of a recursion (pre-order,
// directions 0 to 5, each neighbour explored before the next direction), but keep their
// path in an array: a group can hold all 2,200 cells, too deep for the call stack.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "game/grid/grid.h"
#include "game/grid/grid_observer.h"
#include "game/pieces/bounce_off_walls.h"

namespace Game {
namespace {

// One level of the search path: a cell and the next direction to look at from it. Plain
// fields, so that a path array is left uninitialised: only the entries below the depth are
// ever read, and clearing 2,201 of them for every search would cost more than the search.
struct SFrame {
  std::int32_t nColumn;
  std::int32_t nRow;
  std::int32_t nDirection;

  CGridRules::POS Pos() const { return {nColumn, nRow}; }
};

// Every frame of the path holds a bubble entered for the first time (the start cell may come
// round once more), so the path is never longer than this.
constexpr std::size_t kMaxPath = static_cast<std::size_t>(CConst::TOTAL_ARENA_COLUMNS) * CConst::TOTAL_ARENA_ROWS + 1;

// What one attachment search knows of each cell: empty, a bubble whose mark it has not read
// yet, a bubble it marked attached, or one an earlier search of the frame had marked. The
// search looks its neighbours up here, in a small block of its own with a border of empty
// cells all round (so a neighbour needs no range test), and reaches into a bubble only the
// first time it comes to it.
enum : std::uint8_t { kEmpty = 0, kUnread = 1, kAttached = 2, kPassed = 3 };
constexpr std::int32_t kStride = CConst::TOTAL_ARENA_ROWS + 2;
using SAttached = std::array<std::uint8_t, static_cast<std::size_t>((CConst::TOTAL_ARENA_COLUMNS + 2) * kStride)>;

constexpr std::size_t Cell(std::int32_t nColumn, std::int32_t nRow) {
  return static_cast<std::size_t>((nColumn + 1) * kStride + nRow + 1);
}

// The six neighbours as steps in SAttached, in direction order, for even and for odd rows:
// the offsets of GetTouchingBubble.
constexpr std::array<std::array<std::int32_t, 6>, 2> kSteps = [] {
  std::array<std::array<std::int32_t, 6>, 2> sSteps{};
  for (std::size_t nOdd = 0; nOdd < 2; ++nOdd) {
    for (std::size_t n = 0; n < 6; ++n) {
      sSteps[nOdd][n] = CGridRules::nOffsetX[n + 6 * nOdd] * kStride + CGridRules::nOffsetY[n];
    }
  }
  return sSteps;
}();

// The lowest row that holds a bubble (-1 for an empty grid): the rows below it need no look.
std::int32_t LastOccupiedRow(const CGridRules& rGrid) {
  std::int32_t nLast = -1;
  for (const auto& rColumn : rGrid.m_rGrid) {
    for (std::int32_t r = CConst::TOTAL_ARENA_ROWS - 1; r > nLast; --r) {
      if (rColumn[static_cast<std::size_t>(r)] != nullptr) {
        nLast = r;
        break;
      }
    }
  }
  return nLast;
}

void LoadCells(const CGridRules& rGrid, SAttached& rMarks) {
  rMarks.fill(kEmpty);
  const std::int32_t nLast = LastOccupiedRow(rGrid);
  for (std::int32_t c = 0; c < CConst::TOTAL_ARENA_COLUMNS; ++c) {
    for (std::int32_t r = 0; r <= nLast; ++r) {
      if (rGrid.m_rGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] != nullptr)
        rMarks[Cell(c, r)] = kUnread;
    }
  }
}

// The bubbles one search marked, in order. Their positions are read after the search, all
// together: the lowest of them does not depend on the order.
struct SReached {
  std::size_t nCount = 0;
  CBubble* rBubbles[kMaxPath];
};

// Marks everything linked to sPos as attached: the recursion of the attachment search, in the
// same order.
void SearchAttached(CGridRules& rGrid, CGridRules::POS sPos, std::int32_t nAttached, SAttached& rMarks,
                    SReached& rReached) {
  SFrame sPath[kMaxPath];
  std::size_t nDepth = 0;
  sPath[nDepth++] = {sPos.nColumn, sPos.nRow, 0};
  while (nDepth > 0) {
    SFrame& rTop = sPath[nDepth - 1];
    if (rTop.nDirection == 6) {
      --nDepth;
      continue;
    }
    const std::int32_t nDirection = rTop.nDirection++;
    const std::size_t nAt = Cell(rTop.nColumn, rTop.nRow);
    const std::int32_t nStep = kSteps[static_cast<std::size_t>(rTop.nRow & 1)][static_cast<std::size_t>(nDirection)];
    std::uint8_t& rMark = rMarks[static_cast<std::size_t>(static_cast<std::int32_t>(nAt) + nStep)];
    if (rMark != kUnread) continue;
    const CGridRules::POS sNext = CGridRules::GetTouchingBubble(rTop.Pos(), nDirection);
    // Every type carries attachment; one marked by an earlier search of this frame is passed.
    CBubble* rBubble = rGrid.m_rGrid[static_cast<std::size_t>(sNext.nColumn)][static_cast<std::size_t>(sNext.nRow)];
    if (rBubble->m_nFrameCount == nAttached) {
      rMark = kPassed;
      continue;
    }
    rMark = kAttached;
    rBubble->m_nFrameCount = nAttached;
    rReached.rBubbles[rReached.nCount++] = rBubble;
    if (nDepth < kMaxPath) sPath[nDepth++] = {sNext.nColumn, sNext.nRow, 0};
  }
}

// Lowers the camera target to the lowest of the bubbles reached, where each is now (it may
// sway a little off its cell on its spring).
void LowerTarget(CGridRules& rGrid, const SReached& rReached) {
  constexpr std::size_t kAhead = 8;
  for (std::size_t n = 0; n < rReached.nCount; ++n) {
    // The bubbles' objects lie all over memory: ask for the next ones early.
    if (n + kAhead < rReached.nCount) __builtin_prefetch(&rReached.rBubbles[n + kAhead]->Object());
    const float fY = rReached.rBubbles[n]->GetTransform().Position().y;
    if (fY < rGrid.m_fLowestBubblePositionInGrid) rGrid.m_fLowestBubblePositionInGrid = fY;
  }
}

constexpr float kPopStep = 0.05f;
constexpr std::int32_t kMaxPopScore = 100;
constexpr std::int32_t kMaxPopLevel = 10;

}  // namespace

void CGridRules::DoBubblePop(POS sPos) {
  m_rBubblesList.clear();
  // The cell holds the new bubble; an empty one makes an empty group, which breaks the chain.
  if (const CBubble* rBubble = GetBubbleInGridAtPos(sPos)) BuildBubblesListTouching(sPos, rBubble->Colour());
  MakeBubblesListPop();
}

void CGridRules::BuildBubblesListTouching(POS sPos, CColour::COLOUR colour) {
  CBubble* rStart = GetBubbleInGridAtPos(sPos);
  if (rStart == nullptr) return;
  // The visited mark is this frame's number; the grid writes it directly, as MarkAsVisited would.
  const std::int32_t nVisited = engine::GetTime().FrameCount();
  // The start bubble is taken whatever its type.
  rStart->m_nFrameCount = nVisited;
  m_rBubblesList.push_back(sPos);

  SFrame sPath[kMaxPath];
  std::size_t nDepth = 0;
  sPath[nDepth++] = {sPos.nColumn, sPos.nRow, 0};
  while (nDepth > 0) {
    SFrame& rTop = sPath[nDepth - 1];
    if (rTop.nDirection == 6) {
      --nDepth;
      continue;
    }
    const POS sNext = GetTouchingBubble(rTop.Pos(), rTop.nDirection++);
    CBubble* rBubble = GetBubbleInGridAtPos(sNext);
    if (rBubble == nullptr || rBubble->m_nFrameCount == nVisited || !rBubble->IsBubbleTouchable() ||
        rBubble->Colour() != colour) {
      continue;
    }
    rBubble->m_nFrameCount = nVisited;
    m_rBubblesList.push_back(sNext);
    if (nDepth < kMaxPath) sPath[nDepth++] = {sNext.nColumn, sNext.nRow, 0};
  }
}

void CGridRules::MakeBubblesListPop() {
  if (m_rBubblesList.size() <= 2) {
    // Nothing pops; the shot stays and the chain is broken.
    m_nBubblePopScore = 0;
    m_nBubblePopLevel = 0;
    return;
  }
  if (m_nBubblePopScore != kMaxPopScore) m_nBubblePopScore += 10;
  if (m_nBubblePopLevel != kMaxPopLevel) m_nBubblePopLevel += 1;
  AddPoisonTouchingGroup();

  if (m_nBubblePopLevel >= 2) {
    // On the shot bubble itself, so the label is dropped if that bubble is recycled first.
    if (CBubble* rFirst = GetBubbleInGridAtPos(m_rBubblesList.front())) {
      rFirst->StartRoutine(CoBubbleLevel(rFirst, kPopStep, m_nBubblePopLevel));
    }
  }

  const auto nCount = static_cast<std::int32_t>(m_rBubblesList.size()) * m_nBubblePopLevel;
  if (Observer != nullptr) Observer->OnStarPoints(nCount);
  StartRoutine(CoUpdateStarCounter(nCount));

  // All leave the grid now; only their bursts are staggered.
  CDrips sDrips;
  float fDelay = kPopStep;
  for (const POS& sPos : m_rBubblesList) {
    if (CBubble* rBubble = RemoveBubbleFromGrid(sPos)) {
      if (Observer != nullptr) Observer->OnBubbleLeaving(sPos, *rBubble, CGridObserver::POP, fDelay, m_nBubblePopScore);
      sDrips.Note(sPos, *rBubble, fDelay);
      rBubble->StartPop(fDelay, m_nBubblePopScore);
    }
    AddScore(m_nBubblePopScore);
    fDelay += kPopStep;
  }
  sDrips.Paint(*this);
}

engine::Routine CGridRules::CoBubbleLevel(CBubble* rBubble, float fDelay, std::int32_t nLevel) {
  co_await engine::Seconds(fDelay);
  // The label is placed in the world at the bubble; the parent is not used.
  rBubble->CreateBubbleLevel(nullptr, nLevel);
}

void CGridRules::DoBubbleFall(engine::Vec2 sVector) {
  BuildBubblesListAttached();
  MakeBubblesNotAttachedFall({sVector.x, sVector.y, 0.0f});
}

void CGridRules::BuildBubblesListAttached() {
  const std::int32_t nAttached = -engine::GetTime().FrameCount();
  SAttached sMarks;
  LoadCells(*this, sMarks);
  SReached sReached;
  for (std::int32_t nColumn = CConst::TOTAL_ARENA_COLUMNS - 1; nColumn >= 0; --nColumn) {
    CBubble* rBubble = GetBubbleInGridAtPos(nColumn, 0);
    if (rBubble == nullptr) continue;
    rBubble->m_nFrameCount = nAttached;
    // A row-0 bubble this search reached from an earlier column is in the list already.
    std::uint8_t& rMark = sMarks[Cell(nColumn, 0)];
    if (rMark != kAttached) sReached.rBubbles[sReached.nCount++] = rBubble;
    rMark = kAttached;
    SearchAttached(*this, {nColumn, 0}, nAttached, sMarks, sReached);
  }
  LowerTarget(*this, sReached);
}

void CGridRules::BuildBubblesListAttached(POS sPos) {
  const std::int32_t nAttached = -engine::GetTime().FrameCount();
  SAttached sMarks;
  LoadCells(*this, sMarks);
  SReached sReached;
  SearchAttached(*this, sPos, nAttached, sMarks, sReached);
  LowerTarget(*this, sReached);
}

CGridRules::SCells CGridRules::HangingCells() const {
  // The same links as the attachment search, kept in flags of its own: the order does not
  // matter here, only what is reached.
  SCells sHanging;
  std::array<POS, kMaxPath> sOpen;
  std::size_t nOpen = 0;
  for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
    if (GetBubbleInGridAtPos(nColumn, 0) == nullptr) continue;
    sHanging.set(CellIndex({nColumn, 0}));
    sOpen[nOpen++] = {nColumn, 0};
  }
  while (nOpen > 0) {
    const POS sAt = sOpen[--nOpen];
    for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
      const POS sNext = GetTouchingBubble(sAt, nDirection);
      if (GetBubbleInGridAtPos(sNext) == nullptr || sHanging.test(CellIndex(sNext))) continue;
      sHanging.set(CellIndex(sNext));
      sOpen[nOpen++] = sNext;
    }
  }
  return sHanging;
}

void CGridRules::MakeBubblesNotAttachedFall(engine::Vec3 sVector) {
  const std::int32_t nAttached = -engine::GetTime().FrameCount();
  const std::int32_t nLast = LastOccupiedRow(*this);
  for (std::int32_t nRow = 0; nRow <= nLast; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
      CBubble* rBubble = m_rGrid[static_cast<std::size_t>(nColumn)][static_cast<std::size_t>(nRow)];
      if (rBubble == nullptr || rBubble->m_nFrameCount == nAttached) continue;
      RemoveBubbleFromGrid({nColumn, nRow});
      // A pooled bubble keeps the one it got in an earlier fall; one is enough.
      engine::SceneObject& rObject = rBubble->Object();
      if (rObject.GetComponent<CBounceOffWalls>() == nullptr) rObject.AddComponent<CBounceOffWalls>();
      if (Observer != nullptr) Observer->OnBubbleLeaving({nColumn, nRow}, *rBubble, CGridObserver::FALL, 0.0f, 0);
      BreakChainIfEvil(*rBubble);
      rBubble->StartFall(sVector);
    }
  }
}

}  // namespace Game
