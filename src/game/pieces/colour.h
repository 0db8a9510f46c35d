// The colour model shared by bubbles, shots and gems: the palette and the sprite selectors.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace Game {

/// Base of the colour selectors: the selected colour and the static palette.
class CColour : public engine::Component {
 public:
  enum COLOUR : std::int32_t {
    NO_COLOUR = -1,
    RED = 0,
    MAGENTA = 1,
    ORANGE = 2,
    BROWN = 3,
    TURQUOISE = 4,
    YELLOW = 5,
    CYAN = 6,
    GREEN = 7,
    PINK = 8,
  };

  /// The palette: entry 0 for NO_COLOUR, entry c + 1 for colour c.
  static const std::array<engine::Color, 10>& Colours();
  /// The palette entry of nColour lightened by 0.2 per channel (clamped), alpha kept: the
  /// tint of effects, trails and sights. Values outside the palette read as white.
  static engine::Color GetColourRGBA(std::int32_t nColour);
  /// The enumeration name of a colour ("RED"), "NO_COLOUR" for anything outside 0..8.
  static const char* Name(std::int32_t nColour);

 protected:
  /// Stores the colour and shows its sprite: RED..PINK select one of the nine sprites,
  /// NO_COLOUR clears and hides the renderer, anything else only shows it.
  void Select(COLOUR value, engine::SpriteRenderer* rSprite, const std::array<const engine::Sprite*, 9>& sSprites);

  COLOUR colour = RED;
};

/// A colour selector with its nine sprites, one per colour. Bubbles and gems each have
/// their own class of it, so that a scene object's selector says which it is.
class CSpriteColour : public CColour {
 public:
  engine::SpriteRenderer* spriteComponent = nullptr;
  engine::Sprite Red;
  engine::Sprite Magenta;
  engine::Sprite Orange;
  engine::Sprite Brown;
  engine::Sprite Turquoise;
  engine::Sprite Yellow;
  engine::Sprite Cyan;
  engine::Sprite Green;
  engine::Sprite Pink;

  /// The selected colour.
  COLOUR Colour() const { return colour; }
  /// Selects a colour and shows its sprite.
  void SetColour(COLOUR value);
};

/// Picks the bubble sprite of a colour; used by grid bubbles and shooters.
class CBubbleColour : public CSpriteColour {};

/// Picks the gem sprite of a colour; the same rules as CBubbleColour.
class CGemColour : public CSpriteColour {};

}  // namespace Game
