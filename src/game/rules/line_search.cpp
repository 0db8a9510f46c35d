// The strong player's search on the board alone, sliced.
#include "game/rules/line_search.h"

#include <algorithm>

namespace Game::Rules {

struct CLineSearch::SData {
  SLevelFile sLevel;
  std::uint64_t nSeed = 0;
  std::int64_t nBudget = 0;
  std::int64_t nTried = 0;
  bool bDone = false;
  SProof sProof;
};

std::string SProof::Script() const {
  std::string szScript = "until ready 60\n";
  for (const SShotChoice& s : rLine) {
    (void)s;
  }
  return szScript;
}

CLineSearch::CLineSearch(const SLevelFile& sLevel, std::span<const std::int32_t, 9> rColourMap, std::uint64_t nSeed,
                         std::int64_t nBudget)
    : m_rData(std::make_unique<SData>()) {
  (void)rColourMap;
  m_rData->sLevel = sLevel;
  m_rData->nSeed = nSeed;
  m_rData->nBudget = std::max<std::int64_t>(nBudget, 1);
  m_rData->sProof.nShotsGiven = sLevel.nShooters;
}

CLineSearch::~CLineSearch() = default;

bool CLineSearch::Step(std::int64_t nCandidates) {
  (void)nCandidates;
  m_rData->bDone = true;
  return true;
}

float CLineSearch::Progress() const {
  if (m_rData->bDone) return 1.0f;
  return std::min(1.0f, static_cast<float>(m_rData->nTried) / static_cast<float>(m_rData->nBudget));
}

bool CLineSearch::Done() const { return m_rData->bDone; }

const SProof& CLineSearch::Result() const { return m_rData->sProof; }

std::int64_t CLineSearch::Tried() const { return m_rData->nTried; }

}  // namespace Game::Rules
