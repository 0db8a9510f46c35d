// The crossbow's string: ten knots drawn as a straight line at rest and a V when pulled.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"

namespace engine {
class Scene;
}

namespace Game {

class CGameManager;

/// Marks a knot object of the rope.
class CKnot : public engine::Component {};

/// The string of the crossbow. Its knots come from the registry's knot template when its
/// object wakes (the registry must be built first); they are laid out at rest when it starts.
class CRope : public engine::Component {
 public:
  static constexpr std::int32_t nTotalKnots = 10;
  static constexpr std::int32_t nHalfTotalKnots = 5;

  /// The knots, from the left end of the string to the right end.
  std::array<CKnot*, nTotalKnots> Knots{};

  /// Draws the string for tension v; pulling further plays the crossbow sound.
  void SetTension(float v);
  /// The tension the string is drawn for.
  float Tension() const { return tension; }

  /// Spawns the ten knots as children of the rope.
  void Awake() override;
  /// Lays the knots out at rest.
  void Start() override;

 private:
  void Layout(float t);

  float tension = 0.0f;
};

/// Recipe of the knot template: a rope bead drawn on the launcher's layer.
CKnot* MakeKnot(engine::Scene& rScene);
/// Registers the knot recipe with the scene's pool and puts the template into the registry.
void MakeKnotTemplate(CGameManager& rManager, engine::Scene& rScene);

}  // namespace Game
