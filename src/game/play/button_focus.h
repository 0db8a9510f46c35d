// Keyboard and gamepad focus over the buttons of a dialog or a screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class UiButton;
}

namespace Game {

/// Sits on a dialog's object (beside its CDialogBack) or on a screen's canvas. The newest
/// open dialog's focus takes the arrow keys, the d-pad, Enter and the pad's A; with no dialog
/// open, the screen's does. Its buttons are the active, interactable buttons below its object,
/// leaving out those under another focus. A slider (a button with a CSlider) is one stop:
/// left and right press its minus or plus button, and its two buttons are drawn highlighted.
/// The focused button is drawn highlighted while the player's latest press was on the keys or
/// the pad: coming from the pointer, the first arrow or Enter only shows the focus. A focus
/// that uses this frame's keys consumes them.
class CButtonFocus : public engine::Component {
 public:
  /// The button the focus starts on; null or unset: the first in reading order.
  std::function<engine::UiButton*()> Default;

  /// The focus that takes the keys now, or null.
  static CButtonFocus* Current();
  /// Whether the focus is on show (keys or pad used since the last press of the pointer).
  static bool Shown();

  /// Its buttons in reading order: top to bottom, then left to right.
  std::vector<engine::UiButton*> Buttons() const;
  /// The focused button (the default until moved), or null when it has none.
  engine::UiButton* Focused() const;
  /// Moves to the nearest button in the direction (screen pixels, y down); with none
  /// there, to the next (right, down) or previous (left, up) in reading order, wrapping.
  void Move(engine::Vec2 sDirection);
  /// Presses the focused button as a click would.
  void Press();

  ~CButtonFocus() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  std::string TypeName() const override { return "CButtonFocus"; }

 private:
  void Highlight(engine::UiButton* rButton);

  engine::Ref<engine::UiButton> m_rFocused;
  engine::Ref<engine::UiButton> m_rHighlighted;
};

}  // namespace Game
