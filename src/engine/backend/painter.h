// Drawing a draw list with an SDL renderer: picture and text textures, cached.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"

namespace engine::backend {

/// Turns draw lists into pixels on one SDL renderer (a window's or an offscreen one).
/// Pictures are rasterised at the size they are drawn (rounded up to a few steps per
/// octave, so a growing sprite does not rasterise every frame) and cached per picture and
/// pixel size; texts are cached per text, size and alignment. Unused textures are dropped
/// after a while.
class Painter {
 public:
  /// Draws on `renderer` (not owned) with the given font file.
  Painter(SDL_Renderer* renderer, std::filesystem::path fontFile);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Opens the font once to check it; false with a reason when it cannot be used.
  bool CheckFont(std::string& error);
  /// Clears to the list's colour and draws every command (no present).
  void Paint(const DrawList& list);
  /// Reads the renderer's pixels and writes them as PNG, whole or not at all (see
  /// WriteWholeFile); false with a one-line reason.
  bool SavePng(const std::filesystem::path& file, std::string& error);
  /// Drops every texture (after the renderer's output changed).
  void ClearCaches();

  /// The size to rasterise a picture of `px` pixels at (for tests and the benchmark).
  static int RasterSize(float px);
  /// The same for font sizes, in finer steps.
  static int FontRasterSize(float px);

  /// Textures held now.
  std::size_t TextureCount() const { return sprites_.size() + texts_.size(); }

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    std::int64_t lastUsed = 0;
  };
  SDL_Texture* SpriteTexture(const SpriteData& sprite, int w, int h);
  const Cached* TextTexture(const std::string& text, int px, TextAlign align);
  TTF_Font* Font(int px);
  void DrawSprite(const DrawCommand& c);
  void DrawText(const DrawCommand& c);
  void Evict();

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  std::unordered_map<std::uint64_t, Cached> sprites_;
  std::unordered_map<std::string, Cached> texts_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::uint32_t, bool> reported_;  // pictures whose failure was logged
  bool fontReported_ = false;
  std::int64_t frame_ = 0;
};

/// A renderer that paints with a Painter; the window and the offscreen backends share it.
class PaintingRenderer : public Renderer {
 public:
  /// Paints the last frame again and writes it as PNG.
  bool SaveScreenshot(const std::filesystem::path& file) override;
  /// The painter (valid once the backend made it).
  Painter& GetPainter() { return *painter_; }

 protected:
  std::unique_ptr<Painter> painter_;
};

}  // namespace engine::backend
