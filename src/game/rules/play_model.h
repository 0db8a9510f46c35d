// A level played on the board alone: the board built from a level file as the grid loads it,
// the crossbow's pivot where the camera's scroll puts it, and the launcher's reload with the
// same draws from the play random stream as the game makes, so that a line of shots can be
// searched without running the game. The lab's `model` measures how often it agrees with the
// game after each shot.
#pragma once

#include <cstdint>
#include <span>

#include "game/rules/solver.h"
#include "levels/level_file.h"

namespace Game::Rules {

/// One shot of a line: the angle (degrees, 0 straight up, positive to the left) and whether
/// the squirrel's colour is swapped in first.
struct SShotChoice {
  float fAngle = 0.0f;
  bool bSwap = false;
  bool operator==(const SShotChoice&) const = default;
};

/// What of the view the pivot follows, in world units: the camera's offset from its target
/// and the height it shows (CGameCamera), and the highest target a shot leaves
/// (CGrid::m_fLowestBubblePositionAbsolute). The defaults are the headless game's, whose
/// screen is the default one; the pivot's height depends on the last only.
struct SPlayView {
  float fPositionOffset = -1.4222221374511719f;
  float fVisibleHeight = 15.644444465637207f;
  float fTopTarget = -3.231144428253174f;
};

/// One play of a level from its start, a shot at a time.
class CPlayModel {
 public:
  enum END : std::int32_t { READY = 0, WON = 1, LOST = 2, NO_LANDING = 3 };

  /// The level as the grid loads it with these digit colours, after the play random stream
  /// restarts from nSeed, up to the launcher's first ready.
  CPlayModel(const SLevelFile& sLevel, std::span<const std::int32_t, 9> rColourMap, std::uint64_t nSeed,
             const SPlayView& sView = {});

  /// What a decision reads: board, pivot, loaded and held colours, shots left.
  const SState& State() const { return m_sState; }
  /// Plays a shot from a ready launcher: the swap, the flight, the landing, the reload.
  END Shoot(const SShotChoice& sShot);
  /// READY while shots can be fired.
  END End() const { return m_nEnd; }
  std::int32_t ShotsUsed() const { return m_nShotsUsed; }
  std::int32_t ShotsGiven() const { return m_nShotsGiven; }
  /// The camera's target: the y of the lowest bubble it follows.
  float Target() const { return m_fTarget; }
  /// Star points the popped groups earned. The board's star points add the gems' catches as
  /// an estimate: the average a gem earns, since physics decides which husk takes it.
  std::int32_t GroupStarPoints() const { return m_nGroupStarPoints; }
  /// Gems the falling bubbles dropped.
  std::int32_t Gems() const { return m_nGems; }
  /// The crossbow's pivot for a camera target.
  SPoint PivotFor(float fTarget) const;

 private:
  // Draws the colour of a shooter from the colours left, as the grid does; kNoColour (and no
  // draw) when none is left.
  Colour DrawColour();
  void GetShooter();
  void LoadCrossbow();

  SPlayView m_sView;
  SState m_sState;
  std::int32_t m_nToCome = 0;
  std::int32_t m_nShotsGiven = 0;
  std::int32_t m_nShotsUsed = 0;
  // A shooter may be there with no colour (the colours ran out with stones left).
  bool m_bLoaded = false;
  bool m_bHeld = false;
  float m_fTarget = 0.0f;
  std::int32_t m_nGroupStarPoints = 0;
  std::int32_t m_nGems = 0;
  std::int32_t m_nGemStarPoints = 0;
  END m_nEnd = READY;
};

}  // namespace Game::Rules
