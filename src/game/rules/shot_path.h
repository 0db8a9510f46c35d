// Where a shot goes: the flight of a shot fired from the crossbow, step by physics step,
// against the board's bubbles and the walls, and the cell it settles in. The game's physics
// stays the truth; this is what the sights and the solver expect of it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/rules/board.h"

namespace Game::Rules {

/// A point of the play field in world units.
struct SPoint {
  float fX = 0.0f;
  float fY = 0.0f;
};

/// The world point of a cell's centre, in the grid's float arithmetic.
SPoint CellCentre(SPos s);
/// The cell a world point falls in; not limited to the storage.
SPos CellAt(SPoint s);
/// Whether a cell lies on the play field (column 10 of an odd row sticks out past the wall).
bool OnField(SPos s);

/// The aim of a shot: the crossbow's pivot in the world, the angle in degrees (0 straight up,
/// positive to the left, as the crossbow and the scripts have it) and the pull.
struct SAim {
  SPoint sPivot;
  float fAngle = 0.0f;
  float fTension = 0.8f;
};

/// The empty cell a shot whose centre is at sCentre settles in: next to the bubble in sTouched
/// (or, bPassedTop, in row 0) the nearest empty cell, sLastVacant (the last empty cell its centre
/// was in) winning a tie; failing those, the nearest empty cell that would hang on; failing all,
/// sLastVacant. The game settles its shots here too, from their contact.
SPos SettleCell(const CBoard& rBoard, SPoint sCentre, const std::optional<SPos>& sTouched, bool bPassedTop,
                SPos sLastVacant);

/// The flight of one shot, from where it leaves the crossbow to where it ends.
struct STrace {
  /// The path of the shot's centre: where it leaves, each point where a wall turned it, and
  /// its end (the last point reached when it never ends).
  std::vector<SPoint> rLegs;
  /// Whether it ends: it meets a bubble or reaches the top edge.
  bool bEnds = false;
  /// How far the centre travels along the legs to its end (where the physics halts it on
  /// a bubble, or where it crosses the top edge).
  float fDistance = 0.0f;
  /// The bubble it meets; nothing when it reaches the top edge (or never ends).
  std::optional<SPos> sTouched;
  /// The empty cell it settles in; nothing when it never ends.
  std::optional<SPos> sCell;
};

/// The flight of a shot with that aim on this board, step by physics step: the walls turn it,
/// glass lets it through, and it ends on the first other bubble or at the top edge. The
/// sights draw it, and ShotCell and Fly answer from it.
STrace Trace(const CBoard& rBoard, const SAim& sAim);
/// The empty cell a shot with that aim settles in on this board, or nothing when it would
/// never settle (it flies off, or stops short of the grid).
std::optional<SPos> ShotCell(const CBoard& rBoard, const SAim& sAim);
/// The same flight on the board itself: the glass it breaks on its way leaves the board, as
/// in the game, so that the board is ready for the landing in the cell returned.
std::optional<SPos> Fly(CBoard& rBoard, const SAim& sAim);

}  // namespace Game::Rules
