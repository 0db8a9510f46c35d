#include "engine/backend/painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/backend/svg_bands.h"
#include "engine/backend/whole_file.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/render/assets.h"
#include "engine/render/sprite.h"

namespace engine::backend {
namespace {

constexpr int kMaxRaster = 4096;
// Above this share of the screen one whole repaint is cheaper than many pieces.
constexpr double kWholeShare = 0.5;
// Past this many separate pieces they are painted as one.
constexpr std::size_t kMaxPieces = 24;
// A raster more than this much larger than asked looks soft; a closer one is made instead.
constexpr float kMaxStretch = 1.6f;
// Frames running a picture is drawn at one size before that size counts as held.
constexpr int kSettleFrames = 4;
// A picture file read to be rasterised in bands is at most this big.
constexpr std::size_t kMaxSvgBytes = 4u << 20;

// Rounds a size up so that slowly changing sizes share rasters. Sizes up to `exactBelow` are only
// rounded up to whole pixels; above it each doubling is divided into 2^stepsPerOctaveLog2 steps.
// The result is at least 1, and stepped sizes stop at kMaxRaster.
int StepUp(float px, int exactBelow, int stepsPerOctaveLog2) {
  int v = static_cast<int>(std::ceil(px));
  if (v < 1) v = 1;
  if (v <= exactBelow) return v;
  const int octave = static_cast<int>(std::floor(std::log2(static_cast<float>(v))));
  const int step = 1 << std::max(0, octave - stepsPerOctaveLog2);
  return std::min(kMaxRaster, (v + step - 1) / step * step);
}

// A round white dot whose alpha falls from the middle to zero at the edge. The caller owns the
// surface.
SDL_Surface* MakeSoftDot(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  const float cx = static_cast<float>(w) * 0.5f;
  const float cy = static_cast<float>(h) * 0.5f;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      // Measured from the pixel's middle and scaled by the half size, so the edge lies at distance
      // 1 and a non-square dot becomes an ellipse.
      const float dx = (static_cast<float>(x) + 0.5f - cx) / cx;
      const float dy = (static_cast<float>(y) + 0.5f - cy) / cy;
      float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Smooths both ends of the fall: 0.25 becomes about 0.16, 0.5 stays 0.5, and 1 stays 1.
      a = a * a * (3.0f - 2.0f * a);
      // The colour is white even where alpha is 0, so tinting works and smooth scaling draws in no
      // dark fringe.
      row[x] = (static_cast<std::uint32_t>(a * 255.0f + 0.5f) << 24) | 0x00ffffffu;
    }
  }
  return s;
}

SDL_Surface* MakeWhite(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0xffffffffu);
  return s;
}

// SDL_image writes PNG to a stream; this one grows a string.
Sint64 MemorySize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}

// The string hangs on data1, and data2 holds the write position as a number stored in a pointer,
// not an address. A position past the end is allowed; the next write fills the gap.
Sint64 MemorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  Sint64 at = offset;
  if (whence == RW_SEEK_CUR) at += static_cast<Sint64>(reinterpret_cast<std::uintptr_t>(rw->hidden.unknown.data2));
  if (whence == RW_SEEK_END) at += static_cast<Sint64>(out->size());
  if (at < 0) return SDL_SetError("seek before the start of a PNG");
  rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(at));
  return at;
}

// Nothing reads back through this stream.
std::size_t MemoryRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

std::size_t MemoryWrite(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  const auto at = reinterpret_cast<std::uintptr_t>(rw->hidden.unknown.data2);
  const std::size_t bytes = size * count;
  // Grows only when the write passes the end, so rewriting earlier bytes keeps what follows. With
  // 10 bytes held, writing 4 at position 8 grows the string to 12.
  if (out->size() < at + bytes) out->resize(at + bytes);
  out->replace(at, bytes, static_cast<const char*>(data), bytes);
  rw->hidden.unknown.data2 = reinterpret_cast<void*>(at + bytes);
  return count;
}

// Nothing to release: the string belongs to EncodePng's caller.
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
  // The 0 tells SDL_image not to close the stream, which is freed just below.
  const bool ok = IMG_SavePNG_RW(surface, rw, 0) == 0;
  SDL_FreeRW(rw);
  return ok;
}

// The SVG loader keeps the picture's proportions, so it may come out a pixel short of the
// size asked for; stretched once here, it is then drawn 1:1 (fast, and exact when clipped).
SDL_Surface* ExactSize(SDL_Surface* s, int w, int h) {
  // Takes over `s`: the caller must use only the returned surface, which may be null.
  if (!s || (s->w == w && s->h == h)) return s;
  // The linear stretch needs both surfaces in the same 32-bit format, hence the conversion first.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  SDL_Surface* exact = argb ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!exact || SDL_SoftStretchLinear(argb, nullptr, exact, nullptr) != 0) {
    if (exact) SDL_FreeSurface(exact);
    // If the stretch fails, the picture is still usable at its own size. It is null when the
    // conversion failed.
    return argb;
  }
  SDL_FreeSurface(argb);
  return exact;
}

// Whether every pixel of a surface has full alpha (a format without alpha counts as opaque).
bool Opaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  // Answering false for a layout not examined costs only speed, since the texture is then blended
  // as usual.
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  const std::uint32_t mask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] & mask) != mask) return false;
    }
  }
  return true;
}

void AppendNumber(std::string& s, std::int64_t n) {
  // Large enough for any 64-bit number, which needs at most 20 characters with its sign.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  s.append(buffer, end);
}

// Rectangles that only share an edge do not intersect, and an empty one intersects nothing. Damage
// grows one side by a pixel when touching should count.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w);
  const int y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Grow(const SDL_Rect& r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// The pixels a rectangle rotated about a centre can touch.
SDL_Rect RotatedBounds(const SDL_FRect& dst, const SDL_FPoint& centre, float degrees) {
  const float rad = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad);
  const float s = std::sin(rad);
  const float ox = dst.x + centre.x;
  const float oy = dst.y + centre.y;
  float minX = 1e30f;
  float minY = 1e30f;
  float maxX = -1e30f;
  float maxY = -1e30f;
  // The corners are taken relative to the centre of rotation, turned, and moved back. A 10x20
  // rectangle at the origin turned 90 degrees about its middle spans about -5..15 across and 5..15
  // down.
  const float xs[2] = {dst.x - ox, dst.x + dst.w - ox};
  const float ys[2] = {dst.y - oy, dst.y + dst.h - oy};
  for (float x : xs) {
    for (float y : ys) {
      const float px = ox + x * c - y * s;
      const float py = oy + x * s + y * c;
      minX = std::min(minX, px);
      maxX = std::max(maxX, px);
      minY = std::min(minY, py);
      maxY = std::max(maxY, py);
    }
  }
  const int x0 = static_cast<int>(std::floor(minX));
  const int y0 = static_cast<int>(std::floor(minY));
  // The margin covers pixels that smooth edges reach beyond the exact corners.
  return Grow({x0, y0, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0}, 2);
}

// Rounds outwards to whole pixels, then adds one for filtering: x 10.4 with width 5 covers 10 to
// 16 and becomes 9 to 17.
SDL_Rect FloatBounds(const SDL_FRect& r) {
  const int x0 = static_cast<int>(std::floor(r.x));
  const int y0 = static_cast<int>(std::floor(r.y));
  return Grow({x0, y0, static_cast<int>(std::ceil(r.x + r.w)) - x0, static_cast<int>(std::ceil(r.y + r.h)) - y0}, 1);
}

// Whole turns count as upright too, such as 360 or -720.
bool Upright(float degrees) { return std::fmod(degrees, 360.0f) == 0.0f; }

}  // namespace

// Rounds both edges rather than the size, so that neighbours sharing an edge meet without a gap.
// From 10.4 with size 10.2 the span is 21 - 10 = 11, and the next piece starts at 21.
int Painter::PixelSpan(float px, float size) { return static_cast<int>(std::lround(px + size) - std::lround(px)); }

int Painter::SteppedSize(int px) {
  // 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, ...
  if (px <= 4) return std::max(1, px);
  // Tries one and a half times `low`, then twice, before doubling it: 40 gives 48 and 50 gives 64.
  int low = 4;
  while (true) {
    if (px <= low + low / 2) return std::min(kMaxRaster, low + low / 2);
    if (px <= low * 2) return std::min(kMaxRaster, low * 2);
    low *= 2;
  }
}

// Exact up to 48, then eight steps per doubling: 50 becomes 52 and 100 becomes 104. The text is
// scaled to the wanted size when drawn.
int Painter::FontRasterSize(float px) { return StepUp(px, 48, 3); }

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)), fallbackFonts_(FallbackFontFile()) {}

std::unique_ptr<Painter> Painter::Make(SDL_Renderer* renderer, std::filesystem::path fontFile) {
  SDL_RendererInfo info{};
  const bool software = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software) return std::make_unique<SoftwarePainter>(renderer, std::move(fontFile));
  return std::make_unique<GpuPainter>(renderer, std::move(fontFile));
}

std::size_t Painter::CacheBytesFor(PixelSize screen) {
  // A level in play draws some four screens of rasters (the backdrop is one), with a
  // quarter of the cache left to turned copies.
  constexpr std::size_t kScreens = 5;
  const std::size_t pixels =
      static_cast<std::size_t>(std::max(0, screen.width)) * static_cast<std::size_t>(std::max(0, screen.height));
  return std::max(kDefaultCacheBytes, kScreens * pixels * 4u);
}

// Destroys textures, so the renderer must still exist at this point.
Painter::~Painter() {
  ClearCaches();
  for (auto& [px, font] : fonts_) TTF_CloseFont(font);
}

bool Painter::CheckFont(std::string& error) {
  if (!std::filesystem::is_regular_file(fontFile_)) {
    error = "font not found: " + fontFile_.string();
    return false;
  }
  // Opening one size proves the file is a usable font; that size stays in fonts_ for later.
  if (!Font(32)) {
    error = "cannot open font " + fontFile_.string() + ": " + TTF_GetError();
    return false;
  }
  return true;
}

void Painter::ClearCaches() {
  for (auto& [key, cached] : sprites_) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
    DroppedRaster(key);
  }
  for (auto& [key, cached] : texts_) {
    if (cached.texture) SDL_DestroyTexture(cached.texture);
  }
  sprites_.clear();
  texts_.clear();
  lru_.clear();
  sizes_.clear();
  cacheBytes_ = 0;
  turnedBytes_ = 0;
  haveLast_ = false;
}

// Each size is opened once and kept until the painter is destroyed. A failed open is not
// remembered, so it is tried again, but logged only the first time.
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

// Packs the picture id into the upper 32 bits and each side into 16, which suffices because sides
// stop at 4096. Id 3 at 64x32 gives 0x0000000300400020. Evict unpacks the same layout, so change
// both together.
std::uint64_t Painter::RasterKey(std::uint32_t id, int w, int h) {
  // Never 0: sizes are at least 1.
  return (static_cast<std::uint64_t>(id) << 32) | (static_cast<std::uint64_t>(w) << 16) | static_cast<std::uint64_t>(h);
}

Painter::Cached* Painter::FindSprite(std::uint64_t key) {
  auto it = sprites_.find(key);
  if (it == sprites_.end()) return nullptr;
  // A lookup counts as a use: splice moves the entry to the front of the list, and the iterator
  // stored in the cache stays valid.
  lru_.splice(lru_.begin(), lru_, it->second.lru);
  return &it->second;
}

Painter::Cached* Painter::FindText(const std::string& key) {
  auto it = texts_.find(key);
  if (it == texts_.end()) return nullptr;
  lru_.splice(lru_.begin(), lru_, it->second.lru);
  return &it->second;
}

// Takes over the surface and frees it. Without a surface the entry stays without a texture, which
// is how a failed or still waiting raster is remembered.
void Painter::SetTexture(Cached& cached, SDL_Surface* surface) {
  if (!surface) return;
  cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  cached.w = surface->w;
  cached.h = surface->h;
  cached.opaque = Opaque(surface);
  SDL_FreeSurface(surface);
  if (cached.texture) {
    SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(cached.texture, SDL_ScaleModeLinear);
    // Counted only when the texture exists, at 4 bytes a pixel, and subtracted again by Evict.
    cached.bytes = static_cast<std::size_t>(cached.w) * static_cast<std::size_t>(cached.h) * 4u;
    cacheBytes_ += cached.bytes;
  }
}

Painter::Cached* Painter::StoreTexture(LruKey key, SDL_Texture* texture, int w, int h) {
  const bool text = !key.text.empty();
  lru_.push_front(std::move(key));
  Cached fresh;
  fresh.lru = lru_.begin();
  Cached& cached = text ? (texts_[lru_.front().text] = fresh) : (sprites_[lru_.front().sprite] = fresh);
  if (texture) {
    cached.texture = texture;
    cached.w = w;
    cached.h = h;
    cached.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    cacheBytes_ += cached.bytes;
    if (Turned(lru_.front())) turnedBytes_ += cached.bytes;
  }
  return &cached;
}

// Adds an entry at the front of the LRU list, linked both ways: the list node holds the key, and
// the entry holds the node. The key must not be cached already, since assigning over an entry
// would lose its texture and leave its old node behind.
Painter::Cached* Painter::Store(LruKey key, SDL_Surface* surface) {
  // An empty text marks a sprite key; text keys start with a 't' and so are never empty.
  const bool text = !key.text.empty();
  lru_.push_front(std::move(key));
  Cached fresh;
  fresh.lru = lru_.begin();
  Cached& cached = text ? (texts_[lru_.front().text] = fresh) : (sprites_[lru_.front().sprite] = fresh);
  SetTexture(cached, surface);
  return &cached;
}

void Painter::RasteriseWaiting() {
  if (jobs_.empty()) return;
  if (rasterBudget_ > 0) {
    RasteriseSome();
    return;
  }
  // Largest first, so that one big picture does not start last and hold up the frame.
  std::vector<std::size_t> order(jobs_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return static_cast<long>(jobs_[a].w) * jobs_[a].h > static_cast<long>(jobs_[b].w) * jobs_[b].h;
  });
  std::atomic<std::size_t> next{0};
  // Decoding and rasterising touch no renderer state: plain surfaces, safe on any thread.
  auto work = [this, &order, &next] {
    for (std::size_t i = next++; i < order.size(); i = next++) {
      RasterJob& job = jobs_[order[i]];
      if (SDL_RWops* rw = SDL_RWFromFile(job.file.string().c_str(), "rb")) {
        job.surface = ExactSize(IMG_LoadSizedSVG_RW(rw, job.w, job.h), job.w, job.h);
        SDL_RWclose(rw);
      }
      if (!job.surface) job.error = SDL_GetError();  // SDL keeps errors per thread
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t n = 1; n < kRasterThreads && n < jobs_.size(); ++n) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had: this one does the rest
    }
  }
  work();
  for (std::thread& t : helpers) t.join();
  // Textures are made here, in the order the frame asked for them.
  for (RasterJob& job : jobs_) FinishJob(job);
  jobs_.clear();
}

void Painter::RasteriseSome() {
  // In the order the frame asked for them, each whole while the budget holds it; a bigger
  // one band by band, as many rows as the budget leaves. A picture that cannot be cut is
  // made whole in a paint of its own. The same lists spend the budget the same way, so a
  // scripted run shows the same frames on every renderer.
  std::size_t left = rasterBudget_;
  std::size_t finished = 0;  // jobs at the front that are done
  while (finished < jobs_.size() && left > 0) {
    RasterJob& job = jobs_[finished];
    const std::size_t area = static_cast<std::size_t>(job.w) * static_cast<std::size_t>(job.h);
    if (job.rows == 0 && (area <= left || job.uncut)) {
      if (job.uncut && left < rasterBudget_) break;
      if (SDL_RWops* rw = SDL_RWFromFile(job.file.string().c_str(), "rb")) {
        job.surface = ExactSize(IMG_LoadSizedSVG_RW(rw, job.w, job.h), job.w, job.h);
        SDL_RWclose(rw);
      }
      if (!job.surface) job.error = SDL_GetError();
      left -= std::min(left, area);
      ++finished;
      continue;
    }
    if (job.rows == 0 && !job.surface) {
      // Read and parsed once; a picture that cannot be cut is made whole.
      std::string svg;
      std::string error;
      auto bands = std::make_shared<SvgBands>();
      if (SvgBands::Available() && ReadWholeFile(job.file, kMaxSvgBytes, svg, error) &&
          bands->Parse(std::move(svg), job.w, job.h)) {
        job.surface = SDL_CreateRGBSurfaceWithFormat(0, job.w, job.h, 32, SDL_PIXELFORMAT_RGBA32);
        job.bands = std::move(bands);
      }
      if (!job.surface) {
        job.bands.reset();
        job.uncut = true;
        continue;
      }
    }
    const int rows =
        std::min(job.h - job.rows, static_cast<int>(std::max<std::size_t>(1, left / static_cast<std::size_t>(job.w))));
    job.bands->Rasterise(job.surface, job.rows, rows);
    job.rows += rows;
    left -= std::min(left, static_cast<std::size_t>(rows) * static_cast<std::size_t>(job.w));
    if (job.rows == job.h) {
      job.bands.reset();
      ++finished;
    }
  }
  // Finished pictures get their textures, in the order asked for; the rest wait.
  for (std::size_t i = 0; i < finished; ++i) FinishJob(jobs_[i]);
  jobs_.erase(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(finished));
}

void Painter::FinishJob(RasterJob& job) {
  auto it = sprites_.find(job.key);
  if (it == sprites_.end()) {
    if (job.surface) SDL_FreeSurface(job.surface);
    job.surface = nullptr;
    return;
  }
  SetTexture(it->second, job.surface);
  job.surface = nullptr;
  if (!it->second.texture && !reported_[job.id]) {
    // Logged once; the failure is cached too, so a broken file costs nothing per frame.
    reported_[job.id] = true;
    Log(LogLevel::Error, "cannot draw picture " + job.file.string() + ": " +
                             (job.error.empty() ? std::string(SDL_GetError()) : job.error));
  }
}

Painter::Cached* Painter::MakeSprite(std::uint64_t key, const SpriteData& sprite, int w, int h) {
  SDL_Surface* surface = nullptr;
  switch (sprite.builtin) {
    case SpriteData::Builtin::SoftDot: surface = MakeSoftDot(w, h); break;
    case SpriteData::Builtin::WhiteSquare: surface = MakeWhite(w, h); break;
    case SpriteData::Builtin::None:
      ++rasterisations_;
      if (batching_) {
        // Made with the frame's other missing pictures, once the frame is resolved.
        jobs_.push_back({key, sprite.id, sprite.file, w, h, nullptr, {}, 0, nullptr, false});
        sizes_[sprite.id].emplace_back(w, h);
        return Store({key, {}}, nullptr);
      }
      if (SDL_RWops* rw = SDL_RWFromFile(sprite.file.string().c_str(), "rb")) {
        surface = ExactSize(IMG_LoadSizedSVG_RW(rw, w, h), w, h);
        SDL_RWclose(rw);
      }
      break;
  }
  Cached* cached = Store({key, {}}, surface);
  if (!cached->texture && !reported_[sprite.id]) {
    // Logged once; the failure is cached too, so a broken file costs nothing per frame.
    reported_[sprite.id] = true;
    Log(LogLevel::Error, "cannot draw picture " + sprite.file.string() + ": " + SDL_GetError());
  }
  sizes_[sprite.id].emplace_back(w, h);
  return cached;
}

Painter::Cached* Painter::MakeText(const std::string& key, const std::string& text, int px, TextAlign align) {
  SDL_Surface* surface = nullptr;
  TTF_Font* font = Font(px);
  // A whole text in the fallback font where the main one lacks a letter: no empty boxes.
  if (font && !FontDrawsAll(font, text)) {
    if (TTF_Font* fallback = fallbackFonts_.At(px)) font = fallback;
  }
  if (font) {
    // Rendered in white so that Draw can tint the same texture to whatever colour a command asks
    // for.
    const SDL_Color white{255, 255, 255, 255};
    if (text.find('\n') != std::string::npos) {
      TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                    : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER);
      // A wrap width of 0 breaks lines only at the newlines in the text.
      surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
    } else {
      surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
  }
  // Stored even when rendering failed, so the same text is not attempted again while the entry
  // lasts.
  return Store({0, key}, surface);
}

// Chooses which raster to draw a w by h picture from, returning its key and putting its size in
// `rw` and `rh`. It makes nothing itself, so the key may not be cached yet. An exact raster is
// used when the size is settled or one exists already.
std::uint64_t Painter::SpriteRaster(const SpriteData& sprite, int w, int h, bool settled, int& rw, int& rh) {
  rw = w;
  rh = h;
  const std::uint64_t key = RasterKey(sprite.id, w, h);
  if (settled || FindSprite(key)) return key;
  // Still changing size: the nearest larger raster made already, else one a step larger.
  int bestW = 0;
  int bestH = 0;
  if (auto it = sizes_.find(sprite.id); it != sizes_.end()) {
    for (const auto& [sw, sh] : it->second) {
      // Skips rasters smaller than asked, which would blur, and those too large: for a width of
      // 100, widths from 100 to 161 pass.
      if (sw < w || sh < h || static_cast<float>(sw) > static_cast<float>(w) * kMaxStretch + 1.0f ||
          static_cast<float>(sh) > static_cast<float>(h) * kMaxStretch + 1.0f) {
        continue;
      }
      // Of those that fit, the one with the smallest area wins.
      if (bestW == 0 || sw * sh < bestW * bestH) {
        bestW = sw;
        bestH = sh;
      }
    }
  }
  if (bestW == 0) {
    // Stepping up leaves room for later sizes to reuse the raster: 100 makes one of 128, which
    // also serves a picture growing to 128.
    bestW = std::min(kMaxRaster, SteppedSize(w));
    bestH = std::min(kMaxRaster, SteppedSize(h));
  }
  rw = bestW;
  rh = bestH;
  return RasterKey(sprite.id, bestW, bestH);
}

void Painter::ResolveSprite(const DrawCommand& c, Item& item) {
  const int x0 = static_cast<int>(std::lround(c.x));
  const int y0 = static_cast<int>(std::lround(c.y));
  const int w = std::min(kMaxRaster, PixelSpan(c.x, c.w));
  const int h = std::min(kMaxRaster, PixelSpan(c.y, c.h));
  if (w <= 0 || h <= 0) return;
  const SpriteData& sprite = *c.sprite;
  const std::uint64_t size = RasterKey(sprite.id, w, h);
  const int streak = LastStreak(size) + 1;
  nextSizes_.emplace_back(size, streak);
  nextPictures_.push_back(sprite.id);
  // A size held for a few frames is rasterised; a picture new to the screen is drawn at its
  // size at once.
  const bool settled =
      streak >= kSettleFrames || !std::binary_search(lastPictures_.begin(), lastPictures_.end(), sprite.id);
  const bool upright = Upright(c.angle) && !c.flipX && !c.flipY;
  item.picture = &sprite;
  item.dst = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w), static_cast<float>(h)};
  item.centre = {c.x + c.pivotX - static_cast<float>(x0), c.y + c.pivotY - static_cast<float>(y0)};
  if (upright && sprite.builtin == SpriteData::Builtin::WhiteSquare) {
    // Blending a filled rectangle in the tint gives the very pixels a white texture would,
    // without a texture as big as the square (a shade across the screen is megabytes).
    item.sprite = size;
    item.fill = true;
    item.rw = w;
    item.rh = h;
    item.exact = true;
    item.bounds = {x0, y0, w, h};
    return;
  }
  item.sprite = SpriteRaster(sprite, w, h, settled, item.rw, item.rh);
  if (!FindSprite(item.sprite)) MakeSprite(item.sprite, sprite, item.rw, item.rh);
  item.exact = upright && item.rw == w && item.rh == h;
  item.bounds = upright ? Grow({x0, y0, w, h}, item.exact ? 0 : 1) : RotatedBounds(item.dst, item.centre, c.angle);
  if (!upright) ResolveTurned(item);
}

void Painter::ResolveText(const DrawCommand& c, Item& item) {
  // Written as a negated comparison so that a NaN size is refused too.
  if (c.text.empty() || !(c.fontPx > 0.5f)) return;
  const int px = FontRasterSize(c.fontPx);
  keyScratch_.clear();
  keyScratch_ += 't';
  AppendNumber(keyScratch_, px);
  keyScratch_ += static_cast<char>('0' + static_cast<int>(c.align));
  keyScratch_ += c.text;
  item.key = keyScratch_;
  item.rw = px;
  const Cached* t = FindText(item.key);
  if (!t) t = MakeText(item.key, c.text, px, c.align);
  if (!t->texture) {
    // A text without a texture gives up its key, so the item is left with nothing to draw.
    item.key.clear();
    return;
  }
  // Scales the raster to the size asked for: a 50 pixel text from a 52 pixel raster is drawn at
  // about 0.96.
  const float k = c.fontPx / static_cast<float>(px);
  const float w = static_cast<float>(t->w) * k * c.stretchX;
  const float h = static_cast<float>(t->h) * k;
  // c.x is the left edge, right edge or middle depending on the alignment, while c.y is the
  // vertical middle.
  const float x = c.align == TextAlign::Left ? c.x : c.align == TextAlign::Right ? c.x - w : c.x - w * 0.5f;
  const float y = c.y - h * 0.5f;
  item.dst = {x, y, w, h};
  // Rotation is about the command's own point, whichever side of the text that is.
  item.centre = {c.x - x, c.y - y};
  item.exact = false;
  item.bounds = Upright(c.angle) ? FloatBounds(item.dst) : RotatedBounds(item.dst, item.centre, c.angle);
}

void Painter::Resolve(const DrawCommand& c, Item& item) {
  item.sprite = 0;
  item.fill = false;
  item.key.clear();
  item.picture = nullptr;
  item.bounds = {};
  item.exact = false;
  item.turned = false;
  item.angle = c.angle;
  item.flipX = c.flipX;
  item.flipY = c.flipY;
  item.r = c.r;
  item.g = c.g;
  item.b = c.b;
  item.a = c.a;
  item.align = c.align;
  item.text.clear();
  if (c.a == 0) return;
  if (c.type == DrawCommand::Type::Sprite) {
    if (c.sprite) ResolveSprite(c, item);
  } else {
    ResolveText(c, item);
    if (!item.key.empty()) item.text = c.text;
  }
}

bool Painter::Same(const Item& a, const Item& b) {
  return a.sprite == b.sprite && a.fill == b.fill && a.dst.x == b.dst.x && a.dst.y == b.dst.y && a.dst.w == b.dst.w &&
         a.dst.h == b.dst.h && a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.angle == b.angle &&
         a.flipX == b.flipX && a.flipY == b.flipY && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a &&
         a.key == b.key;
}

void Painter::Draw(const Item& item) {
  if (!item.Draws()) return;
  if (item.fill) {
    SDL_SetRenderDrawBlendMode(renderer_, item.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, item.r, item.g, item.b, item.a);
    SDL_RenderFillRectF(renderer_, &item.dst);
    return;
  }
  const Cached* t = item.sprite && !item.turned ? FindSprite(item.sprite) : FindText(item.key);
  if (!t) {
    // Dropped since (the caches were cleared): made again at the size chosen.
    if (item.turned) {
      t = MakeTurned(item);
    } else if (item.picture) {
      t = MakeSprite(item.sprite, *item.picture, item.rw, item.rh);
    } else {
      t = MakeText(item.key, item.text, item.rw, item.align);
    }
  }
  if (!t || !t->texture) return;
  SDL_SetTextureColorMod(t->texture, item.r, item.g, item.b);
  SDL_SetTextureAlphaMod(t->texture, item.a);
  // An opaque picture at full opacity covers what is under it: copied without blending,
  // which gives the same pixels for less work.
  SDL_SetTextureBlendMode(t->texture, t->opaque && item.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (item.turned || (Upright(item.angle) && !item.flipX && !item.flipY)) {
    // Not through the rotating path: in software it would copy the whole picture to a
    // scratch surface first, however little of it the clip lets through.
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &item.dst);
    return;
  }
  const int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, t->texture, nullptr, &item.dst, item.angle, &item.centre,
                    static_cast<SDL_RendererFlip>(flip));
}

void Painter::Fill(const SDL_Rect* rect) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(lastClear_.r), ToByte(lastClear_.g), ToByte(lastClear_.b), 255);
  if (rect) {
    // A part is filled rather than cleared, because SDL_RenderClear ignores the clip rectangle and
    // would wipe the whole target.
    SDL_RenderFillRect(renderer_, rect);
  } else {
    SDL_RenderClear(renderer_);
  }
}

// Returns the screen rectangles to repaint to get from last_ to next_, clipped to the screen;
// empty when nothing visible changed. Paint must have set lastScreen_ and loose_ for the new frame
// first.
std::vector<SDL_Rect> Painter::Damage() {
  std::vector<SDL_Rect> rects;
  auto add = [&](const Item& item) {
    if (item.Draws() && item.bounds.w > 0 && item.bounds.h > 0) rects.push_back(item.bounds);
  };
  // Walk both frames in order; a command that is only in one of them (or differs) damages
  // its bounds. A short look-ahead keeps one insertion or removal from shifting the rest.
  constexpr std::size_t kLookAhead = 16;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < lastCount_ && j < nextCount_) {
    if (Same(last_[i], next_[j])) {
      ++i;
      ++j;
      continue;
    }
    std::size_t removed = 0;
    std::size_t inserted = 0;
    // Looks for the nearest point where the frames agree again. From A B C to A C, B differs from
    // C, but one further on in the old frame C matches, so only B is damaged.
    for (std::size_t d = 1; d <= kLookAhead && removed == 0 && inserted == 0; ++d) {
      if (i + d < lastCount_ && Same(last_[i + d], next_[j])) removed = d;
      if (removed == 0 && j + d < nextCount_ && Same(last_[i], next_[j + d])) inserted = d;
    }
    if (removed) {
      for (std::size_t k = 0; k < removed; ++k) add(last_[i + k]);
      i += removed;
    } else if (inserted) {
      for (std::size_t k = 0; k < inserted; ++k) add(next_[j + k]);
      j += inserted;
    } else {
      // A changed command damages its old bounds, to uncover what was below, and its new ones.
      add(last_[i++]);
      add(next_[j++]);
    }
  }
  for (; i < lastCount_; ++i) add(last_[i]);
  for (; j < nextCount_; ++j) add(next_[j]);
  if (rects.empty()) return rects;

  const SDL_Rect screen{0, 0, lastScreen_.width, lastScreen_.height};
  // Merge pieces that touch, and grow each piece over every command whose pixels would
  // change if it were cut off (scaled, rotated, texts), until nothing changes.
  bool changed = true;
  while (changed) {
    changed = false;
    for (std::size_t a = 0; a < rects.size(); ++a) {
      for (std::size_t b = a + 1; b < rects.size();) {
        // Grown by one pixel so that pieces lying edge to edge merge as well.
        if (Intersect(Grow(rects[a], 1), rects[b])) {
          rects[a] = Union(rects[a], rects[b]);
          // `b` stays put, because the erase moves the next piece into its slot.
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
          changed = true;
        } else {
          ++b;
        }
      }
    }
    if (rects.size() > kMaxPieces) {
      SDL_Rect all = rects[0];
      for (const SDL_Rect& r : rects) all = Union(all, r);
      rects.assign(1, all);
    }
    for (SDL_Rect& r : rects) {
      SDL_Rect clipped{};
      if (!SDL_IntersectRect(&r, &screen, &clipped)) continue;
      for (const std::size_t k : loose_) {
        const Item& item = next_[k];
        // Skipping items already contained lets the loop end: rectangles only grow, and a pass
        // that changes nothing is the last.
        if (!Intersect(item.bounds, clipped) || Contains(r, item.bounds)) continue;
        r = Union(r, item.bounds);
        changed = true;
      }
    }
  }
  std::vector<SDL_Rect> out;
  for (const SDL_Rect& r : rects) {
    SDL_Rect clipped{};
    if (SDL_IntersectRect(&r, &screen, &clipped)) out.push_back(clipped);
  }
  return out;
}

int Painter::LastStreak(std::uint64_t size) const {
  // Streaks start at 1, so searching for the pair with 0 lands on the first entry of that size.
  // This needs lastSizes_ sorted, as Paint leaves it.
  const auto it = std::lower_bound(lastSizes_.begin(), lastSizes_.end(), std::make_pair(size, 0));
  return it != lastSizes_.end() && it->first == size ? it->second : 0;
}

PaintResult Painter::Paint(const DrawList& list, Mode mode) {
  nextSizes_.clear();
  nextPictures_.clear();
  loose_.clear();
  turned_.clear();
  if (!limitSet_) cacheLimit_ = CacheBytesFor(list.screen);
  if (!KeepsPixels() && mode == Mode::Changes) mode = Mode::WholeWhenChanged;
  nextCount_ = list.Size();
  if (next_.size() < nextCount_) next_.resize(nextCount_);
  batching_ = true;
  for (std::size_t i = 0; i < nextCount_; ++i) {
    Resolve(list[i], next_[i]);
    if (!next_[i].exact && next_[i].Draws()) loose_.push_back(i);
    if (next_[i].turned) turned_.push_back(i);
  }
  FrameResolved();
  batching_ = false;
  RasteriseWaiting();
  if (!jobs_.empty()) {
    // Pictures still to come: the last frame stays, and this one is painted once they are
    // in (whole if it was to be).
    wholeWaiting_ = wholeWaiting_ || mode == Mode::Whole;
    return {};
  }
  if (wholeWaiting_) mode = Mode::Whole;
  wholeWaiting_ = false;
  // Turned copies are made from rasters, so only once those are in.
  for (const std::size_t i : turned_) {
    if (!FindText(next_[i].key)) MakeTurned(next_[i]);
  }

  PaintResult result;
  const bool sameClear = ToByte(list.clearColor.r) == ToByte(lastClear_.r) &&
                         ToByte(list.clearColor.g) == ToByte(lastClear_.g) &&
                         ToByte(list.clearColor.b) == ToByte(lastClear_.b);
  const bool whole = mode == Mode::Whole || !haveLast_ || !sameClear || !(list.screen == lastScreen_);
  lastClear_ = list.clearColor;
  lastScreen_ = list.screen;
  if (!whole && mode == Mode::WholeWhenChanged) {
    // Whole or nothing: only whether anything drawn changed counts, not where.
    std::size_t i = 0;
    std::size_t j = 0;
    bool same = true;
    while (same) {
      while (i < lastCount_ && !last_[i].Draws()) ++i;
      while (j < nextCount_ && !next_[j].Draws()) ++j;
      if (i == lastCount_ || j == nextCount_) {
        same = i == lastCount_ && j == nextCount_;
        break;
      }
      same = Same(last_[i++], next_[j++]);
    }
    result.full = !same;
  } else if (!whole) {
    result.rects = Damage();
    double area = 0.0;
    for (const SDL_Rect& r : result.rects) area += static_cast<double>(r.w) * static_cast<double>(r.h);
    if (area > kWholeShare * static_cast<double>(list.screen.width) * static_cast<double>(list.screen.height)) {
      result.rects.clear();
      result.full = true;
    }
  } else {
    result.full = true;
  }

  if (result.full) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    Fill(nullptr);
    for (std::size_t i = 0; i < nextCount_; ++i) Draw(next_[i]);
  } else if (!result.rects.empty()) {
    SDL_Rect all = result.rects[0];
    for (const SDL_Rect& r : result.rects) all = Union(all, r);
    candidates_.clear();
    for (std::size_t i = 0; i < nextCount_; ++i) {
      if (next_[i].Draws() && Intersect(next_[i].bounds, all)) candidates_.push_back(i);
    }
    for (const SDL_Rect& r : result.rects) {
      SDL_RenderSetClipRect(renderer_, &r);
      Fill(&r);
      for (const std::size_t i : candidates_) {
        if (Intersect(next_[i].bounds, r)) Draw(next_[i]);
      }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
  }

  std::swap(last_, next_);
  lastCount_ = nextCount_;
  // Sorted, so the next frame looks sizes and pictures up by halving.
  std::sort(nextSizes_.begin(), nextSizes_.end());
  nextSizes_.erase(std::unique(nextSizes_.begin(), nextSizes_.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   nextSizes_.end());
  std::sort(nextPictures_.begin(), nextPictures_.end());
  nextPictures_.erase(std::unique(nextPictures_.begin(), nextPictures_.end()), nextPictures_.end());
  std::swap(lastSizes_, nextSizes_);
  std::swap(lastPictures_, nextPictures_);
  haveLast_ = true;
  Evict();
  return result;
}

// Draws the kept items over a cleared target without comparing anything. Textures evicted since
// then are made again by Draw.
void Painter::RepaintLast() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  Fill(nullptr);
  for (std::size_t i = 0; i < lastCount_; ++i) Draw(last_[i]);
}

bool Painter::Turned(const LruKey& key) { return !key.text.empty() && key.text[0] == kTurnedKey; }

bool Painter::UsedLast(const LruKey& key) const {
  for (std::size_t i = 0; i < lastCount_; ++i) {
    if (key.text.empty() ? last_[i].sprite == key.sprite : last_[i].key == key.text) return true;
  }
  return false;
}

void Painter::Evict() {
  // Turned copies stay within their share, the least recently used out first: a picture
  // turning through many angles must not push out the rasters (a copy is quicker to make
  // again than a raster).
  const std::size_t turnedLimit = cacheLimit_ / kTurnedShare;
  for (auto at = lru_.end(); turnedBytes_ > turnedLimit && at != lru_.begin();) {
    --at;
    if (!Turned(*at)) continue;
    if (UsedLast(*at)) break;
    if (auto it = texts_.find(at->text); it != texts_.end()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      cacheBytes_ -= it->second.bytes;
      turnedBytes_ -= it->second.bytes;
      texts_.erase(it);
    }
    at = lru_.erase(at);
  }
  // The least recently used go first; what this frame drew stays (it was touched last).
  while (cacheBytes_ > cacheLimit_ && !lru_.empty()) {
    const LruKey& key = lru_.back();
    if (UsedLast(key)) break;
    if (key.text.empty()) {
      if (auto it = sprites_.find(key.sprite); it != sprites_.end()) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        cacheBytes_ -= it->second.bytes;
        sprites_.erase(it);
      }
      DroppedRaster(key.sprite);
      // Forget the size among the picture's rasters.
      const auto id = static_cast<std::uint32_t>(key.sprite >> 32);
      const auto size =
          std::make_pair(static_cast<int>((key.sprite >> 16) & 0xffff), static_cast<int>(key.sprite & 0xffff));
      if (auto it = sizes_.find(id); it != sizes_.end()) {
        std::erase(it->second, size);
        if (it->second.empty()) sizes_.erase(it);
      }
    } else if (auto it = texts_.find(key.text); it != texts_.end()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      cacheBytes_ -= it->second.bytes;
      if (Turned(key)) turnedBytes_ -= it->second.bytes;
      texts_.erase(it);
    }
    lru_.pop_back();
  }
}

// Reads back what the renderer holds and writes it as a PNG. The frame must have been drawn
// already, which SaveScreenshot sees to.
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
      // Sets full alpha in each pixel, leaving the colour alone.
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

SoftwarePainter::SoftwarePainter(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : Painter(renderer, std::move(fontFile)) {}

float SoftwarePainter::TurnStep(int w, int h, SDL_Point centre, float degrees, int& index) {
  // Steps one pixel long at the farthest corner: rounded to the nearest step, no pixel of
  // the picture is more than half a pixel from where the exact angle puts it.
  const float dx = static_cast<float>(std::max(std::abs(centre.x), std::abs(w - centre.x)));
  const float dy = static_cast<float>(std::max(std::abs(centre.y), std::abs(h - centre.y)));
  const float reach = std::max(1.0f, std::hypot(dx, dy));
  int steps = static_cast<int>(std::ceil(2.0f * 3.14159265358979f * reach));
  steps = (steps + 3) / 4 * 4;  // quarter turns fall on a step
  const double turns = static_cast<double>(degrees) / 360.0;
  const long long k = std::llround(turns * steps);
  index = static_cast<int>(((k % steps) + steps) % steps);
  return static_cast<float>(index) * 360.0f / static_cast<float>(steps);
}

void SoftwarePainter::ResolveTurned(Item& item) {
  const int w = static_cast<int>(item.dst.w);
  const int h = static_cast<int>(item.dst.h);
  const SDL_Point centre{static_cast<int>(std::lround(item.centre.x)), static_cast<int>(std::lround(item.centre.y))};
  int index = 0;
  const float angle = TurnStep(w, h, centre, item.angle, index);
  item.key.clear();
  item.key += kTurnedKey;
  AppendNumber(item.key, static_cast<std::int64_t>(item.sprite));
  item.key += ':';
  AppendNumber(item.key, w);
  item.key += 'x';
  AppendNumber(item.key, h);
  item.key += '@';
  AppendNumber(item.key, centre.x);
  item.key += ',';
  AppendNumber(item.key, centre.y);
  item.key += '/';
  AppendNumber(item.key, index);
  item.key += item.flipX ? 'h' : '-';
  item.key += item.flipY ? 'v' : '-';
  // A copy pays where the picture holds its angle for a frame or more (a repaint around a
  // still crossbow, the aim held); a picture turning every frame, as under a moving finger,
  // is turned where it is drawn, as making a copy would cost more than that one turning.
  nextKeys_.push_back(item.key);
  if (!FindText(item.key) && !std::binary_search(lastKeys_.begin(), lastKeys_.end(), item.key)) {
    item.key.clear();
    return;
  }
  const SDL_FPoint at{static_cast<float>(centre.x), static_cast<float>(centre.y)};
  const SDL_Rect local = RotatedBounds({0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}, at, angle);
  item.turned = true;
  item.turnW = w;
  item.turnH = h;
  item.turnAt = {-local.x, -local.y};
  item.turnCentre = centre;
  item.turnAngle = angle;
  const int x0 = static_cast<int>(item.dst.x) + local.x;
  const int y0 = static_cast<int>(item.dst.y) + local.y;
  item.dst = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(local.w), static_cast<float>(local.h)};
  item.bounds = {x0, y0, local.w, local.h};
  item.exact = true;
}

SoftwarePainter::~SoftwarePainter() {
  for (auto& [key, surface] : sources_) {
    if (surface) SDL_FreeSurface(surface);
  }
}

void SoftwarePainter::FrameResolved() {
  std::sort(nextKeys_.begin(), nextKeys_.end());
  std::swap(lastKeys_, nextKeys_);
  nextKeys_.clear();
}

void SoftwarePainter::DroppedRaster(std::uint64_t key) {
  if (auto it = sources_.find(key); it == sources_.end()) {
    return;
  } else {
    if (it->second) SDL_FreeSurface(it->second);
    sources_.erase(it);
  }
}

SDL_Surface* SoftwarePainter::TurnSource(std::uint64_t key, const Cached& raster) {
  if (auto it = sources_.find(key); it != sources_.end()) return it->second;
  // The raster's pixels, read back once through a target texture (a texture's own pixels
  // are SDL's), and kept while the raster is.
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, raster.w, raster.h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* copy =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, raster.w, raster.h);
  bool ok = pixels && copy;
  if (ok) {
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, copy);
    SDL_SetTextureColorMod(raster.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(raster.texture, 255);
    SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, raster.texture, nullptr, nullptr);
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
    SDL_SetRenderTarget(renderer_, target);
  }
  if (copy) SDL_DestroyTexture(copy);
  if (!ok && pixels) {
    SDL_FreeSurface(pixels);
    pixels = nullptr;
  }
  sources_[key] = pixels;  // a failure too: it is not tried again every frame
  return pixels;
}

namespace {

// Turns `src` (drawn w x h, flipped first as asked) by `degrees` about `centre` into `out`,
// where the upright w x h rectangle lies at `at`: each pixel sampled bilinearly from the
// source, straight alpha, transparent outside it.
void TurnInto(const SDL_Surface* src, SDL_Surface* out, SDL_Point at, int w, int h, SDL_Point centre, float degrees,
              bool flipX, bool flipY) {
  const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(rad));
  const float s = static_cast<float>(std::sin(rad));
  const float kx = static_cast<float>(src->w) / static_cast<float>(w);
  const float ky = static_cast<float>(src->h) / static_cast<float>(h);
  const float cx = static_cast<float>(centre.x);
  const float cy = static_cast<float>(centre.y);
  const int sw = src->w;
  const int sh = src->h;
  auto texel = [src, sw, sh](int x, int y) -> std::uint32_t {
    if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) + y * src->pitch)[x];
  };
  for (int y = 0; y < out->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) + y * out->pitch);
    const float py = static_cast<float>(y) + 0.5f - static_cast<float>(at.y) - cy;
    for (int x = 0; x < out->w; ++x) {
      const float px = static_cast<float>(x) + 0.5f - static_cast<float>(at.x) - cx;
      // Back from the turned picture to the upright one, then to the raster.
      float ux = cx + px * c + py * s;
      float uy = cy - px * s + py * c;
      if (flipX) ux = static_cast<float>(w) - ux;
      if (flipY) uy = static_cast<float>(h) - uy;
      const float sx = ux * kx - 0.5f;
      const float sy = uy * ky - 0.5f;
      if (!(sx > -1.0f && sy > -1.0f && sx < static_cast<float>(sw) && sy < static_cast<float>(sh))) {
        row[x] = 0;
        continue;
      }
      const int x0 = static_cast<int>(std::floor(sx));
      const int y0 = static_cast<int>(std::floor(sy));
      const float fx = sx - static_cast<float>(x0);
      const float fy = sy - static_cast<float>(y0);
      const std::uint32_t t[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
      const float wt[4] = {(1.0f - fx) * (1.0f - fy), fx * (1.0f - fy), (1.0f - fx) * fy, fx * fy};
      std::uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        float v = 0.5f;
        for (int k = 0; k < 4; ++k) v += wt[k] * static_cast<float>((t[k] >> shift) & 0xffu);
        pixel |= static_cast<std::uint32_t>(std::min(255.0f, v)) << shift;
      }
      row[x] = pixel;
    }
  }
}

}  // namespace

Painter::Cached* SoftwarePainter::MakeTurned(const Item& item) {
  Cached* raster = FindSprite(item.sprite);
  if (!raster && item.picture) raster = MakeSprite(item.sprite, *item.picture, item.rw, item.rh);
  const int w = static_cast<int>(item.dst.w);
  const int h = static_cast<int>(item.dst.h);
  SDL_Texture* turned = nullptr;
  SDL_Surface* source = raster && raster->texture ? TurnSource(item.sprite, *raster) : nullptr;
  if (source) {
    // Turned once into pixels of its own; tint and opacity are applied when it is drawn.
    if (SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      TurnInto(source, out, item.turnAt, item.turnW, item.turnH, item.turnCentre, item.turnAngle, item.flipX,
               item.flipY);
      turned = SDL_CreateTextureFromSurface(renderer_, out);
      SDL_FreeSurface(out);
    }
  }
  if (turned) {
    SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(turned, SDL_ScaleModeLinear);
    ++turnings_;
  }
  return StoreTexture({0, item.key}, turned, w, h);
}

GpuPainter::GpuPainter(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : Painter(renderer, std::move(fontFile)) {}

bool PaintingRenderer::CatchUpPictures() {
  if (!painter_ || !painter_->RastersWaiting()) return false;
  Submit(LastFrame());
  return true;
}

const PaintResult& PaintingRenderer::PaintFrame(const DrawList& list, Painter::Mode mode) {
  lastPaint_ = painter_->Paint(list, mode);
  // Frames that changed nothing are not counted as painted.
  if (!lastPaint_.Nothing()) ++paintedFrames_;
  return lastPaint_;
}

bool PaintingRenderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
  if (!painter_) {
    error = "nothing is drawn yet";
    return false;
  }
  // Headless frames are painted only when looked at, and a window's back buffer is undefined
  // after a present: bring the painter up to date, then paint the last frame again, whole.
  PaintFrame(LastFrame(), Painter::Mode::Changes);
  // The picture shows the frame whole, however long its pictures take.
  while (painter_->RastersWaiting()) PaintFrame(LastFrame(), Painter::Mode::Changes);
  painter_->RepaintLast();
  return painter_->SavePng(file, error);
}

}  // namespace engine::backend
