// Reflection of a flying body at the side walls and at the top line of the grid.
#pragma once

#include "engine/core/component.h"

namespace engine::physics {
class Body;
}

namespace Game {

/// Each physics step, turns the body's velocity back when its object has passed a side limit
/// or the top line while moving outwards. The speed is kept.
class CBounceOffWalls : public engine::Component {
 public:
  /// |x| of the centre at which a body moving outwards is turned back.
  static constexpr float SIDE_LIMIT = 3.8f;
  /// y of the centre above which a rising body is turned down.
  static constexpr float TOP_LINE = 0.0f;

  /// The body of its own object, found when the component is added.
  engine::physics::Body* m_rBody = nullptr;

  /// Finds the body.
  void Awake() override;
  /// Reflects and writes the velocity back, changed or not.
  void FixedUpdate() override;
};

}  // namespace Game
