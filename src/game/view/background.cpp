/*
 * Chooses one of ten pictures from the current level and hands it to the sprite component; the
 * picture fields must be filled before Start for it to have one to show.
 */
#include "game/view/background.h"

#include <string>

#include "engine/render/sprite_renderer.h"
#include "levels/levels.h"

namespace Game {

// Integer division: levels 0 to 9 give section 0 and level 37 gives 3. Level 100 would give 10,
// which ShowSection ignores.
void CBackground::Start() { ShowSection(CLevels::CurrentLevel() / 10); }

void CBackground::ShowSection(int nSection) {
  const engine::Sprite* rSprites[] = {&BackgroundSprite0, &BackgroundSprite1, &BackgroundSprite2, &BackgroundSprite3,
                                      &BackgroundSprite4, &BackgroundSprite5, &BackgroundSprite6, &BackgroundSprite7,
                                      &BackgroundSprite8, &BackgroundSprite9};
  if (SpriteComponent == nullptr || nSection < 0 || nSection > 9) return;
  SpriteComponent->SetSprite(*rSprites[nSection]);
}

void CBackground::LoadSectionSprites() {
  // Keep the same order as the table in ShowSection, since file number n must land in the field
  // shown for section n.
  engine::Sprite* rSprites[] = {&BackgroundSprite0, &BackgroundSprite1, &BackgroundSprite2, &BackgroundSprite3,
                                &BackgroundSprite4, &BackgroundSprite5, &BackgroundSprite6, &BackgroundSprite7,
                                &BackgroundSprite8, &BackgroundSprite9};
  for (int n = 0; n < 10; ++n)
    *rSprites[n] = engine::Sprite::Load("Backgrounds/background_section_" + std::to_string(n));
}

}  // namespace Game
