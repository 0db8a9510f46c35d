// The aiming dots of the crossbow.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Game {

class CGrid;

/// One aiming dot: its picture, tinted by CSights.
class CSight : public engine::Component {
 public:
  engine::SpriteRenderer* spriteComponent = nullptr;
};

/// A line of dots along the sights object's up direction, 0.6 apart, mirrored once at each
/// side wall (x = +-3.8) and sized by the pull. The object turns with the crossbow (its
/// parent), so the dots show the direction of flight, up to where the shot's flight on the
/// grid's board (Rules::Trace) ends on a bubble or at the top edge.
class CSights : public engine::Component {
 public:
  /// The dots, in order from the crossbow outwards; each carries a CSight.
  std::vector<engine::SceneObject*> Sights;
  /// The level's grid, whose bubbles end the line (wired by BuildLauncher; the play scene's
  /// check requires it).
  CGrid* Grid = nullptr;

  /// Lays the dots out for tension t: their scale is 2t, so they vanish at rest. The dots
  /// past the end of the line are deactivated.
  void SetTension(float t);
  /// How far along the line of dots, from the sights object, a shot pulled to tension t
  /// travels before it meets a bubble or reaches the top edge: the rules' flight from the
  /// crossbow's pivot at the sights' angle (infinity when it never ends, or without a pull).
  float Reach(float t) const;
  /// Tints every dot.
  void SetColour(engine::Color c);
};

}  // namespace Game
