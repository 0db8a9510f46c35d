// The strong player's search, on board copies: the cells a shot can reach from a state, the
// candidate shots (each reachable cell with the loaded colour and, after a swap, the held
// one), what each does when tried on a copy of the board, how good the state it leaves is,
// and the choice of a shot. The lab plays each choice in the real game; the line search
// (line_search.h) plays it on the play model (play_model.h). No scene and no clock: the same
// state and style choose the same shot everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/rules/board.h"
#include "game/rules/shot_path.h"

namespace Game::Rules {

/// The pull every shot of the players is fired with, and the widest angle they aim at.
constexpr float kTension = 0.8f;
constexpr float kWidest = 76.0f;
/// The reachable cells are found by a flight every kAimStep degrees: kAimFlights of them.
constexpr float kAimStep = 0.25f;
constexpr std::int64_t kAimFlights = 609;

/// What a decision reads off a game: the board, where the crossbow is, the colours in the bow
/// and in the paw (kNoColour for none), and the shots left.
struct SState {
  CBoard sBoard;
  SPoint sPivot;
  Colour nLoaded = kNoColour;
  Colour nHeld = kNoColour;
  std::int32_t nShotsLeft = 0;
};

/// A cell a shot can reach and the angle that aims there.
struct SReach {
  float fAngle = 0.0f;
  SPos sCell{};
};

/// How one attempt of the strong player plays: whether it looks a shot further, how much it
/// cares for star points and for chains, and whether a win without a star is put off while
/// shots are plenty.
struct SStyle {
  bool bLook = false;
  float fStars = 1.0f;
  float fChain = 0.0f;
  /// 0-star wins count as plain states while more shots than this are left (0: never).
  std::int32_t nHoldBelow = 0;
  /// How much a seeded shake of the values sets near ties apart.
  float fNoise = 0.0f;
  std::uint64_t nSalt = 0;
};

/// A shot to try: the aim, the swap, the guess that orders the candidates, the cell aimed at.
struct SCandidate {
  float fAngle = 0.0f;
  bool bSwap = false;
  float fGuess = 0.0f;
  SPos sCell{};
};

/// What a candidate reaches, judged on its board copy.
struct STried {
  enum END : std::int32_t { READY = 0, WON = 1, LOST = 2, NO_LANDING = 3 };
  END nEnd = READY;
  float fValue = 0.0f;
  CBoard sBoard;
  Colour nNextColour = kNoColour;
};

/// The value of a win without stars; a starred one is worth twice as much and more.
constexpr float kWon = 1e6f;

/// The angle a script line gives the game: written with two decimals, read back.
float ScriptAngle(float fAngle);
/// The angle as a script writes it: "12.25".
std::string AngleText(float fAngle);

/// The cell a shot at fAngle settles in from state s.
std::optional<SPos> Landing(const SState& s, float fAngle);
/// Bubbles a shot of that colour landing in sCell would pop and cut loose (a pair counts a
/// little); bLoose false leaves out what would fall.
float Gain(const CBoard& rBoard, SPos sCell, Colour nColour, bool bLoose = true);
/// One aim per cell a shot can reach: the middle of the run of angles that land there.
std::vector<SReach> DistinctAims(const SState& s);
/// The colours left on the board.
std::int32_t ColoursLeft(const CBoard& rBoard);
/// How full the star gauge is, 0..1.
float StarRatio(const CBoard& rBoard);
/// The stars a gauge that full shows.
std::int32_t StarsAt(float fRatio);

/// A state the launcher is ready in: fewer bubbles and colours, a good next shot with the
/// colour that comes next, and the star points on the way to the first star and a little beyond.
float Value(const SStyle& sStyle, const CBoard& rBoard, Colour nNext, const std::vector<SReach>& rAims);
/// The candidate on a copy of the board: its flight, its landing and the state it leaves.
STried TryOnBoard(const SStyle& sStyle, const SState& s, const SCandidate& sCandidate,
                  const std::vector<SReach>& rAims);
/// Every shot worth trying from s, the likeliest first.
std::vector<SCandidate> CandidatesOf(const SState& s, const std::vector<SReach>& rAims);

/// The strong player's choice of one shot, run in slices: every candidate on a board copy,
/// then the most promising few again, each looking one shot further. Run to its end at once
/// or a few candidates at a time, it chooses the same shot.
class CShotChooser {
 public:
  /// The choice of shot number nShot (0 for the first of a line) from state s.
  CShotChooser(const SStyle& sStyle, const SState& s, std::int32_t nShot);
  /// Goes on until the choice is made or about nAllowance of Work() is done; takes the work
  /// done from nAllowance and returns true once the choice is made.
  bool Advance(std::int64_t& nAllowance);
  bool Done() const { return m_nPhase == DONE; }
  /// The shot chosen, once Done.
  const SCandidate& Chosen() const { return m_rCandidates[m_nBest]; }
  /// Candidates this choice counted so far, as the lab counts them (a look further counts its
  /// full width).
  std::int64_t Counted() const { return m_nCounted; }
  /// Shots this choice simulated so far: the flights that find the reachable cells (for
  /// itself and for each look further) and the candidates tried. What a slice and a budget of
  /// the line search count: each costs about the same.
  std::int64_t Work() const { return m_nWork; }

 private:
  enum PHASE { SCAN, TRY, LOOK, DONE };
  void Rank();

  SStyle m_sStyle;
  SState m_sState;
  std::int32_t m_nShot = 0;
  std::vector<SReach> m_rAims;
  std::vector<SCandidate> m_rCandidates;
  std::vector<STried> m_rTried;
  std::vector<std::size_t> m_rOrder;
  std::vector<float> m_rLooked;
  std::size_t m_nNext = 0;
  std::size_t m_nBest = 0;
  float m_fBestValue = 0.0f;
  std::int64_t m_nCounted = 0;
  std::int64_t m_nWork = 0;
  PHASE m_nPhase = SCAN;
};

/// The strong player's choice from s, made at once; nCandidates counts what it tried.
SCandidate ChooseShot(const SStyle& sStyle, const SState& s, std::int32_t nShot, std::int64_t& nCandidates);

/// The ordinary player's shot: a handful of aims across the field, the one that looks best,
/// then a shaky hand (sHand is its own random source).
SCandidate OrdinaryShot(const SState& s, engine::Random& sHand);
/// The ordinary player's hand for a level and seed.
engine::Random OrdinaryHand(std::uint64_t nSeed, std::int32_t nLevel);

/// The strong player's attempts, in order: the plain one-shot search, the one that looks a
/// shot further, then 200 quick ones that weigh stars and chains differently (a third of them
/// putting off starless wins while shots are plenty) and set near ties apart by a seeded shake.
std::vector<SStyle> StrongStyles(std::uint64_t nSeed, std::int32_t nLevel, std::int32_t nShotsGiven);

/// The figures two lines are compared by.
struct SLineFigures {
  bool bWon = false;
  std::int32_t nStars = 0;
  std::int32_t nShotsUsed = 0;
  std::int32_t nBubblesLeft = 0;
};
/// A win, then more stars, then fewer shots; of losses, the fewest bubbles left.
bool Better(const SLineFigures& a, const SLineFigures& b);

}  // namespace Game::Rules
