// The strong player's search on board copies (solver.h).
#include "game/rules/solver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Game::Rules {
namespace {

// The sweep in DistinctAims flies once per step from -kWidest to kWidest, both ends included, and
// the chooser charges kAimFlights for it, so the three constants must change together.
static_assert(kAimFlights == static_cast<std::int64_t>(2.0f * kWidest / kAimStep) + 1);

// A look further: the most promising states looked at, and the candidates each looks at.
constexpr std::size_t kLookers = 8;
// A look further is charged at this full width even when fewer candidates turn up.
constexpr std::size_t kWidth = 24;

// The best a state can still reach with one more shot of the colour that comes next (the colour
// after it is not known yet, so no swap).
float LookOn(const SStyle& sStyle, const STried& t, const SState& sBefore, std::size_t nWidth) {
  SState sNext;
  sNext.sBoard = t.sBoard;
  // The pivot stays where it was before the shot, so this look aims from the old camera height.
  sNext.sPivot = sBefore.sPivot;
  sNext.nLoaded = t.nNextColour;
  sNext.nShotsLeft = sBefore.nShotsLeft - 1;
  const std::vector<SReach> rAims = DistinctAims(sNext);
  std::vector<SCandidate> rNext = CandidatesOf(sNext, rAims);
  // CandidatesOf sorts by guess, so the cut drops the least promising ones.
  if (rNext.size() > nWidth) rNext.resize(nWidth);
  // The floor equals the value of a loss, so a look never returns less than that, even when no
  // shot lands.
  float fBest = -1e6f;
  for (const SCandidate& c : rNext) fBest = std::max(fBest, TryOnBoard(sStyle, sNext, c, rAims).fValue);
  return fBest;
}

}  // namespace

std::string AngleText(float fAngle) {
  char szText[32];
  std::snprintf(szText, sizeof szText, "%.2f", static_cast<double>(fAngle));
  return szText;
}

// The angle goes through its two-decimal text, so 12.346 becomes 12.35, the number a script line
// would carry.
float ScriptAngle(float fAngle) { return std::strtof(AngleText(fAngle).c_str(), nullptr); }

std::optional<SPos> Landing(const SState& s, float fAngle) { return ShotCell(s.sBoard, {s.sPivot, fAngle, kTension}); }

// Floods outwards from the landing cell, with rGroup serving as both queue and result. The cell
// itself counts as the shot, hence the size less one in each result.
float Gain(const CBoard& rBoard, SPos sCell, Colour nColour, bool bLoose) {
  std::vector<SPos> rGroup{sCell};
  std::vector<bool> rSeen(rBoard.m_rCells.size(), false);
  rSeen[CBoard::Index(sCell)] = true;
  for (std::size_t n = 0; n < rGroup.size(); ++n) {
    for (std::int32_t d = 0; d < 6; ++d) {
      const SPos q = CBoard::Neighbour(rGroup[n], d);
      const SCell sCellThere = rBoard.At(q);
      // Empty is tested first, so Index is only asked about cells that hold a bubble.
      if (sCellThere.Empty() || rSeen[CBoard::Index(q)] || !CBubbleKinds::Of(sCellThere.Kind()).bJoinsGroup ||
          sCellThere.nColour != nColour) {
        continue;
      }
      rSeen[CBoard::Index(q)] = true;
      rGroup.push_back(q);
    }
  }
  // Too small a group to pop still earns a little for building up: one matching neighbour gives
  // 0.3, none gives 0.
  if (rGroup.size() < 3) return 0.3f * static_cast<float>(rGroup.size() - 1);
  if (!bLoose) return static_cast<float>(rGroup.size() - 1);
  // The group leaves a copy first, so that what hung on it comes loose. A group of four with two
  // loose acts gives 3 + 1.5 * 2 = 6.
  CBoard sAfter = rBoard;
  for (const SPos& s : rGroup) sAfter.Take(s);
  const SOutcome sLoose = DropLoose(sAfter);
  return static_cast<float>(rGroup.size() - 1) + 1.5f * static_cast<float>(sLoose.rActs.size());
}

// Sweeps the angles and joins neighbouring ones that land in the same cell into a run, then aims
// at the run's middle: a run from 10 to 11 degrees gives 10.5. Angles that never land form runs of
// their own, which fnClose drops.
std::vector<SReach> DistinctAims(const SState& s) {
  std::vector<SReach> rAims;
  std::optional<SPos> sRun;
  float fRunStart = 0.0f;
  float fLast = 0.0f;
  const auto fnClose = [&] {
    if (sRun) rAims.push_back({(fRunStart + fLast) * 0.5f, *sRun});
  };
  // The small margin keeps the last angle in the sweep when the repeated float additions drift
  // past kWidest.
  for (float fAngle = -kWidest; fAngle <= kWidest + 1e-3f; fAngle += kAimStep) {
    const std::optional<SPos> sCell = Landing(s, fAngle);
    if (!(sCell == sRun)) {
      fnClose();
      sRun = sCell;
      fRunStart = fAngle;
    }
    fLast = fAngle;
  }
  // The last run ends with the sweep, not with a change of cell, so it is closed here.
  fnClose();
  // A cell reached by two separate runs (a bank shot and a straight one) keeps the first.
  std::vector<SReach> rDistinct;
  for (const SReach& sAim : rAims) {
    const bool bSeen =
        std::any_of(rDistinct.begin(), rDistinct.end(), [&](const SReach& a) { return a.sCell == sAim.sCell; });
    if (!bSeen) rDistinct.push_back(sAim);
  }
  return rDistinct;
}

std::int32_t ColoursLeft(const CBoard& rBoard) {
  std::int32_t n = 0;
  for (const std::int32_t nCount : rBoard.m_nColourCount) n += nCount > 0 ? 1 : 0;
  return n;
}

float StarRatio(const CBoard& rBoard) {
  // A level without a star total counts as full once any star point is earned, which also avoids a
  // division by zero.
  if (rBoard.m_nStarsTotal <= 0) return rBoard.m_nStars > 0 ? 1.0f : 0.0f;
  return std::min(1.0f, static_cast<float>(rBoard.m_nStars) / static_cast<float>(rBoard.m_nStarsTotal));
}

// The bounds are strict: 33 points of 100 give no star, 34 give one, 67 give two, and three need
// the full total.
std::int32_t StarsAt(float fRatio) { return fRatio >= 1.0f ? 3 : fRatio > 0.66f ? 2 : fRatio > 0.33f ? 1 : 0; }

float Value(const SStyle& sStyle, const CBoard& rBoard, Colour nNext, const std::vector<SReach>& rAims) {
  float fNext = 0.0f;
  if (nNext >= 0) {
    for (const SReach& sAim : rAims) {
      // The aims were found before the shot, so one of their cells may have been filled by it
      // since.
      if (rBoard.Occupied(sAim.sCell)) continue;
      fNext = std::max(fNext, Gain(rBoard, sAim.sCell, nNext, false));
    }
  }
  const float fRatio = StarRatio(rBoard);
  // Fewer bubbles and colours score higher: 20 bubbles in 3 colours cost 245. The star term climbs
  // steeply up to a ratio of 0.36, just past the first star, and gently after: at fStars 1 it
  // gives 104.4 there and 130 at the full total.
  return -10.0f * static_cast<float>(rBoard.m_nBubbles) - 15.0f * static_cast<float>(ColoursLeft(rBoard)) +
         4.0f * fNext + sStyle.fStars * (250.0f * std::min(fRatio, 0.36f) + 40.0f * fRatio) +
         sStyle.fChain * static_cast<float>(rBoard.m_nChainLevel);
}

// A win is worth its stars, then the shots it leaves.
STried TryOnBoard(const SStyle& sStyle, const SState& s, const SCandidate& sCandidate,
                  const std::vector<SReach>& rAims) {
  STried t;
  t.sBoard = s.sBoard;
  const std::optional<SPos> sCell = Fly(t.sBoard, {s.sPivot, sCandidate.fAngle, kTension});
  if (!sCell) {
    t.nEnd = STried::NO_LANDING;
    // Below the -1e6 of a loss, so a shot that lands ranks above one that does not.
    t.fValue = -2e6f;
    return t;
  }
  const Colour nColour = sCandidate.bSwap ? s.nHeld : s.nLoaded;
  t.nNextColour = sCandidate.bSwap ? s.nLoaded : s.nHeld;
  const SOutcome sOut = Land(t.sBoard, *sCell, nColour);
  const std::int32_t nShotsLeft = s.nShotsLeft - 1;
  if (sOut.bCleared) {
    t.nEnd = STried::WON;
    const std::int32_t nStars = StarsAt(StarRatio(t.sBoard));
    // A style that holds back marks down a starless win while many shots remain, so that play goes
    // on for star points. With nHoldBelow 5, such a win with 6 shots left gets -2500, and with 5
    // left its full worth.
    if (nStars == 0 && nShotsLeft > sStyle.nHoldBelow && sStyle.nHoldBelow > 0) {
      t.fValue = -2500.0f;
      return t;
    }
    // Any starred win reaches 2 * kWon, the mark Rank tests for. One more star outweighs 50 shots
    // saved.
    t.fValue = kWon * (nStars >= 1 ? 2.0f : 1.0f) + static_cast<float>(nStars) * 5e4f +
               static_cast<float>(nShotsLeft + 1) * 1000.0f;
    return t;
  }
  // Tested after the clear, so a last shot that empties the board still wins.
  if (nShotsLeft <= 0) {
    t.nEnd = STried::LOST;
    t.fValue = -1e6f;
    return t;
  }
  t.fValue = Value(sStyle, t.sBoard, t.nNextColour, rAims);
  return t;
}

std::vector<SCandidate> CandidatesOf(const SState& s, const std::vector<SReach>& rAims) {
  std::vector<SCandidate> rCandidates;
  for (const SReach& sAim : rAims) {
    rCandidates.push_back({sAim.fAngle, false, Gain(s.sBoard, sAim.sCell, s.nLoaded), sAim.sCell});
    if (s.nHeld >= 0 && s.nHeld != s.nLoaded) {
      rCandidates.push_back({sAim.fAngle, true, Gain(s.sBoard, sAim.sCell, s.nHeld), sAim.sCell});
    }
  }
  // The list is never empty, which Advance's indexing and Rank's front() rely on.
  if (rCandidates.empty()) rCandidates.push_back({0.0f, false, 0.0f, {}});
  std::stable_sort(rCandidates.begin(), rCandidates.end(),
                   [](const SCandidate& a, const SCandidate& b) { return a.fGuess > b.fGuess; });
  return rCandidates;
}

CShotChooser::CShotChooser(const SStyle& sStyle, const SState& s, std::int32_t nShot)
    : m_sStyle(sStyle), m_sState(s), m_nShot(nShot) {}

// Resumes in the phase where the last call stopped. The allowance is checked only between units of
// work, so a scan or a look may take it below zero.
bool CShotChooser::Advance(std::int64_t& nAllowance) {
  if (m_nPhase == SCAN && nAllowance > 0) {
    m_rAims = DistinctAims(m_sState);
    m_rCandidates = CandidatesOf(m_sState, m_rAims);
    m_rTried.reserve(m_rCandidates.size());
    m_nWork += kAimFlights;
    nAllowance -= kAimFlights;
    m_nPhase = TRY;
  }
  while (m_nPhase == TRY && nAllowance > 0) {
    m_rTried.push_back(TryOnBoard(m_sStyle, m_sState, m_rCandidates[m_rTried.size()], m_rAims));
    ++m_nCounted;
    ++m_nWork;
    --nAllowance;
    // The size of m_rTried is also the cursor, and ranking waits for the last candidate because it
    // orders them all.
    if (m_rTried.size() == m_rCandidates.size()) Rank();
  }
  while (m_nPhase == LOOK && nAllowance > 0) {
    if (m_nNext >= m_rOrder.size() || m_rLooked.size() >= kLookers) {
      m_nPhase = DONE;
      break;
    }
    const std::size_t n = m_rOrder[m_nNext++];
    if (m_rTried[n].nEnd != STried::READY) continue;
    // Shots that reach the same state are looked at once.
    if (std::find(m_rLooked.begin(), m_rLooked.end(), m_rTried[n].fValue) != m_rLooked.end()) continue;
    m_rLooked.push_back(m_rTried[n].fValue);
    const float fOn = LookOn(m_sStyle, m_rTried[n], m_sState, kWidth);
    m_nCounted += static_cast<std::int64_t>(kWidth);
    // The work includes the aiming flights, while m_nCounted takes candidates only.
    m_nWork += kAimFlights + static_cast<std::int64_t>(kWidth);
    nAllowance -= kAimFlights + static_cast<std::int64_t>(kWidth);
    if (fOn > m_fBestValue) {
      m_fBestValue = fOn;
      m_nBest = n;
    }
  }
  return m_nPhase == DONE;
}

void CShotChooser::Rank() {
  if (m_sStyle.fNoise > 0.0f) {
    // Seeded from salt and shot number alone, so the same style shakes the same shot alike on
    // every run, however it is sliced.
    engine::Random sShake(m_sStyle.nSalt * 1000003u + static_cast<std::uint64_t>(m_nShot));
    for (STried& t : m_rTried) {
      if (t.nEnd == STried::READY) t.fValue += sShake.Range(0.0f, m_sStyle.fNoise);
    }
  }
  m_rOrder.resize(m_rCandidates.size());
  for (std::size_t n = 0; n < m_rOrder.size(); ++n) m_rOrder[n] = n;
  std::stable_sort(m_rOrder.begin(), m_rOrder.end(),
                   [&](std::size_t a, std::size_t b) { return m_rTried[a].fValue > m_rTried[b].fValue; });
  m_nBest = m_rOrder.front();
  // A starred win needs no look further; nor does a state that only a loss follows.
  if (m_sStyle.bLook && m_rTried[m_nBest].fValue < 2.0f * kWon && m_sState.nShotsLeft > 1) {
    // A win without stars sets the bar a look must beat. Otherwise the bar lies under LookOn's
    // floor, so the first look always replaces it.
    m_fBestValue = m_rTried[m_nBest].nEnd == STried::WON ? m_rTried[m_nBest].fValue : -3e6f;
    m_nPhase = LOOK;
  } else {
    m_nPhase = DONE;
  }
}

SCandidate ChooseShot(const SStyle& sStyle, const SState& s, std::int32_t nShot, std::int64_t& nCandidates) {
  CShotChooser sChooser(sStyle, s, nShot);
  // With this allowance a single call runs through to DONE.
  std::int64_t nAllowance = std::numeric_limits<std::int64_t>::max();
  sChooser.Advance(nAllowance);
  nCandidates += sChooser.Counted();
  return sChooser.Chosen();
}

// Tries nine angles 16 degrees apart, all shifted by one random offset, and takes the best gain
// without considering a swap.
SCandidate OrdinaryShot(const SState& s, engine::Random& sHand) {
  SCandidate sChosen;
  const float fOffset = sHand.Range(-6.0f, 6.0f);
  float fBest = -1.0f;
  for (std::int32_t n = 0; n < 9; ++n) {
    const float fAngle = std::clamp(-64.0f + 16.0f * static_cast<float>(n) + fOffset, -kWidest, kWidest);
    const std::optional<SPos> sCell = Landing(s, fAngle);
    // A shot that does not land gets the starting value of fBest, so the strict comparison never
    // picks it.
    const float fGain = sCell ? Gain(s.sBoard, *sCell, s.nLoaded) : -1.0f;
    if (fGain > fBest) {
      fBest = fGain;
      sChosen.fAngle = fAngle;
    }
  }
  // The tremor comes after the choice, so the shot may land in another cell than the one judged.
  sChosen.fAngle = std::clamp(sChosen.fAngle + sHand.Range(-3.0f, 3.0f), -kWidest, kWidest);
  return sChosen;
}

engine::Random OrdinaryHand(std::uint64_t nSeed, std::int32_t nLevel) {
  return engine::Random(nSeed * 7919u + static_cast<std::uint64_t>(nLevel));
}

// Two fixed styles come first, then 200 drawn from a single stream, so adding or reordering a draw
// changes the styles after it.
std::vector<SStyle> StrongStyles(std::uint64_t nSeed, std::int32_t nLevel, std::int32_t nShotsGiven) {
  std::vector<SStyle> rStyles = {{false, 0.0f, 0.0f, 0, 0.0f, 0}, {true, 1.0f, 2.0f, 0, 0.0f, 0}};
  engine::Random sStyles(nSeed * 31u + static_cast<std::uint64_t>(nLevel));
  for (std::uint64_t n = 1; n <= 200; ++n) {
    SStyle sStyle;
    sStyle.fStars = sStyles.Range(0.0f, 3.0f);
    sStyle.fChain = sStyles.Range(0.0f, 40.0f);
    // One style in three holds back, below a quarter of the shots but at least 3: 40 shots give
    // 10, 8 give 3.
    sStyle.nHoldBelow = sStyles.Range(0, 3) == 0 ? std::max(3, nShotsGiven / 4) : 0;
    sStyle.fNoise = sStyles.Range(5.0f, 40.0f);
    sStyle.nSalt = n;
    rStyles.push_back(sStyle);
  }
  return rStyles;
}

// A win beats a loss; two losses compare bubbles left, two wins stars and then shots, so two stars
// in 30 shots beat one in 12. Equal figures give false both ways.
bool Better(const SLineFigures& a, const SLineFigures& b) {
  if (a.bWon != b.bWon) return a.bWon;
  if (!a.bWon) return a.nBubblesLeft < b.nBubblesLeft;
  if (a.nStars != b.nStars) return a.nStars > b.nStars;
  return a.nShotsUsed < b.nShotsUsed;
}

}  // namespace Game::Rules
