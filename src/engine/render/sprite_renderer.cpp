/*
 * Turns world objects into draw commands: each AppendTo reads the object's transform and the view,
 * works out the size in screen pixels, and adds one command, or none when there is nothing visible
 * to draw. Nothing is kept between calls.
 */
#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

void SpriteRenderer::AppendTo(DrawList& list, const DrawView& view) const {
  if (!sprite_) return;
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  const Vec2 size = (drawSize_.x > 0.0f || drawSize_.y > 0.0f) ? drawSize_ : sprite_.Size();
  const float w = size.x * scale.x * view.pixelsPerUnit;
  const float h = size.y * scale.y * view.pixelsPerUnit;
  const float aw = std::fabs(w);
  const float ah = std::fabs(h);
  if (!(aw > 1e-3f && ah > 1e-3f)) return;
  const Vec2 at = view.ToScreen(t.Position().XY());
  // Skip what is surely off the screen (the bound holds for any rotation and pivot).
  const float reach = aw + ah;
  if (at.x + reach < 0.0f || at.y + reach < 0.0f || at.x - reach > view.centre.x * 2.0f ||
      at.y - reach > view.centre.y * 2.0f) {
    return;
  }
  DrawCommand& c = list.AddSprite(sprite_.Data(), at, {aw, ah}, -t.Rotation(), GetColor());
  // The command was given absolute sizes, so a negative scale is carried here: alone it mirrors
  // the picture, and together with the flip flag the two cancel out.
  c.flipX = flipX_ != (w < 0.0f);
  c.flipY = flipY_ != (h < 0.0f);
}

void TextLabel::AppendTo(DrawList& list, const DrawView& view) const {
  if (text_.empty()) return;
  const Transform& t = GetTransform();
  const Vec3 scale = t.LossyScale();
  const float sx = std::fabs(scale.x);
  const float sy = std::fabs(scale.y);
  const float fontPx = fontSize_ * sy * view.pixelsPerUnit;
  // Besides dropping tiny text, the first test rejects sy = 0, which the division for stretchX
  // relies on.
  if (!(fontPx > 0.5f) || !(sx > 1e-6f)) return;
  DrawCommand& c = list.Add();
  c.type = DrawCommand::Type::Text;
  const Vec2 at = view.ToScreen(t.Position().XY());
  c.x = at.x;
  c.y = at.y;
  c.angle = -t.Rotation();
  c.text = text_;
  c.fontPx = fontPx;
  c.stretchX = sx / sy;
  c.align = align_;
  SetCommandColor(c, GetColor());
}

}  // namespace engine
