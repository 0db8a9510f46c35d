#include "engine/backend/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backend/whole_file.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine::backend {
namespace {

constexpr int kMaxRaster = 4096;
constexpr std::int64_t kSpriteKeepFrames = 600;
constexpr std::int64_t kTextKeepFrames = 120;

int StepUp(float px, int exactBelow, int stepsPerOctaveLog2) {
  int v = static_cast<int>(std::ceil(px));
  if (v < 1) v = 1;
  if (v <= exactBelow) return v;
  const int octave = static_cast<int>(std::floor(std::log2(static_cast<float>(v))));
  const int step = 1 << std::max(0, octave - stepsPerOctaveLog2);
  return std::min(kMaxRaster, (v + step - 1) / step * step);
}

SDL_Surface* MakeSoftDot(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const float cx = static_cast<float>(w) * 0.5f;
  const float cy = static_cast<float>(h) * 0.5f;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / cx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / cy;
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      a = a * a * (3.0f - 2.0f * a);
      row[x] = (static_cast<std::uint32_t>(a * 255.0f + 0.5f) << 24) | 0x00ffffffu;
    }
  }
  return s;
}

SDL_Surface* MakeWhite() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0xffffffffu);
  return s;
}

// SDL_image writes PNG to a stream; this one grows a string.
Sint64 MemorySize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }

Sint64 MemorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  Sint64 at = offset;
  if (whence == RW_SEEK_CUR) at += static_cast<Sint64>(reinterpret_cast<std::uintptr_t>(rw->hidden.unknown.data2));
  if (whence == RW_SEEK_END) at += static_cast<Sint64>(out->size());
  if (at < 0) return SDL_SetError("seek before the start of a PNG");
  rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(at));
  return at;
}

std::size_t MemoryRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

std::size_t MemoryWrite(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  const auto at = reinterpret_cast<std::uintptr_t>(rw->hidden.unknown.data2);
  const std::size_t bytes = size * count;
  if (out->size() < at + bytes) out->resize(at + bytes);
  out->replace(at, bytes, static_cast<const char*>(data), bytes);
  rw->hidden.unknown.data2 = reinterpret_cast<void*>(at + bytes);
  return count;
}

int MemoryClose(SDL_RWops*) { return 0; }

bool EncodePng(SDL_Surface* surface, std::string& png) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = MemorySize;
  rw->seek = MemorySeek;
  rw->read = MemoryRead;
  rw->write = MemoryWrite;
  rw->close = MemoryClose;
  rw->hidden.unknown.data1 = &png;
  rw->hidden.unknown.data2 = nullptr;
  const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
  SDL_FreeRW(rw);
  return ok;
}

}  // namespace

int Painter::RasterSize(float px) { return StepUp(px, 16, 3); }
int Painter::FontRasterSize(float px) { return StepUp(px, 48, 3); }

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {}

Painter::~Painter() {
  ClearCaches();
  for (auto& [px, font] : fonts_) TTF_CloseFont(font);
}

bool Painter::CheckFont(std::string& error) {
  if (!std::filesystem::is_regular_file(fontFile_)) {
    error = "font not found: " + fontFile_.string();
    return false;
  }
  if (!Font(32)) {
    error = "cannot open font " + fontFile_.string() + ": " + TTF_GetError();
    return false;
  }
  return true;
}

void Painter::ClearCaches() {
  for (auto& [key, cached] : sprites_) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
  }
  for (auto& [key, cached] : texts_) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
  }
  sprites_.clear();
  texts_.clear();
}

TTF_Font* Painter::Font(int px) {
  if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.string().c_str(), px);
  if (!font && !fontReported_) {
    fontReported_ = true;
    Log(LogLevel::Error, "cannot open font " + fontFile_.string() + ": " + TTF_GetError());
  }
  if (font) fonts_[px] = font;
  return font;
}

SDL_Texture* Painter::SpriteTexture(const SpriteData& sprite, int w, int h) {
  if (sprite.builtin == SpriteData::Builtin::WhiteSquare) w = h = 4;
  const std::uint64_t key = (static_cast<std::uint64_t>(sprite.id) << 32) |
                            (static_cast<std::uint64_t>(w) << 16) | static_cast<std::uint64_t>(h);
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  SDL_Surface* surface = nullptr;
  switch (sprite.builtin) {
    case SpriteData::Builtin::SoftDot:
      surface = MakeSoftDot(w, h);
      break;
    case SpriteData::Builtin::WhiteSquare:
      surface = MakeWhite();
      break;
    case SpriteData::Builtin::None:
      if (SDL_RWops* rw = SDL_RWFromFile(sprite.file.string().c_str(), "rb")) {
        surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
      }
      break;
  }
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  } else if (!reported_[sprite.id]) {
    // Logged once; the failure is cached too, so a broken file costs nothing per frame.
    reported_[sprite.id] = true;
    Log(LogLevel::Error, "cannot draw picture " + sprite.file.string() + ": " + SDL_GetError());
  }
  sprites_[key] = {texture, w, h, frame_};
  return texture;
}

const Painter::Cached* Painter::TextTexture(const std::string& text, int px, TextAlign align) {
  const bool multiLine = text.find('\n') != std::string::npos;
  std::string key = text;
  key += '\x1f';
  key += std::to_string(px);
  if (multiLine) key += static_cast<char>('0' + static_cast<int>(align));
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  Cached cached;
  cached.lastUsed = frame_;
  if (TTF_Font* font = Font(px)) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (multiLine) {
      TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                    : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
      surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    } else {
      surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (surface) {
      cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      cached.w = surface->w;
      cached.h = surface->h;
      SDL_FreeSurface(surface);
      if (cached.texture) {
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
      }
    }
  }
  return &(texts_[key] = cached);
}

void Painter::DrawSprite(const DrawCommand& c) {
  if (!c.sprite || c.a == 0) return;
  SDL_Texture* texture = SpriteTexture(*c.sprite, RasterSize(c.w), RasterSize(c.h));
  if (!texture) return;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  const SDL_FRect dst{c.x, c.y, c.w, c.h};
  const SDL_FPoint centre{c.pivotX, c.pivotY};
  const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, c.angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

void Painter::DrawText(const DrawCommand& c) {
  if (c.text.empty() || c.a == 0 || !(c.fontPx > 0.5f)) return;
  const int px = FontRasterSize(c.fontPx);
  const Cached* t = TextTexture(c.text, px, c.align);
  if (!t || !t->texture) return;
  const float k = c.fontPx / static_cast<float>(px);
  const float w = static_cast<float>(t->w) * k * c.stretchX;
  const float h = static_cast<float>(t->h) * k;
  const float x = c.align == TextAlign::Left ? c.x : c.align == TextAlign::Right ? c.x - w : c.x - w * 0.5f;
  const float y = c.y - h * 0.5f;
  SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t->texture, c.a);
  const SDL_FRect dst{x, y, w, h};
  const SDL_FPoint centre{c.x - x, c.y - y};
  SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, c.angle, &centre, SDL_FLIP_NONE);
}

void Painter::Paint(const DrawList& list) {
  ++frame_;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(list.clearColor.r), ToByte(list.clearColor.g),
                         ToByte(list.clearColor.b), 255);
  SDL_RenderClear(renderer_);
  for (const DrawCommand& c : list) {
    if (c.type == DrawCommand::Type::Sprite) {
      DrawSprite(c);
    } else {
      DrawText(c);
    }
  }
  if (frame_ % 60 == 0) Evict();
}

void Painter::Evict() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (frame_ - it->second.lastUsed > kSpriteKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

bool Painter::SavePng(const std::filesystem::path& file, std::string& error) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = SDL_GetError();
    return false;
  }
  std::string png;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
  if (ok) {
    // The screen is opaque; a backend may leave the alpha channel undefined.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < w; ++x) row[x] |= 0xff000000u;
    }
    ok = EncodePng(surface, png);
  }
  if (!ok) error = SDL_GetError();
  SDL_FreeSurface(surface);
  // Encoded in memory first: a write that fails halfway must not leave a broken picture
  // under the name asked for.
  return ok && WriteWholeFile(file, png, error);
}

bool PaintingRenderer::SaveScreenshot(const std::filesystem::path& file) {
  if (!painter_) return false;
  // The window's back buffer is undefined after a present, so the last list is painted again.
  painter_->Paint(LastFrame());
  std::string error;
  if (!painter_->SavePng(file, error)) {
    Log(LogLevel::Error, "cannot write screenshot " + file.string() + ": " + error);
    return false;
  }
  return true;
}

}  // namespace engine::backend
