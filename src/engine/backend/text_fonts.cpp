/*
 * Decides whether a font can draw a whole text, by decoding its UTF-8 and asking SDL_ttf about
 * each code point, and keeps the opened sizes of one font file for reuse.
 */
#include "engine/backend/text_fonts.h"

#include <cstdint>
#include <string>

#include "engine/core/log.h"

namespace engine::backend {

bool FontDrawsAll(TTF_Font* font, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::uint32_t code = lead;
    std::size_t length = 1;
    if (lead >= 0xf0) {
      code = lead & 0x07u;
      length = 4;
    } else if (lead >= 0xe0) {
      code = lead & 0x0fu;
      length = 3;
    } else if (lead >= 0xc0) {
      code = lead & 0x1fu;
      length = 2;
    } else if (lead >= 0x80) {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0u) != 0x80u) return false;
      // Each continuation byte adds six low bits: D0 96 starts as 0x10 and becomes 0x416.
      code = (code << 6) | (next & 0x3fu);
    }
    i += length;
    if (code == '\n' || code == '\r') continue;
    if (!TTF_GlyphIsProvided32(font, code)) return false;
  }
  return true;
}

FontSizes::~FontSizes() {
  for (auto& [px, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* FontSizes::At(int px) {
  if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file_.string().c_str(), px);
  if (!font && !reported_) {
    reported_ = true;
    Log(LogLevel::Error, "cannot open font " + file_.string() + ": " + TTF_GetError());
  }
  // A failed size is not stored, so asking again retries the open, though only the first failure
  // is logged. Stored fonts stay owned by the map until the destructor closes them.
  if (font) fonts_[px] = font;
  return font;
}

}  // namespace engine::backend
