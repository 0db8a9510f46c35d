// Drawing a draw list with an SDL renderer: picture and text textures, cached, and only the
// parts of the screen that changed since the last frame painted again.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/svg_bands.h"
#include "engine/backend/text_fonts.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine::backend {

/// What one Paint call changed on the target.
struct PaintResult {
  /// The whole target was painted.
  bool full = false;
  /// Otherwise the rectangles painted (none: the frame equals the last one).
  std::vector<SDL_Rect> rects;
  /// True when nothing was painted.
  bool Nothing() const { return !full && rects.empty(); }
};

/// Turns draw lists into pixels on one SDL renderer (a window's or an offscreen one). Made by
/// Painter::Make, which picks the implementation for the renderer: SoftwarePainter where SDL
/// draws with the CPU, GpuPainter where a GPU does.
///
/// Pictures are rasterised at the whole-pixel size they are drawn at, once per size; while a
/// picture is changing size (a scale animation) it is drawn from the nearest larger raster
/// already made, or from one a little larger than asked, until its size holds for a few
/// frames.
/// Texts are cached per text, size and alignment. Textures are kept in one cache bounded by
/// bytes; the least recently used go first.
///
/// Each frame is compared with the last one painted: commands equal to the last frame's
/// (in order) are left alone, and only the bounds of what changed are cleared and painted
/// again, with every command that touches them, so the pixels equal a full repaint. Commands
/// whose pixels depend on clipping (scaled, rotated, texts) are always painted whole.
class Painter {
 public:
  /// The painter for `renderer` (not owned): the GPU's where SDL draws with a GPU, else the
  /// software one.
  static std::unique_ptr<Painter> Make(SDL_Renderer* renderer, std::filesystem::path fontFile);
  /// Threads, this one included, that rasterise the pictures a frame is missing. A browser
  /// build has no threads: asking for one there only prints an error.
#ifdef __EMSCRIPTEN__
  static constexpr std::size_t kRasterThreads = 1;
#else
  static constexpr std::size_t kRasterThreads = 4;
#endif
  /// Bytes of textures kept by default.
  static constexpr std::size_t kDefaultCacheBytes = 24u << 20;

  virtual ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Opens the font once to check it; false with a reason when it cannot be used.
  bool CheckFont(std::string& error);
  /// How much of a frame is painted.
  enum class Mode {
    Changes,           ///< the target keeps its pixels: paint only what changed
    WholeWhenChanged,  ///< the target does not keep them: nothing, or everything
    Whole,             ///< everything
  };
  /// Paints the list (no present) and says what it painted. An unchanged frame paints nothing
  /// unless `mode` is Whole.
  PaintResult Paint(const DrawList& list, Mode mode = Mode::Changes);
  /// Paints the last frame again, whole, with the same rasters as before.
  void RepaintLast();
  /// Reads the renderer's pixels and writes them as PNG, whole or not at all (see
  /// WriteWholeFile); false with a one-line reason.
  bool SavePng(const std::filesystem::path& file, std::string& error);
  /// Drops every texture (after the renderer's output changed); the next Paint is whole.
  void ClearCaches();

  /// The raster size of a picture drawn from `px` to `px + size` (whole pixels).
  static int PixelSpan(float px, float size);
  /// A size a little above `px`, in half-octave steps: rasters for sizes still changing.
  static int SteppedSize(int px);
  /// The font size to rasterise text of `px` pixels at.
  static int FontRasterSize(float px);

  /// Textures held now.
  std::size_t TextureCount() const { return sprites_.size() + texts_.size(); }
  /// Bytes of the textures held now.
  std::size_t CacheBytes() const { return cacheBytes_; }
  /// Bounds the texture cache (by default it follows the screen's size: CacheBytesFor).
  void SetCacheLimit(std::size_t bytes) {
    cacheLimit_ = bytes;
    limitSet_ = true;
  }
  /// The default cache for a screen: five screens' worth of pixels, at least
  /// kDefaultCacheBytes, so that a big screen's backdrop and field do not push each other out.
  static std::size_t CacheBytesFor(PixelSize screen);
  /// True when this painter draws on a GPU.
  virtual bool OnGpu() const = 0;
  /// Pictures rasterised so far (each SVG decode and rasterisation counts once).
  std::int64_t Rasterisations() const { return rasterisations_; }
  /// Spreads the rasterising of a frame's new pictures over frames (the browser's, where one
  /// thread does all the work and a scene's first frame would hold the page for a second):
  /// a paint rasterises about `pixels` of them, a big picture in bands of rows, and until
  /// every picture of the frame is in, it paints nothing and the last frame stays on the
  /// screen. 0, the default: a paint rasterises all it needs.
  void SetRasterBudget(std::size_t pixels) { rasterBudget_ = pixels; }
  /// True while pictures of the frame painted last are still being rasterised (that frame
  /// was not painted): painting the same list again goes on with them.
  bool RastersWaiting() const { return !jobs_.empty(); }

 protected:
  /// Draws on `renderer` (not owned) with the given font file.
  Painter(SDL_Renderer* renderer, std::filesystem::path fontFile);

  // A texture's name in the cache: a picture raster (id and size packed) or a text.
  struct LruKey {
    std::uint64_t sprite = 0;
    std::string text;
  };
  struct Cached {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    std::size_t bytes = 0;
    bool opaque = false;  // every pixel has full alpha: drawn at full opacity it needs no blending
    std::list<LruKey>::iterator lru;
  };
  // One command of the frame with what the painter decided for it.
  struct Item {
    std::uint64_t sprite = 0;  // picture raster key (0: not a picture)
    std::string key;           // text texture key (empty: not a text)
    SDL_FRect dst{};           // destination (the texture stretched to it)
    SDL_FPoint centre{};
    SDL_Rect bounds{};    // every pixel it can touch
    bool exact = false;   // a 1:1 unrotated copy: clipping it leaves pixels as drawn whole
    bool turned = false;  // drawn from a turned copy of the picture's raster (key names it)
    bool fill = false;    // an upright white square: a filled rectangle in its tint, no texture
    float angle = 0.0f;
    bool flipX = false;
    bool flipY = false;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    // What it takes to make the texture again: the picture and raster size, or the text.
    const SpriteData* picture = nullptr;
    int rw = 0;
    int rh = 0;
    TextAlign align = TextAlign::Center;
    std::string text;
    // A turned copy: the size the raster is drawn at, where its upright rectangle lies in the
    // copy, the centre it turns about (whole pixels, from that rectangle's corner), and the
    // angle it was turned by.
    int turnW = 0;
    int turnH = 0;
    SDL_Point turnAt{};
    SDL_Point turnCentre{};
    float turnAngle = 0.0f;
    bool Draws() const { return sprite != 0 || !key.empty(); }
  };

  /// Called for a picture drawn turned or flipped, once its raster is chosen: the software
  /// painter turns the raster once and draws the turned copy 1:1 (see SoftwarePainter).
  virtual void ResolveTurned(Item& item) { (void)item; }
  /// Makes the texture of a turned copy (item.key), from the picture's raster.
  virtual Cached* MakeTurned(const Item& item) {
    (void)item;
    return nullptr;
  }
  /// Called once every command of a frame is resolved.
  virtual void FrameResolved() {}
  /// Called as a picture raster leaves the cache.
  virtual void DroppedRaster(std::uint64_t key) { (void)key; }
  /// False where the target loses its pixels after each present: a changed frame is then
  /// painted whole.
  virtual bool KeepsPixels() const = 0;

  Cached* FindSprite(std::uint64_t key);
  Cached* FindText(const std::string& key);
  Cached* MakeSprite(std::uint64_t key, const SpriteData& sprite, int w, int h);
  Cached* Store(LruKey key, SDL_Surface* surface);
  Cached* StoreTexture(LruKey key, SDL_Texture* texture, int w, int h);
  /// The first letter of a turned copy's key (a text's is 't').
  static constexpr char kTurnedKey = 'r';
  /// Turned copies may take up to this part of the cache (1/kTurnedShare).
  static constexpr std::size_t kTurnedShare = 4;

  SDL_Renderer* renderer_;

 private:
  static bool Same(const Item& a, const Item& b);
  static std::uint64_t RasterKey(std::uint32_t id, int w, int h);

  void Resolve(const DrawCommand& c, Item& item);
  void ResolveSprite(const DrawCommand& c, Item& item);
  void ResolveText(const DrawCommand& c, Item& item);
  std::uint64_t SpriteRaster(const SpriteData& sprite, int w, int h, bool settled, int& rw, int& rh);
  Cached* MakeText(const std::string& key, const std::string& text, int px, TextAlign align);
  void SetTexture(Cached& cached, SDL_Surface* surface);
  void RasteriseWaiting();
  void RasteriseSome();
  TTF_Font* Font(int px);
  void Draw(const Item& item);
  void Fill(const SDL_Rect* rect);
  std::vector<SDL_Rect> Damage();
  void Evict();
  int LastStreak(std::uint64_t size) const;
  static bool Turned(const LruKey& key);
  bool UsedLast(const LruKey& key) const;

  std::filesystem::path fontFile_;
  std::unordered_map<std::uint64_t, Cached> sprites_;
  std::unordered_map<std::string, Cached> texts_;
  std::list<LruKey> lru_;  // most recently used first
  // Raster sizes made per picture, for the nearest larger one.
  std::unordered_map<std::uint32_t, std::vector<std::pair<int, int>>> sizes_;
  std::size_t cacheBytes_ = 0;
  std::size_t turnedBytes_ = 0;  // of which turned copies
  std::size_t cacheLimit_ = kDefaultCacheBytes;
  bool limitSet_ = false;  // SetCacheLimit was called: the screen's size no longer sets it
  std::int64_t rasterisations_ = 0;
  std::map<int, TTF_Font*> fonts_;
  FontSizes fallbackFonts_;
  std::unordered_map<std::uint32_t, bool> reported_;  // pictures whose failure was logged
  bool fontReported_ = false;

  // The frame painted last and the one being painted.
  std::vector<Item> last_;
  std::vector<Item> next_;
  std::size_t lastCount_ = 0;
  std::size_t nextCount_ = 0;
  bool haveLast_ = false;
  Color lastClear_{};
  PixelSize lastScreen_{};
  // Picture sizes drawn in the last frame and in this one, with the frames running they
  // were drawn in (a size drawn a few frames running holds), and the pictures drawn; sorted
  // vectors, kept from frame to frame, so a steady frame allocates nothing.
  std::vector<std::pair<std::uint64_t, int>> lastSizes_;
  std::vector<std::pair<std::uint64_t, int>> nextSizes_;
  std::vector<std::uint32_t> lastPictures_;
  std::vector<std::uint32_t> nextPictures_;
  // Pictures a frame needs and has not rasterised yet: their cache entries wait, empty, while
  // the frame is resolved, and are then rasterised side by side (a level's first frame needs
  // dozens).
  // With a raster budget the jobs may outlive the frame, so they keep the picture's name.
  struct RasterJob {
    std::uint64_t key = 0;
    std::uint32_t id = 0;
    std::filesystem::path file;
    int w = 0;
    int h = 0;
    SDL_Surface* surface = nullptr;
    std::string error;
    int rows = 0;                     // rows rasterised so far, band by band
    std::shared_ptr<SvgBands> bands;  // the picture parsed once for its bands
    bool uncut = false;               // made whole: the picture cannot be cut into bands
  };
  void FinishJob(RasterJob& job);
  std::vector<RasterJob> jobs_;
  bool batching_ = false;
  std::size_t rasterBudget_ = 0;
  bool wholeWaiting_ = false;            // a paint asked to be whole while the rasters were not in
  std::vector<std::size_t> turned_;      // this frame's commands drawn from turned copies
  std::vector<std::size_t> loose_;       // this frame's commands whose pixels change when cut
  std::vector<std::size_t> candidates_;  // this frame's commands under the damaged area
  std::string keyScratch_;
};

/// Paints for SDL's software renderer, which keeps its target's pixels: only what changed is
/// painted again. A picture drawn turned or flipped at one angle step (fine enough that its
/// farthest pixel moves at most half a pixel within a step) for a second frame running is
/// turned once into a texture of its own, cached like the rasters and drawn 1:1: SDL's
/// software rotation would otherwise copy and turn the whole picture on every draw, and into
/// every piece of a repaint it touches.
class SoftwarePainter final : public Painter {
 public:
  SoftwarePainter(SDL_Renderer* renderer, std::filesystem::path fontFile);
  ~SoftwarePainter() override;
  bool OnGpu() const override { return false; }
  /// The angle a picture of w x h pixels turning about `centre` is drawn at for `degrees`,
  /// and the step's index (angles one turn apart share it).
  static float TurnStep(int w, int h, SDL_Point centre, float degrees, int& index);
  /// Turned copies made so far.
  std::int64_t Turnings() const { return turnings_; }

 protected:
  void ResolveTurned(Item& item) override;
  Cached* MakeTurned(const Item& item) override;
  bool KeepsPixels() const override { return true; }
  void DroppedRaster(std::uint64_t key) override;
  void FrameResolved() override;

 private:
  SDL_Surface* TurnSource(std::uint64_t key, const Cached& raster);
  std::int64_t turnings_ = 0;
  // The pixels of rasters drawn turned, by raster key, while the raster is cached.
  std::unordered_map<std::uint64_t, SDL_Surface*> sources_;
  // Turned copies this frame asked for and the last one did (sorted).
  std::vector<std::string> nextKeys_;
  std::vector<std::string> lastKeys_;
};

/// Paints for an accelerated renderer (GL, WebGL): the GPU turns, scales and blends, so every
/// command is one textured quad; a changed frame is painted whole (the back buffer holds
/// nothing after a present) and an unchanged one not at all.
class GpuPainter final : public Painter {
 public:
  GpuPainter(SDL_Renderer* renderer, std::filesystem::path fontFile);
  bool OnGpu() const override { return true; }

 protected:
  bool KeepsPixels() const override { return false; }
};

/// A renderer that paints with a Painter; the window and the offscreen backends share it.
class PaintingRenderer : public Renderer {
 public:
  /// Paints the last frame again and writes it as PNG.
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) override;
  using Renderer::SaveScreenshot;
  /// The painter (valid once the backend made it).
  Painter& GetPainter() { return *painter_; }
  /// What the last paint changed.
  const PaintResult& LastPaint() const { return lastPaint_; }
  /// Frames that put pixels on the target (unchanged frames do not count).
  std::int64_t PaintedFrames() const { return paintedFrames_; }
  /// While the painter is still rasterising the last frame's pictures (a raster budget),
  /// goes on with them, showing that frame once they are all in, and says true; false when
  /// there is nothing to catch up on.
  bool CatchUpPictures();

 protected:
  /// Paints through the painter and keeps the result.
  const PaintResult& PaintFrame(const DrawList& list, Painter::Mode mode);

  std::unique_ptr<Painter> painter_;
  PaintResult lastPaint_;
  std::int64_t paintedFrames_ = 0;
};

}  // namespace engine::backend
