// The shots-left display.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace engine {
class TextLabel;
}

namespace Game {

class CCrossbow;
class CGrid;

/// Shows how many shooters are left to fire.
class CShooterNumber : public engine::Component {
 public:
  // Wired by BuildLauncher; the play scene's check requires every one.
  CCrossbow* Crossbow = nullptr;
  CGrid* Grid = nullptr;
  engine::TextLabel* label = nullptr;

  /// Shows nNumber in decimal.
  void SetNumber(std::int32_t nNumber);
  /// A tap on the display does nothing.
  void OnPointerUp(const engine::PointerEvent& sEvent) override;
};

}  // namespace Game
