// hexpop-icon: draws an SVG picture at a square size into a PNG file with the game's own
// rasteriser, so the desktop icons look as the art does in play.
//
//   hexpop-icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: hexpop-icon IN.svg SIZE OUT.png\n", stderr);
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
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!picture) {
    std::fprintf(stderr, "hexpop-icon: %s is not a picture: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const bool saved = picture->w == size && picture->h == size && IMG_SavePNG(picture, argv[3]) == 0;
  if (!saved) std::fprintf(stderr, "hexpop-icon: cannot write %s at %dx%d\n", argv[3], size, size);
  SDL_FreeSurface(picture);
  return saved ? 0 : 1;
}
