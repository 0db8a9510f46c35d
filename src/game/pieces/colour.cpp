/*
 * Maps colour numbers to tints, names and sprites. The number -1 stands for no colour and 0 to 8
 * for the nine colours, so the palette is read at number + 1, while names and sprites are read at
 * the number itself; all three tables follow the enumeration's order. A selector's SetColour hands
 * its nine sprites to Select, which stores the colour and updates the renderer.
 */
#include "game/pieces/colour.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"

namespace Game {

const std::array<engine::Color, 10>& CColour::Colours() {
  static const std::array<engine::Color, 10> sPalette = {{
      {1.0f, 1.0f, 1.0f, 1.0f},  // NO_COLOUR
      {1.0f, 0.0f, 0.0f, 1.0f},  // RED
      {1.0f, 0.0f, 1.0f, 1.0f},  // MAGENTA
      {1.0f, 0.5f, 0.2f, 1.0f},  // ORANGE
      {0.6f, 0.4f, 0.3f, 1.0f},  // BROWN
      {0.1f, 0.7f, 0.7f, 1.0f},  // TURQUOISE
      {1.0f, 1.0f, 0.0f, 1.0f},  // YELLOW
      {0.0f, 1.0f, 1.0f, 1.0f},  // CYAN
      {0.0f, 1.0f, 0.0f, 1.0f},  // GREEN
      {1.0f, 0.3f, 0.7f, 1.0f},  // PINK
  }};
  return sPalette;
}

engine::Color CColour::GetColourRGBA(std::int32_t nColour) {
  // Callers only pass NO_COLOUR..PINK; anything else would index past the palette.
  if (nColour < NO_COLOUR || nColour > PINK) nColour = NO_COLOUR;
  // NO_COLOUR gives index 0 and PINK index 9, the last of the ten entries. ORANGE (1.0, 0.5, 0.2)
  // comes out as (1.0, 0.7, 0.4).
  const engine::Color& sBase = Colours()[static_cast<std::size_t>(nColour + 1)];
  const auto fnLighten = [](float f) { return std::clamp(f + 0.2f, 0.0f, 1.0f); };
  return {fnLighten(sBase.r), fnLighten(sBase.g), fnLighten(sBase.b), sBase.a};
}

const char* CColour::Name(std::int32_t nColour) {
  static const char* const szNames[] = {"RED",    "MAGENTA", "ORANGE", "BROWN", "TURQUOISE",
                                        "YELLOW", "CYAN",    "GREEN",  "PINK"};
  return nColour >= RED && nColour <= PINK ? szNames[nColour] : "NO_COLOUR";
}

void CColour::Select(COLOUR value, engine::SpriteRenderer* rSprite,
                     const std::array<const engine::Sprite*, 9>& sSprites) {
  // Stored before the null test, so a selector without a renderer still knows its colour.
  colour = value;
  if (rSprite == nullptr) return;
  if (value >= RED && value <= PINK) {
    rSprite->SetSprite(*sSprites[static_cast<std::size_t>(value)]);
    rSprite->SetEnabled(true);
  } else if (value == NO_COLOUR) {
    rSprite->SetSprite(engine::Sprite());
    rSprite->SetEnabled(false);
  } else {
    rSprite->SetEnabled(true);
  }
}

void CSpriteColour::SetColour(COLOUR value) {
  Select(value, spriteComponent, {&Red, &Magenta, &Orange, &Brown, &Turquoise, &Yellow, &Cyan, &Green, &Pink});
}

}  // namespace Game
