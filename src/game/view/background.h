// The play scene's background: one picture per map section.
#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace Game {

/// Shows, when the scene starts, the background of the current level's section (level / 10).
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

  /// Picks the picture of the current section.
  void Start() override;
  /// Shows the picture of section nSection; any other section leaves the sprite as it is.
  void ShowSection(int nSection);
  /// Loads the ten section pictures of Backgrounds/.
  void LoadSectionSprites();
};

}  // namespace Game
