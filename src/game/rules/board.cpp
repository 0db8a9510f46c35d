// The board's storage, its text, and the landing of a shot: the same-colour group, the pop
// chain, what the kinds beside the shot do, the fall of all that no longer hangs from row 0,
// and after a miss what the kinds do then.
//
// The group search is depth-first in exactly the order of a recursion (pre-order, directions
// 0 to 5, each neighbour explored before the next direction), with its path in an array: a
// group can hold all 2,200 cells, too deep for the call stack.
#include "game/rules/board.h"

#include <cstdio>
#include <sstream>

#include "game/rules/kind_rules.h"

namespace Game::Rules {
namespace {

using K = CBubbleKinds;

constexpr float kPopStep = 0.05f;
constexpr std::int32_t kMaxChainScore = 100;
constexpr std::int32_t kMaxChainLevel = 10;

// Column offsets of the six neighbours, clockwise from up-right: even rows, then odd rows.
constexpr std::array<std::int32_t, 12> kOffsetX = {0, 1, 0, -1, -1, -1, 1, 1, 1, 0, -1, 0};
constexpr std::array<std::int32_t, 6> kOffsetY = {-1, 0, 1, 1, 0, -1};

constexpr std::size_t kCells = static_cast<std::size_t>(kColumns) * kRows;

struct SFrame {
  SPos sPos;
  std::int32_t nDirection;
};

// The same-colour group of the bubble in sStart (taken whatever its kind), in search order,
// then the bubbles that pop beside it; rVisited marks them all.
void FindGroup(const CBoard& rBoard, SPos sStart, std::vector<SPos>& rGroup, std::vector<bool>& rVisited) {
  const SCell sFirst = rBoard.At(sStart);
  rVisited[CBoard::Index(sStart)] = true;
  rGroup.push_back(sStart);
  std::vector<SFrame> rPath;
  rPath.push_back({sStart, 0});
  while (!rPath.empty()) {
    SFrame& rTop = rPath.back();
    if (rTop.nDirection == 6) {
      rPath.pop_back();
      continue;
    }
    const SPos sNext = CBoard::Neighbour(rTop.sPos, rTop.nDirection++);
    const SCell sCell = rBoard.At(sNext);
    if (sCell.Empty() || rVisited[CBoard::Index(sNext)] || !K::Of(sCell.Kind()).bJoinsGroup ||
        sCell.nColour != sFirst.nColour) {
      continue;
    }
    rVisited[CBoard::Index(sNext)] = true;
    rGroup.push_back(sNext);
    rPath.push_back({sNext, 0});
  }
}

void AddPoppingBeside(const CBoard& rBoard, std::vector<SPos>& rGroup, std::vector<bool>& rVisited) {
  const std::size_t nGroup = rGroup.size();
  for (std::size_t n = 0; n < nGroup; ++n) {
    for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
      const SPos sNext = CBoard::Neighbour(rGroup[n], nDirection);
      const SCell sCell = rBoard.At(sNext);
      if (sCell.Empty() || !K::Of(sCell.Kind()).bPopsBesideGroup || rVisited[CBoard::Index(sNext)]) continue;
      rVisited[CBoard::Index(sNext)] = true;
      rGroup.push_back(sNext);
    }
  }
}

// The group of the shot in sPos pops if it holds three or more: the chain grows, each bubble
// leaves with its burst staggered, and the kinds that act once their group has left do so.
void PopGroup(CLanding& rLanding, SPos sPos) {
  CBoard& rBoard = rLanding.board;
  SOutcome& rOut = rLanding.outcome;
  std::vector<SPos> rGroup;
  std::vector<bool> rVisited(kCells);
  if (rBoard.Occupied(sPos)) FindGroup(rBoard, sPos, rGroup, rVisited);
  if (rGroup.size() <= 2) {
    // Nothing pops; the shot stays and the chain is broken.
    rBoard.m_nChainScore = 0;
    rBoard.m_nChainLevel = 0;
    return;
  }
  if (rBoard.m_nChainScore != kMaxChainScore) rBoard.m_nChainScore += 10;
  if (rBoard.m_nChainLevel != kMaxChainLevel) rBoard.m_nChainLevel += 1;
  AddPoppingBeside(rBoard, rGroup, rVisited);
  rOut.bPopped = true;
  rOut.bChainLabel = rBoard.m_nChainLevel >= 2;
  const auto nStars = static_cast<std::int32_t>(rGroup.size()) * rBoard.m_nChainLevel;
  rOut.nStarPoints += nStars;
  rBoard.m_nStars += nStars;

  // All leave the board now; only their bursts are staggered.
  struct SLeft {
    SPos sPos;
    SCell sCell;
    float fDelay;
  };
  std::vector<SLeft> rLeft;
  float fDelay = kPopStep;
  for (const SPos& s : rGroup) {
    const SCell sCell = rLanding.Leave(s, SAct::POP, fDelay, rBoard.m_nChainScore);
    rOut.rActs.back().bGroup = true;
    if (RuleOf(sCell.Kind()).fnPoppedWithGroup != nullptr) rLeft.push_back({s, sCell, fDelay});
    rOut.nScore += rBoard.m_nChainScore;
    fDelay += kPopStep;
  }
  for (const SLeft& s : rLeft) RuleOf(s.sCell.Kind()).fnPoppedWithGroup(rLanding, s.sPos, s.sCell, s.fDelay);
}

// Everything no longer linked to row 0 falls, row by row from the top, left to right.
void Fall(CLanding& rLanding) {
  const std::vector<bool> rHanging = HangingCells(rLanding.board);
  const std::int32_t nLowest = rLanding.board.LowestRow();
  for (std::int32_t nRow = 0; nRow <= nLowest; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
      const SPos s{nColumn, nRow};
      if (rLanding.board.Occupied(s) && !rHanging[CBoard::Index(s)]) rLanding.Leave(s, SAct::FALL, 0.0f, 0);
    }
  }
}

// An electric row takes bubbles out as surely as a pop: the electric bubble itself always
// goes, and the shot with it when they share the row.
bool SweptByElectric(const SOutcome& rOut) {
  for (const SAct& s : rOut.rActs) {
    if (s.what == SAct::ELECTRIFY || (s.what == SAct::POP && s.kind == K::ELECTRIC)) return true;
  }
  return false;
}

// A reveal started by an earlier landing is over by the next.
void FinishReveals(CBoard& rBoard) {
  const std::int32_t nLowest = rBoard.LowestRow();
  for (std::size_t n = 0; n < static_cast<std::size_t>(nLowest + 1) * kColumns; ++n) {
    SCell& rCell = rBoard.m_rCells[n];
    if ((rCell.nMarks & SCell::REVEALING) == 0) continue;
    rCell.nMarks &= static_cast<std::uint8_t>(~SCell::REVEALING);
    if (rCell.nKind == K::MYSTERY) rCell.nKind = K::COLOURED;
  }
}

}  // namespace

SPos CBoard::Neighbour(SPos s, std::int32_t n) {
  const std::int32_t nOdd = s.nRow & 1;
  return {s.nColumn + kOffsetX[static_cast<std::size_t>(n + 6 * nOdd)], s.nRow + kOffsetY[static_cast<std::size_t>(n)]};
}

void CBoard::Put(SPos s, CBubbleKinds::TYPE kind, Colour colour) {
  SCell& rCell = m_rCells[Index(s)];
  rCell.nKind = static_cast<std::int8_t>(kind);
  rCell.nColour = static_cast<std::int8_t>(K::Of(kind).bColoured ? colour : kNoColour);
  rCell.nMarks = 0;
  ++m_nBubbles;
  if (rCell.nColour >= 0) ++m_nColourCount[static_cast<std::size_t>(rCell.nColour)];
}

SCell CBoard::Take(SPos s) {
  SCell& rCell = m_rCells[Index(s)];
  const SCell sWas = rCell;
  if (sWas.Empty()) return sWas;
  --m_nBubbles;
  if (sWas.nColour >= 0) --m_nColourCount[static_cast<std::size_t>(sWas.nColour)];
  rCell = SCell{};
  return sWas;
}

void CBoard::Paint(SPos s, Colour colour) {
  SCell& rCell = m_rCells[Index(s)];
  if (rCell.nColour >= 0) --m_nColourCount[static_cast<std::size_t>(rCell.nColour)];
  rCell.nColour = static_cast<std::int8_t>(colour);
  if (rCell.nColour >= 0) ++m_nColourCount[static_cast<std::size_t>(rCell.nColour)];
}

void CBoard::SetKind(SPos s, CBubbleKinds::TYPE kind) { m_rCells[Index(s)].nKind = static_cast<std::int8_t>(kind); }

std::int32_t CBoard::LowestRow() const {
  for (std::int32_t nRow = kRows - 1; nRow >= 0; --nRow) {
    for (std::int32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
      if (!m_rCells[Index({nColumn, nRow})].Empty()) return nRow;
    }
  }
  return -1;
}

SCell CLanding::Leave(SPos s, SAct::WHAT what, float fDelay, std::int32_t nScore) {
  const SCell sCell = board.Take(s);
  const K::SKind& rKind = K::Of(sCell.Kind());
  SAct sAct{.what = what,
            .sPos = s,
            .sTo = s,
            .kind = sCell.Kind(),
            .colour = sCell.nColour,
            .fDelay = fDelay,
            .nScore = nScore};
  if (what == SAct::FALL) {
    sAct.gem = rKind.gem == K::NO_GEM ? SAct::kNoGem : rKind.gem == K::RED ? kRed : sCell.nColour;
    if (sAct.gem != SAct::kNoGem) outcome.rGems.push_back(sAct.gem);
  }
  outcome.rActs.push_back(sAct);
  if (rKind.bBreaksChain) {
    board.m_nChainScore = 0;
    board.m_nChainLevel = 0;
  }
  return sCell;
}

void CLanding::Note(SAct::WHAT what, SPos s, SPos sTo, Colour colour, float fDelay) {
  outcome.rActs.push_back(
      {.what = what, .sPos = s, .sTo = sTo, .kind = board.At(s).Kind(), .colour = colour, .fDelay = fDelay});
}

std::vector<bool> HangingCells(const CBoard& rBoard) {
  // Only what is reached matters here, not the order.
  std::vector<bool> rHanging(kCells);
  std::vector<SPos> rOpen;
  for (std::int32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
    if (!rBoard.Occupied({nColumn, 0})) continue;
    rHanging[CBoard::Index({nColumn, 0})] = true;
    rOpen.push_back({nColumn, 0});
  }
  while (!rOpen.empty()) {
    const SPos sAt = rOpen.back();
    rOpen.pop_back();
    for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
      const SPos sNext = CBoard::Neighbour(sAt, nDirection);
      if (!rBoard.Occupied(sNext) || rHanging[CBoard::Index(sNext)]) continue;
      rHanging[CBoard::Index(sNext)] = true;
      rOpen.push_back(sNext);
    }
  }
  return rHanging;
}

SOutcome Land(CBoard& rBoard, SPos sPos, Colour colour) {
  SOutcome sOut;
  CLanding sLanding(rBoard, sOut);
  FinishReveals(rBoard);
  rBoard.Put(sPos, K::COLOURED, colour);
  PopGroup(sLanding, sPos);
  // The kinds beside the shot act whether or not its group popped, one kind after another.
  for (std::int32_t nPhase = 1; nPhase <= LastPhase(); ++nPhase) {
    for (const K::SKind& sKind : K::KINDS) {
      const SKindRule& rRule = RuleOf(sKind.type);
      if (rRule.nPhase != nPhase) continue;
      for (std::int32_t nDirection = 0; nDirection < 6; ++nDirection) {
        const SPos sNext = CBoard::Neighbour(sPos, nDirection);
        if (rBoard.At(sNext).nKind != sKind.type) continue;
        if (!rRule.fnTouched(sLanding, sPos, sNext)) break;
      }
    }
  }
  // The fall comes last, so whatever the pop, a row sweep or a spike burst cut loose falls
  // together.
  Fall(sLanding);
  // After a miss the kinds act on what is left hanging, so a bubble that just fell is never
  // taken. A shot whose electric row swept bubbles away popped something: no miss.
  if (!sOut.bPopped && !SweptByElectric(sOut)) {
    for (const K::SKind& sKind : K::KINDS) {
      const SKindRule& rRule = RuleOf(sKind.type);
      if (rRule.fnAfterMiss != nullptr) rRule.fnAfterMiss(sLanding);
    }
  }
  sOut.nChainScore = rBoard.m_nChainScore;
  sOut.nChainLevel = rBoard.m_nChainLevel;
  sOut.bCleared = rBoard.m_nBubbles == 0;
  return sOut;
}

SOutcome DropLoose(CBoard& rBoard) {
  SOutcome sOut;
  CLanding sLanding(rBoard, sOut);
  Fall(sLanding);
  sOut.nChainScore = rBoard.m_nChainScore;
  sOut.nChainLevel = rBoard.m_nChainLevel;
  sOut.bCleared = rBoard.m_nBubbles == 0;
  return sOut;
}

bool PutRows(CBoard& rBoard, const std::vector<std::string>& rRows) {
  for (std::size_t r = 0; r < rRows.size(); ++r) {
    std::istringstream sIn(rRows[r]);
    std::string szToken;
    for (std::int32_t c = 0; sIn >> szToken; ++c) {
      if (szToken == "..") continue;
      const K::SKind* rKind = K::FromLetter(szToken[0]);
      if (rKind == nullptr || szToken.size() != 2 || c >= kColumns || r >= static_cast<std::size_t>(kRows))
        return false;
      const Colour colour = szToken[1] == '-' ? kNoColour : szToken[1] - '0';
      rBoard.Put({c, static_cast<std::int32_t>(r)}, rKind->type, colour);
    }
  }
  return true;
}

std::vector<std::string> RowTexts(const CBoard& rBoard) {
  std::vector<std::string> rRows;
  const std::int32_t nLowest = rBoard.LowestRow();
  for (std::int32_t nRow = 0; nRow <= nLowest; ++nRow) {
    std::string szRow;
    for (std::int32_t nColumn = 0; nColumn < kColumns; ++nColumn) {
      if (nColumn > 0) szRow += ' ';
      const SCell sCell = rBoard.At({nColumn, nRow});
      if (sCell.Empty()) {
        szRow += "..";
        continue;
      }
      szRow += K::Of(sCell.Kind()).chLetter;
      szRow += sCell.nColour >= 0 ? std::to_string(sCell.nColour) : "-";
    }
    rRows.push_back(std::move(szRow));
  }
  return rRows;
}

std::string ActText(const SAct& s) {
  static const char* const szWhat[] = {"pop", "electrify", "fall", "reveal", "swap", "poison", "paint"};
  char szLine[64];
  switch (s.what) {
    case SAct::POP:
    case SAct::ELECTRIFY:
      std::snprintf(szLine, sizeof szLine, "%s %d,%d %.3f %d", szWhat[s.what], s.sPos.nColumn, s.sPos.nRow,
                    static_cast<double>(s.fDelay), s.nScore);
      break;
    case SAct::FALL:
    case SAct::REVEAL:
      std::snprintf(szLine, sizeof szLine, "%s %d,%d", szWhat[s.what], s.sPos.nColumn, s.sPos.nRow);
      break;
    case SAct::SWAP:
    case SAct::POISON:
      std::snprintf(szLine, sizeof szLine, "%s %d,%d>%d,%d", szWhat[s.what], s.sPos.nColumn, s.sPos.nRow, s.sTo.nColumn,
                    s.sTo.nRow);
      break;
    case SAct::PAINT:
      std::snprintf(szLine, sizeof szLine, "paint %d,%d %d", s.sPos.nColumn, s.sPos.nRow, s.colour);
      break;
  }
  return szLine;
}

}  // namespace Game::Rules
