#include "engine/backend/svg_bands.h"

#include <cstddef>
#include <vector>

#if __has_include(<nanosvg/nanosvgrast.h>)
#define HEXPOP_HAVE_NANOSVG 1
// As SDL_image compiles it (IMG_svg.c): SDL's C library, so that the numbers come out the same.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf
#undef HAVE_STDIO_H
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include <nanosvg/nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvg/nanosvgrast.h>
#pragma clang diagnostic pop
#endif

namespace engine::backend {

#ifdef HEXPOP_HAVE_NANOSVG

SvgBands::~SvgBands() {
  if (rasteriser_) nsvgDeleteRasterizer(static_cast<NSVGrasterizer*>(rasteriser_));
  if (image_) nsvgDelete(static_cast<NSVGimage*>(image_));
}

bool SvgBands::Available() { return true; }

bool SvgBands::Parse(std::string svg, int w, int h) {
  if (image_ || w <= 0 || h <= 0) return false;
  NSVGimage* image = nsvgParse(svg.data(), "px", 96.0f);
  if (!image) return false;
  image_ = image;
  if (image->width <= 0.0f || image->height <= 0.0f) return false;
  // SDL_image's scale and size for a raster asked at w x h.
  scale_ = SDL_min(static_cast<float>(w) / image->width, static_cast<float>(h) / image->height);
  if (static_cast<int>(SDL_ceilf(image->width * scale_)) != w ||
      static_cast<int>(SDL_ceilf(image->height * scale_)) != h) {
    return false;
  }
  rasteriser_ = nsvgCreateRasterizer();
  return rasteriser_ != nullptr;
}

void SvgBands::Rasterise(SDL_Surface* surface, int top, int rows) {
  if (!rasteriser_ || !surface || top < 0 || rows <= 0 || top + rows > surface->h) return;
  // Only the shapes that reach the band's rows (their bounds, widened by far more than a
  // stroke and its joins and the smoothing can add): the others leave its pixels as they are.
  auto* image = static_cast<NSVGimage*>(image_);
  NSVGshape* const all = image->shapes;
  NSVGshape* first = nullptr;
  NSVGshape** link = &first;
  std::vector<NSVGshape*> nexts;
  for (NSVGshape* shape = all; shape != nullptr; shape = shape->next) nexts.push_back(shape->next);
  std::size_t i = 0;
  for (NSVGshape* shape = all; shape != nullptr; shape = nexts[i++]) {
    const float margin = shape->strokeWidth * scale_ * SDL_max(shape->miterLimit, 1.0f) + 4.0f;
    if (shape->bounds[1] * scale_ - margin < static_cast<float>(top + rows) &&
        shape->bounds[3] * scale_ + margin > static_cast<float>(top)) {
      *link = shape;
      link = &shape->next;
    }
  }
  *link = nullptr;
  image->shapes = first;
  // The whole picture moved up by the band's top: the rasteriser draws only the band's rows.
  auto* pixels = static_cast<unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(top) * surface->pitch;
  nsvgRasterize(static_cast<NSVGrasterizer*>(rasteriser_), image, 0.0f, -static_cast<float>(top), scale_, pixels,
                surface->w, rows, surface->pitch);
  // The picture's own list again.
  image->shapes = all;
  i = 0;
  for (NSVGshape* shape = all; shape != nullptr; shape = shape->next) shape->next = nexts[i++];
}

#else

SvgBands::~SvgBands() = default;
bool SvgBands::Available() { return false; }
bool SvgBands::Parse(std::string, int, int) { return false; }
void SvgBands::Rasterise(SDL_Surface*, int, int) {}

#endif

}  // namespace engine::backend
