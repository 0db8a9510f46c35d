// A panel of the play scene that sits where the camera's view of the play field does.
#pragma once

#include "engine/core/component.h"

namespace Game {

/// Moves its object, when it wakes, to world (0, (12.8 - 8r) / 2, 0): the same offset the camera
/// fit gives the view, so that what the panel carries lines up with the play field. It follows
/// the fit when the screen changes size.
class CPanel : public engine::Component {
 public:
  /// Places the panel.
  void Awake() override;
  /// Places it again when the fit has changed.
  void Update() override;
};

}  // namespace Game
