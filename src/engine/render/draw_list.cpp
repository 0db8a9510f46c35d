#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"
#include "engine/render/renderer.h"

namespace engine {
// Layer, order in layer and creation order packed so that one integer compare sorts them.
std::uint64_t DrawSortKey(int layer, int order, std::uint64_t sequence) {
  const auto l = static_cast<std::uint64_t>(std::clamp(layer, 0, 255));
  const auto o = static_cast<std::uint64_t>(std::clamp(order, -(1 << 23), (1 << 23) - 1) + (1 << 23));
  return (l << 56) | (o << 32) | (sequence & 0xffffffffull);
}

void DrawListBuilder::Build(PixelSize screen, DrawList& out) {
  out.Clear();
  out.screen = screen;
  world_.clear();
  ui_.clear();

  Camera* camera = Camera::Main();
  out.clearColor = camera ? camera->BackgroundColor() : Color{0.0f, 0.0f, 0.0f, 1.0f};
  const DrawView worldView = camera ? camera->View(screen) : DrawView{};

  for (Canvas* canvas : Canvas::All()) {
    if (canvas->IsActiveAndEnabled() && render_detail::IsShown(canvas->Object())) canvas->Sync(screen);
  }

  for (Drawable* d : Drawable::All()) {
    if (!d->Visible() || !d->IsActiveAndEnabled() || !render_detail::IsShown(d->Object())) continue;
    const std::uint64_t key = DrawSortKey(d->SortingLayerIndex(), d->SortingOrder(), d->Sequence());
    if (d->IsUi()) {
      Canvas* canvas = Canvas::Of(d->Object());
      if (!canvas || !canvas->IsActiveAndEnabled()) continue;
      const std::uint64_t group = DrawSortKey(0, canvas->SortingOrder(), canvas->Sequence());
      ui_.push_back({key, group, d, canvas->View(screen)});
    } else if (!camera) {
      continue;
    } else if (Canvas* canvas = d->DrawCanvas(); canvas && canvas->IsActiveAndEnabled()) {
      // A world drawable lent to a canvas: the canvas's place in the order, the world's view.
      const std::uint64_t group = DrawSortKey(0, canvas->SortingOrder(), canvas->Sequence());
      ui_.push_back({key, group, d, worldView});
    } else {
      world_.push_back({key, 0, d, worldView});
    }
  }

  std::sort(world_.begin(), world_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  std::sort(ui_.begin(), ui_.end(), [](const Entry& a, const Entry& b) {
    return a.group != b.group ? a.group < b.group : a.key < b.key;
  });
  for (const Entry& e : world_) e.drawable->AppendTo(out, e.view);
  for (const Entry& e : ui_) e.drawable->AppendTo(out, e.view);
}

}  // namespace engine
