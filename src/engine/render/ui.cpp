/*
 * Places interface rectangles on the screen, draws them and turns presses into clicks. Images and
 * hit tests go through Place, which converts a transform and a local size to pixels; text repeats
 * that sum itself because it also needs a font height. Contains and ScreenCentre sync the canvas
 * to the current screen first, while drawing uses the view it is handed. A button has no rectangle
 * of its own: it borrows the look and the hit test of the UiElement on its object.
 */
#include "engine/render/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;

// Screen px are y-down, so a positive angle turns clockwise on screen.
Vec2 Rotate(Vec2 v, float degrees) {
  const float a = degrees * kDegToRad;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Canvas* UiElement::GetCanvas() const { return Canvas::Of(Object()); }

// Sizes come out positive, with a negative scale reported as a flip instead. On false only the
// flips have been written, so callers must not use the rest of out.
bool UiElement::Place(const DrawView& view, Placement& out) const {
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  float w = size_.x * scale.x * view.pixelsPerUnit;
  float h = size_.y * scale.y * view.pixelsPerUnit;
  out.flipX = w < 0.0f;
  out.flipY = h < 0.0f;
  w = std::fabs(w);
  h = std::fabs(h);
  if (!(w > 1e-3f && h > 1e-3f)) return false;
  out.at = view.ToScreen(t.Position().XY());
  out.sizePx = {w, h};
  out.angle = -t.Rotation();
  return true;
}

Color UiElement::DrawColor() const {
  Color c = GetColor();
  if (highlighted_) {
    // Gold: the blue dims most, so that any button's own colours read through.
    c.g *= 0.88f;
    c.b *= 0.45f;
  }
  // The looks multiply, so both can apply at once: focused and pressed white becomes (0.8, 0.704,
  // 0.36).
  if (pressed_) {
    c.r *= 0.8f;
    c.g *= 0.8f;
    c.b *= 0.8f;
  }
  return c;
}

bool UiElement::Contains(Vec2 screen) const {
  Canvas* canvas = GetCanvas();
  if (!canvas) return false;
  const PixelSize size = CurrentScreenSize();
  canvas->Sync(size);
  Placement p;
  if (!Place(canvas->View(size), p)) return false;
  // Turning the point back by the element's angle allows an upright box test. With pivot (0.5, 0)
  // and 100x40 px, local x runs from -50 to 50 and y from -40 to 0, because pivots count from the
  // bottom while screen y runs down.
  const Vec2 local = Rotate(screen - p.at, -p.angle);
  const float left = -pivot_.x * p.sizePx.x;
  const float top = -(1.0f - pivot_.y) * p.sizePx.y;
  return local.x >= left && local.x <= left + p.sizePx.x && local.y >= top && local.y <= top + p.sizePx.y;
}

Vec2 UiElement::ScreenCentre() const {
  Canvas* canvas = GetCanvas();
  if (!canvas) return {};
  const PixelSize size = CurrentScreenSize();
  canvas->Sync(size);
  const DrawView view = canvas->View(size);
  Placement p;
  if (!Place(view, p)) return view.ToScreen(GetTransform().Position().XY());
  const Vec2 offset{(0.5f - pivot_.x) * p.sizePx.x, (pivot_.y - 0.5f) * p.sizePx.y};
  return p.at + Rotate(offset, p.angle);
}

void UiImage::SetNativeSize() {
  // World units are SVG px / 100, so a size of 0.8 becomes 80 canvas units.
  if (sprite_) SetSize(sprite_.Size() * 100.0f);
}

void UiImage::AppendTo(DrawList& list, const DrawView& view) const {
  Placement p;
  if (!Place(view, p)) return;
  const Sprite& picture = sprite_ ? sprite_ : Sprite::WhiteSquare();
  Vec2 drawn = p.sizePx;
  if (preserveAspect_ && sprite_ && sprite_.Size().x > 0.0f && sprite_.Size().y > 0.0f) {
    const float aspect = sprite_.Size().x / sprite_.Size().y;
    // Shrinks the side that is too long: a square picture in a 200x100 rectangle is drawn 100x100,
    // and the centring below then moves it 50 px right.
    if (drawn.x / drawn.y > aspect) {
      drawn.x = drawn.y * aspect;
    } else {
      drawn.y = drawn.x / aspect;
    }
  }
  // The rectangle's top-left corner, then the drawn picture centred inside it.
  const Vec2 rectTopLeft{p.at.x - Pivot().x * p.sizePx.x, p.at.y - (1.0f - Pivot().y) * p.sizePx.y};
  const Vec2 topLeft = rectTopLeft + (p.sizePx - drawn) * 0.5f;
  DrawCommand& c = list.Add();
  c.sprite = picture.Data();
  c.x = topLeft.x;
  c.y = topLeft.y;
  c.w = drawn.x;
  c.h = drawn.y;
  // The pivot is measured from the drawn picture's corner to the element's position, so a picture
  // narrower than its rectangle still turns about the element's own pivot.
  c.pivotX = p.at.x - topLeft.x;
  c.pivotY = p.at.y - topLeft.y;
  c.angle = p.angle;
  c.flipX = p.flipX;
  c.flipY = p.flipY;
  SetCommandColor(c, DrawColor());
}

void UiText::AppendTo(DrawList& list, const DrawView& view) const {
  if (text_.empty()) return;
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  const float sx = std::fabs(scale.x);
  const float sy = std::fabs(scale.y);
  const float fontPx = fontSize_ * sy * view.pixelsPerUnit;
  if (!(fontPx > 0.5f) || !(sx > 1e-6f)) return;
  const Vec2 sizePx{Width() * sx * view.pixelsPerUnit, Height() * sy * view.pixelsPerUnit};
  const float angle = -t.Rotation();
  // Anchor on the rectangle: its left edge, centre or right edge, half way up.
  const float across = align_ == TextAlign::Left ? 0.0f : align_ == TextAlign::Right ? 1.0f : 0.5f;
  // With a centred pivot and a width of 200 px, left alignment gives an x offset of -100 and right
  // alignment +100.
  const Vec2 offset{(across - Pivot().x) * sizePx.x, (Pivot().y - 0.5f) * sizePx.y};
  const Vec2 anchor = view.ToScreen(t.Position().XY()) + Rotate(offset, angle);
  DrawCommand& c = list.Add();
  c.type = DrawCommand::Type::Text;
  c.x = anchor.x;
  c.y = anchor.y;
  c.angle = angle;
  c.text = text_;
  c.fontPx = fontPx;
  c.stretchX = sx / sy;
  c.align = align_;
  SetCommandColor(c, DrawColor());
}

UiElement* UiButton::Graphic() const { return Object().GetComponent<UiElement>(); }

void UiButton::Click() {
  if (!interactable_ || !onClick_) return;
  // A copy: the call may rebind or destroy this button.
  auto onClick = onClick_;
  onClick();
}

void UiButton::OnPointerDown(const PointerEvent&) {
  if (!interactable_) return;
  pressed_ = true;
  if (UiElement* graphic = Graphic()) graphic->SetPressedLook(true);
}

void UiButton::OnPointerUp(const PointerEvent& event) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  UiElement* graphic = Graphic();
  if (graphic) graphic->SetPressedLook(false);
  // Click comes last because the bound function may destroy this button. It checks interactable
  // again, so a button switched off during the press does not fire.
  if (wasPressed && graphic && graphic->Contains(event.screen)) Click();
}

void UiButton::OnDisable() {
  // With the press forgotten, a release that arrives later is not taken for a click.
  pressed_ = false;
  if (UiElement* graphic = Graphic()) graphic->SetPressedLook(false);
}

}  // namespace engine
