#include "engine/backend/internal/advert_overlay.h"

#include <algorithm>

#include "engine/render/sprite.h"

namespace engine::backend {
namespace {

void Rect(DrawList& list, float x, float y, float w, float h, Color color) {
  // AddSprite is given the middle of the rectangle, hence the half sizes added to the corner.
  DrawCommand& c = list.AddSprite(Sprite::WhiteSquare().Data(), {x + w * 0.5f, y + h * 0.5f}, {w, h}, 0.0f, color);
  (void)c;
}

void Label(DrawList& list, const std::string& text, float x, float y, float px, Color color) {
  DrawCommand& c = list.Add();
  c.type = DrawCommand::Type::Text;
  c.x = x;
  c.y = y;
  c.text = text;
  c.fontPx = px;
  SetCommandColor(c, color);
}

}  // namespace

void AdvertOverlay::AppendOverlay(DrawList& list, PixelSize screen) {
  const LocalAdverts::Screen shown = adverts_.OnScreen();
  const auto w = static_cast<float>(screen.width);
  const auto h = static_cast<float>(screen.height);
  if (shown.bannerShown) {
    // A banner wider than the screen is narrowed to it. On a 540x960 screen, a 320x50 banner at
    // the bottom gets x = 110 and y = 910.
    const float bw = std::min(w, static_cast<float>(shown.bannerSize.width));
    const float bh = static_cast<float>(shown.bannerSize.height);
    const float y = shown.bannerPosition == AdPosition::Bottom ? h - bh : 0.0f;
    Rect(list, (w - bw) * 0.5f, y, bw, bh, {0.15f, 0.15f, 0.18f, 0.92f});
    Label(list, shown.bannerLabel, w * 0.5f, y + bh * 0.5f, bh * 0.32f, {0.85f, 0.85f, 0.85f, 1.0f});
  }
  if (shown.interstitialShown) {
    Rect(list, 0.0f, 0.0f, w, h, {0.05f, 0.05f, 0.08f, 0.94f});
    Rect(list, w * 0.1f, h * 0.3f, w * 0.8f, h * 0.4f, {0.95f, 0.95f, 0.95f, 1.0f});
    Label(list, shown.interstitialLabel, w * 0.5f, h * 0.5f, w * 0.06f, {0.1f, 0.1f, 0.1f, 1.0f});
  }
}

}  // namespace engine::backend
