// Match, pop and fall: the same-colour group of a new bubble, the pop chain, the search for
// what still hangs from row 0 and the fall of everything else.
//
// Both searches are depth-first and visit in exactly the order of a recursion (pre-order,
// directions 0 to 5, each neighbour explored before the next direction), but keep their
// path in an array: a group can hold all 2,200 cells, too deep for the call stack.
#include <cstddef>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "game/grid/grid.h"
#include "game/grid/grid_observer.h"
#include "game/pieces/bounce_off_walls.h"
#include "game/play/hud.h"

namespace Game {
namespace {

// One level of the search path: a cell and the next direction to look at from it. Left
// uninitialised: only the entries below the depth are ever read.
struct SFrame {
  CGrid::POS sPos;
  std::int32_t nDirection;
};

// Every frame of the path holds a different bubble, so the path is never longer than this.
constexpr std::size_t kMaxPath = static_cast<std::size_t>(CConst::TOTAL_ARENA_COLUMNS) * CConst::TOTAL_ARENA_ROWS;

constexpr float kPopStep = 0.05f;
constexpr std::int32_t kMaxPopScore = 100;
constexpr std::int32_t kMaxPopLevel = 10;

}  // namespace

void CGrid::DoBubblePop(POS sPos) {
  m_rBubblesList.clear();
  // The cell holds the new bubble; an empty one makes an empty group, which breaks the chain.
  if (const CBubble* rBubble = GetBubbleInGridAtPos(sPos)) BuildBubblesListTouching(sPos, rBubble->Colour());
  MakeBubblesListPop();
}

void CGrid::BuildBubblesListTouching(POS sPos, CColour::COLOUR colour) {
  CBubble* rStart = GetBubbleInGridAtPos(sPos);
  if (rStart == nullptr) return;
  // The visited mark is this frame's number; the grid writes it directly, as MarkAsVisited would.
  const std::int32_t nVisited = engine::GetTime().FrameCount();
  // The start bubble is taken whatever its type.
  rStart->m_nFrameCount = nVisited;
  m_rBubblesList.push_back(sPos);

  SFrame sPath[kMaxPath];
  std::size_t nDepth = 0;
  sPath[nDepth++] = {sPos, 0};
  while (nDepth > 0) {
    SFrame& rTop = sPath[nDepth - 1];
    if (rTop.nDirection == 6) {
      --nDepth;
      continue;
    }
    const POS sNext = GetTouchingBubble(rTop.sPos, rTop.nDirection++);
    CBubble* rBubble = GetBubbleInGridAtPos(sNext);
    if (rBubble == nullptr || rBubble->m_nFrameCount == nVisited || !rBubble->IsBubbleTouchable() ||
        rBubble->Colour() != colour) {
      continue;
    }
    rBubble->m_nFrameCount = nVisited;
    m_rBubblesList.push_back(sNext);
    if (nDepth < kMaxPath) sPath[nDepth++] = {sNext, 0};
  }
}

void CGrid::MakeBubblesListPop() {
  if (m_rBubblesList.size() <= 2) {
    // Nothing pops; the shot stays and the chain is broken.
    m_nBubblePopScore = 0;
    m_nBubblePopLevel = 0;
    return;
  }
  if (m_nBubblePopScore != kMaxPopScore) m_nBubblePopScore += 10;
  if (m_nBubblePopLevel != kMaxPopLevel) m_nBubblePopLevel += 1;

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
  float fDelay = kPopStep;
  for (const POS& sPos : m_rBubblesList) {
    if (CBubble* rBubble = RemoveBubbleFromGrid(sPos)) {
      if (Observer != nullptr) Observer->OnBubbleLeaving(sPos, *rBubble, CGridObserver::POP, fDelay, m_nBubblePopScore);
      rBubble->StartPop(fDelay, m_nBubblePopScore);
    }
    if (Score != nullptr) Score->AddThenCycleToNumber(m_nBubblePopScore);
    fDelay += kPopStep;
  }
}

engine::Routine CGrid::CoBubbleLevel(CBubble* rBubble, float fDelay, std::int32_t nLevel) {
  co_await engine::Seconds(fDelay);
  // The label is placed in the world at the bubble; the parent is not used.
  rBubble->CreateBubbleLevel(nullptr, nLevel);
}

void CGrid::DoBubbleFall(engine::Vec2 sVector) {
  BuildBubblesListAttached();
  MakeBubblesNotAttachedFall({sVector.x, sVector.y, 0.0f});
}

void CGrid::BuildBubblesListAttached() {
  const std::int32_t nAttached = -engine::GetTime().FrameCount();
  for (std::int32_t nColumn = CConst::TOTAL_ARENA_COLUMNS - 1; nColumn >= 0; --nColumn) {
    CBubble* rBubble = GetBubbleInGridAtPos(nColumn, 0);
    if (rBubble == nullptr) continue;
    rBubble->m_nFrameCount = nAttached;
    // Where the bubble is now: it may sway a little off its cell on its spring.
    const float fY = rBubble->GetTransform().Position().y;
    if (fY < m_fLowestBubblePositionInGrid) m_fLowestBubblePositionInGrid = fY;
    BuildBubblesListAttached(POS{nColumn, 0});
  }
}

void CGrid::BuildBubblesListAttached(POS sPos) {
  const std::int32_t nAttached = -engine::GetTime().FrameCount();
  SFrame sPath[kMaxPath];
  std::size_t nDepth = 0;
  sPath[nDepth++] = {sPos, 0};
  while (nDepth > 0) {
    SFrame& rTop = sPath[nDepth - 1];
    if (rTop.nDirection == 6) {
      --nDepth;
      continue;
    }
    const POS sNext = GetTouchingBubble(rTop.sPos, rTop.nDirection++);
    CBubble* rBubble = GetBubbleInGridAtPos(sNext);
    // Every type carries attachment.
    if (rBubble == nullptr || rBubble->m_nFrameCount == nAttached) continue;
    rBubble->m_nFrameCount = nAttached;
    const float fY = rBubble->GetTransform().Position().y;
    if (fY < m_fLowestBubblePositionInGrid) m_fLowestBubblePositionInGrid = fY;
    if (nDepth < kMaxPath) sPath[nDepth++] = {sNext, 0};
  }
}

void CGrid::MakeBubblesNotAttachedFall(engine::Vec3 sVector) {
  const std::int32_t nAttached = -engine::GetTime().FrameCount();
  for (std::int32_t nRow = 0; nRow < CConst::TOTAL_ARENA_ROWS; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < CConst::TOTAL_ARENA_COLUMNS; ++nColumn) {
      CBubble* rBubble = GetBubbleInGridAtPos(nColumn, nRow);
      if (rBubble == nullptr || rBubble->m_nFrameCount == nAttached) continue;
      RemoveBubbleFromGrid({nColumn, nRow});
      // A pooled bubble keeps the one it got in an earlier fall; one is enough.
      engine::SceneObject& rObject = rBubble->Object();
      if (rObject.GetComponent<CBounceOffWalls>() == nullptr) rObject.AddComponent<CBounceOffWalls>();
      if (Observer != nullptr) Observer->OnBubbleLeaving({nColumn, nRow}, *rBubble, CGridObserver::FALL, 0.0f, 0);
      rBubble->StartFall(sVector);
    }
  }
}

}  // namespace Game
