// The strong player's search on the play model, sliced (line_search.h). It runs the lab's
// attempts in the lab's order, each a whole line played on the model, and keeps the best line
// by the lab's rule; what the lab counts in processor seconds it counts in shots simulated:
// each flight that finds the cells a shot can reach, and each candidate tried.
#include "game/rules/line_search.h"

#include <algorithm>
#include <array>
#include <optional>

namespace Game::Rules {
namespace {

// The level number the styles are seeded with: a level of a code is played in the first slot.
constexpr std::int32_t kStyleLevel = 1;
// Shots simulated (about 1.7 us each in a native release build) a search goes on for once it
// has a starred win, for more stars; and once it has any win, for a starred one.
constexpr std::int64_t kEnough = 1'500'000;
constexpr std::int64_t kWonEnough = 3'000'000;
constexpr const char* kWait = "60";

}  // namespace

struct CLineSearch::SData {
  SLevelFile sLevel;
  std::array<std::int32_t, 9> rColourMap{};
  std::uint64_t nSeed = 0;
  std::int64_t nBudget = 0;
  SPlayView sView;
  std::int64_t nTried = 0;
  std::vector<SStyle> rStyles;
  std::size_t nStyle = 0;
  bool bDone = false;
  bool bAny = false;
  SProof sProof;
  // The attempt in play.
  std::optional<CPlayModel> sModel;
  std::optional<CShotChooser> sChooser;
  engine::Random sHand;
  std::vector<SShotChoice> rLine;

  void StartAttempt() {
    sModel.emplace(sLevel, rColourMap, nSeed, sView);
    sChooser.reset();
    sHand = OrdinaryHand(nSeed, kStyleLevel);
    rLine.clear();
  }

  void EndAttempt() {
    const CPlayModel& rModel = *sModel;
    const CBoard& rBoard = rModel.State().sBoard;
    SLineFigures sFigures;
    sFigures.bWon = rModel.End() == CPlayModel::WON;
    sFigures.nStars = StarsAt(StarRatio(rBoard));
    sFigures.nShotsUsed = rModel.ShotsUsed();
    sFigures.nBubblesLeft = rBoard.m_nBubbles;
    if (!bAny || Better(sFigures, {sProof.bWon, sProof.nStars, sProof.nShotsUsed, sProof.nBubblesLeft})) {
      sProof.bWon = sFigures.bWon;
      sProof.nShotsUsed = sFigures.nShotsUsed;
      sProof.nStars = sFigures.nStars;
      sProof.nStarPoints = rBoard.m_nStars;
      sProof.nBubblesLeft = sFigures.nBubblesLeft;
      // The gauge fills at the points the line earned, a little lower, so that a player as
      // good as the search is sure of all three stars.
      sProof.nSuggestedStars = sFigures.bWon ? std::max(10, rBoard.m_nStars / 10 * 10) : 0;
      sProof.rLine = rLine;
    }
    bAny = true;
    sModel.reset();
    sChooser.reset();
    ++nStyle;
    // A starred win ends the search once it has had kEnough candidates to find more stars.
    if (sProof.bWon && (sProof.nStars >= 3 || (sProof.nStars >= 1 && nTried >= kEnough) || nTried >= kWonEnough)) {
      bDone = true;
    }
    if (nStyle >= rStyles.size()) bDone = true;
  }

  // One step of the attempt in play: a slice of a shot's choice, or a shot.
  void Advance(std::int64_t& nAllowance) {
    if (!sModel) {
      if (nTried >= nBudget) {
        bDone = true;
        return;
      }
      StartAttempt();
    }
    CPlayModel& rModel = *sModel;
    if (rModel.End() != CPlayModel::READY) {
      EndAttempt();
      return;
    }
    SShotChoice sShot;
    if (!sChooser && nTried >= nBudget) {
      // Once the budget is spent the line is played out by the ordinary player.
      const SCandidate c = OrdinaryShot(rModel.State(), sHand);
      sShot = {c.fAngle, c.bSwap};
    } else {
      if (!sChooser) sChooser.emplace(rStyles[nStyle], rModel.State(), rModel.ShotsUsed());
      const std::int64_t nBefore = sChooser->Work();
      const bool bChosen = sChooser->Advance(nAllowance);
      nTried += sChooser->Work() - nBefore;
      if (!bChosen) return;
      sShot = {sChooser->Chosen().fAngle, sChooser->Chosen().bSwap};
      sChooser.reset();
    }
    if (rModel.Shoot(sShot) != CPlayModel::NO_LANDING) rLine.push_back(sShot);
  }
};

std::string SProof::Script() const {
  const std::string szReady = std::string("until ready ") + kWait + "\n";
  std::string szScript = szReady;
  for (std::size_t n = 0; n < rLine.size(); ++n) {
    if (n > 0) szScript += szReady;
    if (rLine[n].bSwap) szScript += "tap Squirrel\n";
    szScript += "shoot " + AngleText(rLine[n].fAngle) + " " + AngleText(kTension) + "\n";
  }
  if (bWon) {
    szScript += std::string("until won ") + kWait + "\nuntil dialog MessageWon " + kWait + "\nreport\n";
  } else if (!rLine.empty()) {
    szScript += std::string("until dialog MessageLost ") + kWait + "\nreport\n";
  }
  return szScript;
}

CLineSearch::CLineSearch(const SLevelFile& sLevel, std::span<const std::int32_t, 9> rColourMap, std::uint64_t nSeed,
                         std::int64_t nBudget, const SPlayView& sView)
    : m_rData(std::make_unique<SData>()) {
  SData& d = *m_rData;
  d.sLevel = sLevel;
  std::copy(rColourMap.begin(), rColourMap.end(), d.rColourMap.begin());
  d.nSeed = nSeed;
  d.nBudget = std::max<std::int64_t>(nBudget, 1);
  d.sView = sView;
  d.rStyles = StrongStyles(nSeed, kStyleLevel, sLevel.nShooters);
  d.sProof.nShotsGiven = sLevel.nShooters;
  // A level the launcher is never ready in (no colour to load) has nothing to search.
  const CPlayModel sStart(d.sLevel, d.rColourMap, nSeed, sView);
  if (sStart.End() != CPlayModel::READY || sStart.State().nLoaded == kNoColour) {
    d.bDone = true;
    d.sProof.bWon = sStart.End() == CPlayModel::WON;
    d.sProof.nBubblesLeft = sStart.State().sBoard.m_nBubbles;
  }
}

CLineSearch::~CLineSearch() = default;

bool CLineSearch::Step(std::int64_t nCandidates) {
  SData& d = *m_rData;
  std::int64_t nAllowance = nCandidates;
  while (!d.bDone && nAllowance > 0) d.Advance(nAllowance);
  return d.bDone;
}

float CLineSearch::Progress() const {
  const SData& d = *m_rData;
  if (d.bDone) return 1.0f;
  float f = static_cast<float>(d.nTried) / static_cast<float>(d.nBudget);
  f = std::max(f, static_cast<float>(d.nStyle) / static_cast<float>(d.rStyles.size()));
  if (d.bAny && d.sProof.bWon) {
    const std::int64_t nUntil = d.sProof.nStars >= 1 ? kEnough : kWonEnough;
    f = std::max(f, static_cast<float>(d.nTried) / static_cast<float>(nUntil));
  }
  return std::min(f, 0.99f);
}

bool CLineSearch::Done() const { return m_rData->bDone; }

const SProof& CLineSearch::Result() const { return m_rData->sProof; }

std::int64_t CLineSearch::Tried() const { return m_rData->nTried; }

}  // namespace Game::Rules
