// Play with the keys and the gamepad: aim, pull, fire and swap.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace Game {

class CCrossbow;
class CSquirrel;

/// Turns the keys and the gamepad into the crossbow's pull. The aim is a pull of a tension at
/// an angle, held on the crossbow as a pointer would hold it and fired by the same release:
/// left and right turn it (faster the longer they are held), down pulls further and up eases
/// off, space or Enter fires, Tab swaps with the squirrel. On the pad the left stick points
/// where the shot goes and how far it is pushed is the pull; A fires, X swaps. Once they have
/// aimed, each new shooter shows the held aim again while the player stays on them. Nothing is
/// taken while a dialog is open, a cover shows, play is frozen or the pointer is pulling.
class CLauncherKeys : public engine::Component {
 public:
  static constexpr float TURN_SPEED = 40.0f;  ///< degrees a second at first
  static constexpr float TURN_FAST = 3.0f;    ///< times faster once held for TURN_RAMP
  static constexpr float TURN_RAMP = 0.8f;    ///< seconds of holding to reach full speed
  static constexpr float PULL_SPEED = 0.6f;   ///< tension a second
  static constexpr float MIN_PULL = 0.2f;     ///< the weakest pull the keys give
  static constexpr float STICK_DEADZONE = 0.25f;

  CCrossbow* Crossbow = nullptr;
  CSquirrel* Squirrel = nullptr;

  /// The aim the keys and the pad hold: degrees in the crossbow's convention, and tension.
  float Angle() const { return m_fAngle; }
  float Tension() const { return m_fTension; }

  void Update() override;
  std::string TypeName() const override { return "CLauncherKeys"; }

 private:
  float m_fAngle = 0.0f;
  float m_fTension = 0.8f;
  float m_fTurnHeld = 0.0f;
  bool m_bAimedByKeys = false;
};

}  // namespace Game
