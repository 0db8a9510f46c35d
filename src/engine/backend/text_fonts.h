// Choosing the font a text is drawn with: the game's own font lacks Greek and Cyrillic, and
// SDL_ttf has no fallback of its own, so a text with a character the main font lacks is
// drawn whole with the fallback font.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string_view>

namespace engine::backend {

/// Whether `font` has a glyph for every character of the UTF-8 `text` (line breaks aside).
/// Malformed UTF-8 counts as a character no font has.
bool FontDrawsAll(TTF_Font* font, std::string_view text);

/// One font file, opened once at each size asked for.
class FontSizes {
 public:
  explicit FontSizes(std::filesystem::path file) : file_(std::move(file)) {}
  ~FontSizes();
  FontSizes(const FontSizes&) = delete;
  FontSizes& operator=(const FontSizes&) = delete;

  /// The font at `px`; null (logged once) when the file cannot be opened.
  TTF_Font* At(int px);
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
  std::map<int, TTF_Font*> fonts_;
  bool reported_ = false;
};

}  // namespace engine::backend
