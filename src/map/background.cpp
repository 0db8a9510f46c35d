/*
 * Shows a section's backdrop by using the section number as an index into a table of pointers to
 * the ten sprite members.
 */
#include "map/background.h"

#include "engine/render/sprite_renderer.h"

namespace Map {

void CBackground::SetNumber(std::int32_t nNumber) {
  number = nNumber;
  const engine::Sprite* rSprites[] = {&BackgroundSprite0, &BackgroundSprite1, &BackgroundSprite2, &BackgroundSprite3,
                                      &BackgroundSprite4, &BackgroundSprite5, &BackgroundSprite6, &BackgroundSprite7,
                                      &BackgroundSprite8, &BackgroundSprite9};
  // The number is already stored at this point, even when no picture changes.
  if (SpriteComponent == nullptr || nNumber < 0 || nNumber > 9) return;
  SpriteComponent->SetSprite(*rSprites[nNumber]);
}

}  // namespace Map
