// A picture parsed once and rasterised a band of rows at a time.
#pragma once

#include <SDL.h>

#include <string>

namespace engine::backend {

/// An SVG picture for one raster size, parsed once, whose rows are rasterised band by band
/// with SDL_image's own rasteriser (nanosvg), so that the bands make up the very raster
/// `IMG_LoadSizedSVG_RW` would make whole. Only where the build has that rasteriser's code
/// (the browser's, from the SDL_image it builds); elsewhere nothing can be cut.
class SvgBands {
 public:
  SvgBands() = default;
  ~SvgBands();
  SvgBands(const SvgBands&) = delete;
  SvgBands& operator=(const SvgBands&) = delete;

  /// True where pictures can be cut into bands at all.
  static bool Available();
  /// Parses `svg` for a raster of w x h; false when it cannot be cut: no rasteriser here, a
  /// file that does not parse, or a raster SDL_image would make at another size (and stretch).
  bool Parse(std::string svg, int w, int h);
  /// Rasterises rows [top, top + rows) into `surface`, w x h of SDL_PIXELFORMAT_RGBA32.
  void Rasterise(SDL_Surface* surface, int top, int rows);

 private:
  // Used only where the rasteriser is built in; the native builds keep the fields unread.
  [[maybe_unused]] void* image_ = nullptr;
  [[maybe_unused]] void* rasteriser_ = nullptr;
  [[maybe_unused]] float scale_ = 1.0f;
};

}  // namespace engine::backend
