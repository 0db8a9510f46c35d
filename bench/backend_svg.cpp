// Rasterising one SVG at 256 px, as the renderer does the first time a picture is drawn
// at that size: decode, rasterise, upload as a texture.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "engine/render/assets.h"

namespace {

void RasteriseSvg256(benchmark::State& state) {
  // The richest bubble picture when the game's art is there, else the test ball.
  std::filesystem::path file = engine::AssetPath("Sprites/sprites/bubble_red.svg");
  if (!std::filesystem::exists(file)) file = engine::AssetPath("engine-test/ball.svg");
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  for (auto _ : state) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, 256, 256);
    SDL_RWclose(rw);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    benchmark::DoNotOptimize(texture);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK(RasteriseSvg256)->Unit(benchmark::kMillisecond);

}  // namespace
