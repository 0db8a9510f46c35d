// The base of everything that draws: colour, opacity, visibility and sorting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/draw_list.h"
#include "engine/tween/tweens.h"

namespace engine {

class Canvas;

/// A component that draws. Drawables sort by (sorting layer, order in the layer, creation
/// order); world drawables draw through the main camera, interface elements (UiElement) on
/// their canvas above the world. Alpha tweens reach every drawable through AlphaTarget.
class Drawable : public Component, public AlphaTarget {
 public:
  /// Registers the drawable, numbering it in creation order.
  Drawable();
  ~Drawable() override;

  /// Tint colour; its alpha is the drawable's opacity.
  Color GetColor() const { return color_; }
  /// Sets the tint (and the opacity with it).
  void SetColor(Color color) { color_ = color; }
  /// Opacity 0..1 (the alpha of the colour).
  float Alpha() const override { return color_.a; }
  /// Sets the opacity.
  void SetAlpha(float alpha) override { color_.a = alpha; }

  /// A hidden drawable draws nothing but keeps its state (unlike a disabled component, it
  /// still updates).
  bool Visible() const { return visible_; }
  /// Shows or hides it.
  void SetVisible(bool visible) { visible_ = visible; }

  /// The name of its sorting layer ("Default" at first).
  const std::string& SortingLayer() const { return layer_; }
  /// Moves it to another sorting layer by name.
  void SetSortingLayer(std::string name);
  /// Order within the layer; higher draws on top.
  int SortingOrder() const { return order_; }
  /// Sets its order within the layer.
  void SetSortingOrder(int order) { order_ = order; }
  /// The position of its layer in the sorting layer list.
  int SortingLayerIndex() const;
  /// Creation order among all drawables of the run: the last tie-breaker.
  std::uint64_t Sequence() const { return sequence_; }

  /// True for interface elements, which draw on a canvas.
  virtual bool IsUi() const { return false; }
  /// Draws a world drawable with a canvas's elements instead of with the world: still placed
  /// through the main camera, but over the world and sorted among that canvas's elements by
  /// layer and order (an effect over a dialog). Null, the default, draws it with the world.
  /// Interface elements always draw on their own canvas.
  void SetDrawCanvas(Canvas* canvas);
  /// The canvas set by SetDrawCanvas, or null (also once that canvas is gone).
  Canvas* DrawCanvas() const;
  /// Writes its commands for this view (called only when active, enabled and visible).
  virtual void AppendTo(DrawList& list, const DrawView& view) const = 0;
  /// True while its commands change only when the renderer's SecondsToNextWork says they
  /// will (a resting particle system): a frame that changed nothing else is a settled one.
  virtual bool ChangesOnSchedule() const { return false; }

  /// Every live drawable of the run (in no particular order).
  static const std::vector<Drawable*>& All();

 private:
  Color color_{};
  std::string layer_ = "Default";
  int order_ = 0;
  bool visible_ = true;
  mutable int layerIndex_ = -1;
  mutable unsigned layerVersion_ = 0;
  std::uint64_t sequence_ = 0;
  std::size_t registryIndex_ = 0;
  Ref<Canvas> drawCanvas_;
};

}  // namespace engine
