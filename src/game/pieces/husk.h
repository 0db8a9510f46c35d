// Husks: the catchers at the bottom of the field.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace Game {

class CGridRules;

/// A catcher with a value. Its collider is a trigger; a gem entering it is caught once:
/// the gem sound, the grid's scoring of the gem, and the value added to the star points.
class CHusk : public engine::Component {
 public:
  /// The level's grid (null: the husk catches nothing).
  CGridRules* Grid = nullptr;
  /// Star points of a caught gem, and the multiplier of its score.
  std::int32_t Value = 1;

  /// Catches a gem (tag "Gem"); anything else passes.
  void OnTriggerEnter(const engine::Collision& coll) override;
};

}  // namespace Game
