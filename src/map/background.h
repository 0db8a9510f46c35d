// The map's background: one picture per section.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace Map {

/// Shows the background picture of a map section.
class CBackground : public engine::Component {
 public:
  engine::SpriteRenderer* SpriteComponent = nullptr;
  engine::Sprite BackgroundSprite0;
  engine::Sprite BackgroundSprite1;
  engine::Sprite BackgroundSprite2;
  engine::Sprite BackgroundSprite3;
  engine::Sprite BackgroundSprite4;
  engine::Sprite BackgroundSprite5;
  engine::Sprite BackgroundSprite6;
  engine::Sprite BackgroundSprite7;
  engine::Sprite BackgroundSprite8;
  engine::Sprite BackgroundSprite9;

  /// The section last set.
  std::int32_t Number() const { return number; }
  /// Stores the section and draws its picture; a number outside 0..9 leaves the picture.
  void SetNumber(std::int32_t nNumber);
  std::string TypeName() const override { return "CBackground"; }

 private:
  std::int32_t number = 0;
};

}  // namespace Map
