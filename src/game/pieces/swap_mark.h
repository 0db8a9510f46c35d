// The swap mark's picture: it glides onto the bubble that now carries it.
#pragma once

#include "engine/core/component.h"

namespace Game {

/// On a swap bubble's mask. When the grid hands the mark to another bubble, the mask is
/// re-parented where it stands; this brings it over to its new bubble's centre, so the mark
/// is seen to move to the bubble that now carries it.
class CSwapMark : public engine::Component {
 public:
  /// Units per second the mark travels to its bubble.
  static constexpr float SPEED = 6.0f;

  /// Moves the mask towards its parent's centre.
  void LateUpdate() override;
};

}  // namespace Game
