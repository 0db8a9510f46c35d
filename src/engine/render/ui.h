// Interface elements on a canvas: images, texts and buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

class Canvas;

/// An interface rectangle on the nearest canvas above it. Its rectangle (width, height, in
/// its own local units, so scaled by its transform) sits on its pivot at its transform's
/// position. A press on it goes to its object before any collider under it, when it is a
/// raycast target.
class UiElement : public Drawable {
 public:
  /// Interface elements draw on their canvas.
  bool IsUi() const override { return true; }

  /// Rectangle size in local units (100 x 100 at first).
  Vec2 Size() const { return size_; }
  /// Sets the rectangle size.
  void SetSize(Vec2 size) { size_ = size; }
  /// Rectangle width in local units.
  float Width() const { return size_.x; }
  /// Rectangle height in local units.
  float Height() const { return size_.y; }
  /// Sets the rectangle width.
  void SetWidth(float width) { size_.x = width; }
  /// Sets the rectangle height.
  void SetHeight(float height) { size_.y = height; }
  /// Where the position sits in the rectangle: fractions from the left and the bottom.
  Vec2 Pivot() const { return pivot_; }
  /// Sets where the position sits in the rectangle.
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  /// Whether presses can land on it.
  bool RaycastTarget() const { return raycastTarget_; }
  /// Sets whether presses can land on it.
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  /// The canvas it draws on, or null when it is on none.
  Canvas* GetCanvas() const;
  /// True when the screen point (px) lies on its rectangle (on the current screen).
  bool Contains(Vec2 screen) const;
  /// The screen point (px) of its rectangle's centre (on the current screen).
  Vec2 ScreenCentre() const;

  /// Darkens it while a button on it is held.
  void SetPressedLook(bool pressed) { pressed_ = pressed; }
  /// Tints it warm while it has the keyboard's or the gamepad's focus.
  void SetHighlightLook(bool highlighted) { highlighted_ = highlighted; }
  /// Whether it is drawn with the focus tint.
  bool HighlightLook() const { return highlighted_; }
  /// Its colour as drawn (the pressed and focus looks included).
  Color DrawColor() const;

 protected:
  /// Its rectangle on the screen: the pivot's screen point, the size in px and the angle.
  struct Placement {
    Vec2 at{};
    Vec2 sizePx{};
    float angle = 0.0f;
    bool flipX = false;
    bool flipY = false;
  };
  bool Place(const DrawView& view, Placement& out) const;

 private:
  Vec2 size_{100.0f, 100.0f};
  Vec2 pivot_{0.5f, 0.5f};
  bool raycastTarget_ = true;
  bool pressed_ = false;
  bool highlighted_ = false;
};

/// A picture stretched over its rectangle; a plain rectangle of its colour without one.
class UiImage : public UiElement {
 public:
  /// The picture (invalid: a plain rectangle).
  const Sprite& GetSprite() const { return sprite_; }
  /// Replaces the picture.
  void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
  /// Sizes the rectangle to the picture's own size (SVG px as canvas units).
  void SetNativeSize();
  /// Keeps the picture's proportions inside the rectangle.
  bool PreserveAspect() const { return preserveAspect_; }
  /// Sets whether the picture keeps its proportions.
  void SetPreserveAspect(bool keep) { preserveAspect_ = keep; }

  /// Writes its command for its canvas.
  void AppendTo(DrawList& list, const DrawView& view) const override;
  /// The name used in log lines.
  std::string TypeName() const override { return "UiImage"; }

 private:
  Sprite sprite_;
  bool preserveAspect_ = false;
};

/// Text on its rectangle, aligned left, centred or right, centred vertically; "\n" breaks lines.
/// Not a raycast target at first, so presses fall through to what is under it.
class UiText : public UiElement {
 public:
  /// A centred text that presses pass through.
  UiText() { SetRaycastTarget(false); }

  /// The text shown.
  const std::string& Text() const { return text_; }
  /// Replaces the text.
  void SetText(std::string text) { text_ = std::move(text); }
  /// Height of the font in canvas units (36 at first).
  float FontSize() const { return fontSize_; }
  /// Sets the font height in canvas units.
  void SetFontSize(float size) { fontSize_ = size; }
  /// How the lines sit on the rectangle.
  TextAlign Alignment() const { return align_; }
  /// Sets how the lines sit on the rectangle.
  void SetAlignment(TextAlign align) { align_ = align; }

  /// Writes its command for its canvas.
  void AppendTo(DrawList& list, const DrawView& view) const override;
  /// The name used in log lines.
  std::string TypeName() const override { return "UiText"; }

 private:
  std::string text_;
  float fontSize_ = 36.0f;
  TextAlign align_ = TextAlign::Center;
};

/// Calls its bound function on a click: a press on its object's rectangle (an interface
/// element on the same object) and a release still on it. Scripts press it by its object's
/// name (Input::ScriptClick).
class UiButton : public Component {
 public:
  /// The function a click calls (replaces any earlier one).
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
  /// Calls the bound function as a click would (when interactable).
  void Click();
  /// A button that is not interactable ignores presses.
  bool Interactable() const { return interactable_; }
  /// Lets the button take presses, or not.
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// True between a press on it and the release.
  bool IsPressed() const { return pressed_; }

  /// A press on it: it looks pressed.
  void OnPointerDown(const PointerEvent& event) override;
  /// The release: a click when still on it.
  void OnPointerUp(const PointerEvent& event) override;
  /// Forgets a press in progress.
  void OnDisable() override;
  /// The name used in log lines.
  std::string TypeName() const override { return "UiButton"; }

 private:
  UiElement* Graphic() const;
  std::function<void()> onClick_;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
