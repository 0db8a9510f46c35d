#include "levels/generate.h"

#include "engine/engine.h"
#include "levels/bubble_kinds.h"
#include "levels/levels.h"

namespace Game {

namespace {

// Each removal draw 0..4 names a mirror pair of cells (draw 4 of an even row is the middle cell
// alone, so both entries are 5). Column 1 of even rows and column 0 of odd rows start empty, so
// draw 0 removes nothing new.
constexpr std::int32_t EVEN_PAIRS[5][2] = {{1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 5}};
constexpr std::int32_t ODD_PAIRS[5][2] = {{0, 9}, {1, 8}, {2, 7}, {3, 6}, {4, 5}};

// The generator's own steps make coloured cells only.
constexpr std::int32_t kColoured = CBubbleKinds::Of(CBubbleKinds::COLOURED).nGeneratorCode;

}  // namespace

void CGenerate::GenerateLevel(std::int32_t nLevel) {
  CreateGrid(11, 59, 0);
  RemoveRandomBubbles(11, 59);
  ColourBubbles(11, 59, 0, 3);
  CreateText(nLevel, 11, 59, 0);
}

char CGenerate::CellCharacter(const SBubble& sBubble) {
  // Empty, and the codes no kind has (such as those mystery or swap would need run letters for).
  const CBubbleKinds::SKind* rKind = CBubbleKinds::FromGeneratorCode(sBubble.nType);
  if (rKind == nullptr) return '.';
  if (!rKind->bColoured) return rKind->chLetter;
  // A colour outside 0..8 has no digit; leaving the cell out would shift the rest of the row.
  return (sBubble.nColour >= 0 && sBubble.nColour <= 8) ? static_cast<char>('0' + sBubble.nColour) : '.';
}

void CGenerate::CreateGrid(std::int32_t nTotalColumns, std::int32_t nTotalRows, std::int32_t nBubble) {
  m_rGrid.assign(static_cast<std::size_t>(nTotalColumns), std::vector<SBubble>(static_cast<std::size_t>(nTotalRows)));
  for (std::int32_t nRow = 0; nRow < nTotalRows; ++nRow) {
    const std::int32_t nFirst = (nRow % 2 == 0) ? 2 : 1;
    for (std::int32_t nColumn = nFirst; nColumn <= nTotalColumns - 3; ++nColumn) {
      m_rGrid[static_cast<std::size_t>(nColumn)][static_cast<std::size_t>(nRow)] = {kColoured, nBubble};
    }
  }
}

void CGenerate::RemoveRandomBubbles(std::int32_t /*nTotalColumns*/, std::int32_t nTotalRows) {
  engine::Random& rRandom = engine::GetPlayRandom();
  const std::int32_t nFullRows = rRandom.Range(0, 3);
  for (std::int32_t nRow = nFullRows; nRow < nTotalRows; ++nRow) {
    const bool bEven = nRow % 2 == 0;
    const std::int32_t nRemovals = bEven ? 2 : 1;
    for (std::int32_t n = 0; n < nRemovals; ++n) {
      const std::int32_t nPair = rRandom.Range(0, 5);
      for (std::int32_t nColumn : bEven ? EVEN_PAIRS[nPair] : ODD_PAIRS[nPair]) {
        m_rGrid[static_cast<std::size_t>(nColumn)][static_cast<std::size_t>(nRow)].nType = 0;
      }
    }
  }
}

void CGenerate::ColourBubbles(std::int32_t /*nTotalColumns*/, std::int32_t nTotalRows, std::int32_t nBubble,
                              std::int32_t nTotalBubbles) {
  engine::Random& rRandom = engine::GetPlayRandom();
  for (std::int32_t nRow = 0; nRow < nTotalRows; ++nRow) {
    const auto nR = static_cast<std::size_t>(nRow);
    const bool bEven = nRow % 2 == 0;
    // The mirror cell always has the same code, so only the first of each pair is tested.
    for (std::int32_t nPair = 0; nPair < 5; ++nPair) {
      const auto& rCells = bEven ? EVEN_PAIRS[nPair] : ODD_PAIRS[nPair];
      SBubble& rFirst = m_rGrid[static_cast<std::size_t>(rCells[0])][nR];
      if (rFirst.nType != kColoured) continue;
      const std::int32_t nColour = rRandom.Range(nBubble, nBubble + nTotalBubbles);
      rFirst.nColour = nColour;
      m_rGrid[static_cast<std::size_t>(rCells[1])][nR].nColour = nColour;
    }
  }
}

void CGenerate::CreateText(std::int32_t nLevel, std::int32_t nTotalColumns, std::int32_t nTotalRows,
                           std::int32_t /*nBubble*/) {
  std::string& szText = CLevels::LevelData()[static_cast<std::size_t>(nLevel)];
  szText.clear();
  szText.reserve(static_cast<std::size_t>(nTotalRows * nTotalColumns * 2));
  for (std::int32_t nRow = 0; nRow < nTotalRows; ++nRow) {
    for (std::int32_t nColumn = 0; nColumn < nTotalColumns; ++nColumn) {
      szText += ' ';
      szText += CellCharacter(m_rGrid[static_cast<std::size_t>(nColumn)][static_cast<std::size_t>(nRow)]);
    }
  }
}

}  // namespace Game
