/*
 * Turns the live drawables into one ordered list of draw commands. Build places the canvases,
 * filters the drawables, and gathers them into a world list and an interface list, each entry with
 * its sort key and view. Both lists are then sorted and appended, world first, so interface
 * commands land on top. The builder keeps its buffers between frames, which lets Sort reuse the
 * previous order.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"
#include "engine/render/renderer.h"

namespace engine {
// Layer, order in layer and creation order packed so that one integer compare sorts them.
std::uint64_t DrawSortKey(int layer, int order, std::uint64_t sequence) {
  const auto l = static_cast<std::uint64_t>(std::clamp(layer, 0, 255));
  // Adding 2^23 makes negative orders sort below positive ones as unsigned numbers and fits them
  // in 24 bits. Layer 1, order -1, sequence 5 packs to 0x017FFFFF00000005.
  const auto o = static_cast<std::uint64_t>(std::clamp(order, -(1 << 23), (1 << 23) - 1) + (1 << 23));
  // Only the low 32 bits of the sequence fit, so it cannot spill into the order's bits.
  return (l << 56) | (o << 32) | (sequence & 0xffffffffull);
}

void DrawListBuilder::Sorted::Sort() {
  const std::size_t n = entries.size();
  bool same = last.size() == n;
  for (std::size_t i = 0; same && i < n; ++i) {
    // Views are left out of the comparison: movement alone does not change the order, and Build
    // reads the fresh view from entries through the old indices.
    same =
        last[i].key == entries[i].key && last[i].group == entries[i].group && last[i].drawable == entries[i].drawable;
  }
  if (same) return;
  last = entries;
  order.resize(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
  // Indices are sorted rather than entries, so entries stays as gathered and can be compared place
  // by place next frame. The sequence inside the key settles ties, so the sort need not be stable.
  std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Entry& x = entries[a];
    const Entry& y = entries[b];
    return x.group != y.group ? x.group < y.group : x.key < y.key;
  });
}

Canvas* DrawListBuilder::CanvasOf(const Drawable& d) {
  const SceneObject& object = d.Object();
  // A canvas on the drawable itself is answered before the cache, which is keyed by parent and
  // would be wrong for its siblings.
  if (Canvas* own = object.GetComponent<Canvas>()) return own;
  const SceneObject* parent = object.Parent();
  if (!parent) return nullptr;
  for (const auto& [seen, canvas] : canvasOf_) {
    if (seen == parent) return canvas;
  }
  Canvas* canvas = Canvas::Of(*parent);
  // A null result is stored too, so siblings without a canvas do not repeat the climb.
  canvasOf_.emplace_back(parent, canvas);
  return canvas;
}

void DrawListBuilder::Build(PixelSize screen, DrawList& out) {
  out.Clear();
  out.screen = screen;
  world_.entries.clear();
  ui_.entries.clear();
  // Objects may be moved or destroyed between frames, so the parent pointers are good for one
  // build only.
  canvasOf_.clear();

  Camera* camera = Camera::Main();
  out.clearColor = camera ? camera->BackgroundColor() : Color{0.0f, 0.0f, 0.0f, 1.0f};
  const DrawView worldView = camera ? camera->View(screen) : DrawView{};

  // This has to come before the drawables are gathered, because canvas->View below reads the
  // transform that Sync places.
  for (Canvas* canvas : Canvas::All()) {
    if (canvas->IsActiveAndEnabled() && render_detail::IsShown(canvas->Object())) canvas->Sync(screen);
  }

  // The shown scenes, looked up once rather than per drawable.
  const Scene* active = nullptr;
  const Scene* persistent = nullptr;
  if (Engine::Exists()) {
    active = &Engine::Current().scenes.Active();
    persistent = &Engine::Current().scenes.Persistent();
  }
  for (Drawable* d : Drawable::All()) {
    if (!d->Visible() || !d->IsActiveAndEnabled()) continue;
    if (active != nullptr) {
      const Scene* scene = &d->Object().GetScene();
      if (scene != active && scene != persistent) continue;
    }
    const std::uint64_t key = DrawSortKey(d->SortingLayerIndex(), d->SortingOrder(), d->Sequence());
    if (d->IsUi()) {
      Canvas* canvas = CanvasOf(*d);
      // An interface element without an enabled canvas is dropped, whereas a world drawable lent
      // to a disabled canvas falls through to the world list.
      if (!canvas || !canvas->IsActiveAndEnabled()) continue;
      const std::uint64_t group = DrawSortKey(0, canvas->SortingOrder(), canvas->Sequence());
      ui_.entries.push_back({key, group, d, canvas->View(screen)});
    } else if (!camera) {
      continue;
    } else if (Canvas* canvas = d->DrawCanvas(); canvas && canvas->IsActiveAndEnabled()) {
      // A world drawable lent to a canvas: the canvas's place in the order, the world's view.
      const std::uint64_t group = DrawSortKey(0, canvas->SortingOrder(), canvas->Sequence());
      ui_.entries.push_back({key, group, d, worldView});
    } else {
      world_.entries.push_back({key, 0, d, worldView});
    }
  }

  world_.Sort();
  ui_.Sort();
  scheduled_.clear();
  for (const std::uint32_t i : world_.order) Append(world_.entries[i], out);
  for (const std::uint32_t i : ui_.order) Append(ui_.entries[i], out);
}

void DrawListBuilder::Append(const Entry& entry, DrawList& out) {
  const std::size_t begin = out.Size();
  entry.drawable->AppendTo(out, entry.view);
  // A drawable that wrote nothing leaves no empty range behind.
  if (out.Size() == begin || !entry.drawable->ChangesOnSchedule()) return;
  // Touching ranges are merged: [3, 5) followed by commands up to 6 becomes [3, 6).
  if (!scheduled_.empty() && scheduled_.back().second == begin) {
    scheduled_.back().second = out.Size();
  } else {
    scheduled_.emplace_back(begin, out.Size());
  }
}

bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
  // Floats are compared exactly and sprites by pointer. A field added to DrawCommand must be added
  // here too, or a change in it would go unnoticed.
  return a.type == b.type && a.sprite == b.sprite && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
         a.angle == b.angle && a.pivotX == b.pivotX && a.pivotY == b.pivotY && a.flipX == b.flipX &&
         a.flipY == b.flipY && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.fontPx == b.fontPx &&
         a.stretchX == b.stretchX && a.align == b.align && a.text == b.text;
}

}  // namespace engine
