// hexpop-icon: draws an SVG picture at a square size into a PNG file with the game's own
// rasteriser, so the desktop icons look as the art does in play.
//
//   hexpop-icon [--maskable] IN.svg SIZE OUT.png
//
// --maskable draws the picture smaller on a full square of the game's blue, so that a launcher
// that cuts the icon to a circle or another shape keeps all of it (the inner 80% is safe).
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The share of the side the picture takes in a maskable icon: its rounded square's corners stay
// inside the safe circle.
constexpr double kMaskableShare = 0.72;

// The picture at inner x inner pixels, centred on a square of side size filled with the blue
// of the game's theme; null when SDL fails.
SDL_Surface* OnBackground(SDL_Surface* picture, int size) {
  SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!square) return nullptr;
  SDL_FillRect(square, nullptr, SDL_MapRGBA(square->format, 0x2f, 0x7f, 0xd6, 0xff));
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  SDL_Rect at{(size - picture->w) / 2, (size - picture->h) / 2, picture->w, picture->h};
  if (SDL_BlitSurface(picture, nullptr, square, &at) != 0) {
    SDL_FreeSurface(square);
    return nullptr;
  }
  return square;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc == 5 && std::strcmp(argv[1], "--maskable") == 0;
  if (maskable) ++argv, --argc;
  if (argc != 4) {
    std::fputs("usage: hexpop-icon [--maskable] IN.svg SIZE OUT.png\n", stderr);
    return 2;
  }
  int size = 0;
  const char* text = argv[2];
  const auto parsed = std::from_chars(text, text + std::strlen(text), size);
  if (parsed.ec != std::errc() || *parsed.ptr != '\0' || size < 1 || size > 4096) {
    std::fprintf(stderr, "hexpop-icon: bad size '%s': expected 1 to 4096 pixels\n", text);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "hexpop-icon: cannot read %s\n", argv[1]);
    return 1;
  }
  const int inner = maskable ? static_cast<int>(size * kMaskableShare + 0.5) : size;
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, inner, inner);
  SDL_RWclose(in);
  if (!picture) {
    std::fprintf(stderr, "hexpop-icon: %s is not a picture: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  if (maskable) {
    SDL_Surface* square = picture->w == inner && picture->h == inner ? OnBackground(picture, size) : nullptr;
    SDL_FreeSurface(picture);
    if (!square) {
      std::fprintf(stderr, "hexpop-icon: cannot draw %s at %dx%d: %s\n", argv[1], size, size, SDL_GetError());
      return 1;
    }
    picture = square;
  }
  const bool saved = picture->w == size && picture->h == size && IMG_SavePNG(picture, argv[3]) == 0;
  if (!saved) std::fprintf(stderr, "hexpop-icon: cannot write %s at %dx%d\n", argv[3], size, size);
  SDL_FreeSurface(picture);
  return saved ? 0 : 1;
}
