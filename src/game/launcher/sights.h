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

/// One aiming dot: its picture, tinted by CSights.
class CSight : public engine::Component {
 public:
  engine::SpriteRenderer* spriteComponent = nullptr;
};

/// A line of dots along the sights object's up direction, 0.6 apart, mirrored once at each
/// side wall (x = +-3.8) and sized by the pull. The object turns with the crossbow, so the dots
/// show the direction of flight.
class CSights : public engine::Component {
 public:
  /// The dots, in order from the crossbow outwards; each carries a CSight.
  std::vector<engine::SceneObject*> Sights;

  /// Lays the dots out for tension t: their scale is 2t, so they vanish at rest.
  void SetTension(float t);
  /// Tints every dot.
  void SetColour(engine::Color c);
};

}  // namespace Game
