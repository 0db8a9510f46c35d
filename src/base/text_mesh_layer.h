// Puts a world text label on a named sorting layer when its object is made, so that labels
// in the world draw in the same order as the pictures around them.
#pragma once

#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

/// Sets the sorting layer of a world text label, with the order 5 within it, when it wakes.
/// Without a label given it takes the one on its own object.
class CTextMeshLayer : public engine::Component {
 public:
  /// The order within the layer that every label made this way gets.
  static constexpr int ORDER_IN_LAYER = 5;

  engine::TextLabel* meshRenderer = nullptr;
  std::string Layer;

  CTextMeshLayer() = default;
  CTextMeshLayer(engine::TextLabel* rRenderer, std::string szLayer)
      : meshRenderer(rRenderer), Layer(std::move(szLayer)) {}

  void Awake() override {
    if (meshRenderer == nullptr) meshRenderer = Object().GetComponent<engine::TextLabel>();
    if (meshRenderer == nullptr) return;
    meshRenderer->SetSortingLayer(Layer);
    meshRenderer->SetSortingOrder(ORDER_IN_LAYER);
  }
  std::string TypeName() const override { return "CTextMeshLayer"; }
};
