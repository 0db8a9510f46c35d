/*
 * Holds the shared base of drawables and the slot handling of DrawList. Each drawable enters the
 * render state's registry on construction and remembers its index there, which makes removal quick
 * but leaves the registry unordered. Drawing order comes from the sequence number instead,
 * together with the cached layer index.
 */
#include "engine/render/drawable.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/internal/render_state.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"

namespace engine {

std::uint8_t ToByte(float channel) {
  const float c = std::clamp(channel, 0.0f, 1.0f);
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
  return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

void SetCommandColor(DrawCommand& command, Color color, float extraAlpha) {
  command.r = ToByte(color.r);
  command.g = ToByte(color.g);
  command.b = ToByte(color.b);
  command.a = ToByte(color.a * extraAlpha);
}

DrawCommand& DrawList::Add() {
  // Storage grows only when every slot is in use. Growing can move the commands, so a reference
  // from an earlier Add must not be kept.
  if (size_ == commands_.size()) commands_.emplace_back();
  DrawCommand& c = commands_[size_++];
  // A reused slot still holds an older command, so every field is reset; a new field needs its
  // reset here.
  c.type = DrawCommand::Type::Sprite;
  c.sprite = nullptr;
  c.x = c.y = c.w = c.h = 0.0f;
  c.angle = 0.0f;
  c.pivotX = c.pivotY = 0.0f;
  c.flipX = c.flipY = false;
  c.r = c.g = c.b = c.a = 255;
  c.text.clear();
  c.fontPx = 0.0f;
  c.stretchX = 1.0f;
  c.align = TextAlign::Center;
  return c;
}

DrawCommand& DrawList::AddSprite(const SpriteData* sprite, Vec2 at, Vec2 sizePx, float angle, Color color) {
  DrawCommand& c = Add();
  c.sprite = sprite;
  const Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  c.pivotX = pivot.x * sizePx.x;
  // The sprite's pivot is measured from the bottom, the screen from the top. A 100x40 picture with
  // pivot (0.5, 0) at (200, 300) gets its corner at (150, 260).
  c.pivotY = (1.0f - pivot.y) * sizePx.y;
  c.x = at.x - c.pivotX;
  c.y = at.y - c.pivotY;
  c.w = sizePx.x;
  c.h = sizePx.y;
  c.angle = angle;
  SetCommandColor(c, color);
  return c;
}

Drawable::Drawable() {
  RenderState* state = RenderStateOf(*this);
  if (state == nullptr) return;
  sequence_ = ++state->drawableSequence;
  auto& all = state->drawables;
  registryIndex_ = all.size();
  all.push_back(this);
}

Drawable::~Drawable() {
  RenderState* state = RenderStateOf(*this);
  if (state == nullptr) return;
  auto& all = state->drawables;
  if (registryIndex_ < all.size() && all[registryIndex_] == this) {
    // The last drawable moves into the freed place and must learn its new index, or its own
    // removal would miss it.
    all[registryIndex_] = all.back();
    all[registryIndex_]->registryIndex_ = registryIndex_;
    all.pop_back();
  }
}

void Drawable::SetSortingLayer(std::string name) {
  layer_ = std::move(name);
  // Zero marks the cached index as stale, which relies on SortingLayers::Version() not being 0.
  layerVersion_ = 0;
}

int Drawable::SortingLayerIndex() const {
  if (layerVersion_ != SortingLayers::Version()) {
    layerIndex_ = SortingLayers::IndexOf(layer_);
    layerVersion_ = SortingLayers::Version();
  }
  return layerIndex_;
}

void Drawable::SetDrawCanvas(Canvas* canvas) { drawCanvas_ = Ref<Canvas>(canvas); }

Canvas* Drawable::DrawCanvas() const { return drawCanvas_.Get(); }

const std::vector<Drawable*>& Drawable::All() { return CurrentRenderState().drawables; }

}  // namespace engine
