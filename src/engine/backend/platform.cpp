#include "engine/backend/platform.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio.h"
#include "engine/backend/internal/advert_overlay.h"
#include "engine/backend/internal/device_host.h"
#include "engine/backend/null/null_renderer.h"
#include "engine/backend/painter.h"
#include "engine/backend/sdl/internal/sdl_events.h"
#include "engine/backend/sdl/window_renderer.h"
#include "engine/backend/web_host.h"
#include "engine/input/input.h"
#include "engine/physics/world.h"
#include "engine/render/assets.h"
#include "engine/render/renderer.h"
#include "engine/services/adverts.h"
#include "engine/services/device.h"

namespace engine::backend {
namespace {

// Headless runs read this as the local time, so a scripted run is the same every time.
constexpr LocalDateTime kHeadlessTime{2025, 1, 1, 12, 0, 0, 0};
// An idle window still wakes this often: components' own Update hooks (a countdown, say)
// and streamed music are not in the engine's wake-up time.
constexpr double kMaxIdleSeconds = 0.1;

// The window's size as the player left it, kept in the settings store.
constexpr const char* kWindowWidthKey = "Window Width";
constexpr const char* kWindowHeightKey = "Window Height";

bool UsableWindowSize(PixelSize size) {
  return size.width >= 90 && size.height >= 120 && size.width <= 16384 && size.height <= 16384;
}

}  // namespace

std::filesystem::path DefaultSettingsFile() {
#ifdef __EMSCRIPTEN__
  // The page mounts IndexedDB here and reads it in before the game starts.
  return "/store/settings.json";
#else
  // SDL makes the folder if it is missing; without a home it gives none.
  char* prefDir = SDL_GetPrefPath("Hexpop", "hexpop");
  std::filesystem::path file = Settings::DefaultFile(prefDir ? prefDir : "");
  SDL_free(prefDir);
  return file;
#endif
}

std::unique_ptr<Platform> Platform::Create(const Options& options, std::string& error) {
  std::unique_ptr<Platform> p(new Platform());
  p->options_ = options;
  // Every run says where its art and font come from; empty options mean the defaults.
  SetAssetDir(options.assetDir);
  SetFontFile(options.fontFile);

  std::error_code ec;
  if (!std::filesystem::is_directory(AssetDir(), ec)) {
    error = "asset folder not found: " + AssetDir().string();
    return nullptr;
  }
  if (!std::filesystem::is_regular_file(FontFile(), ec)) {
    error = "font not found: " + FontFile().string();
    return nullptr;
  }
  // The window's class (X11's WM_CLASS, Wayland's app id) is the desktop entry's id, which the
  // entry's StartupWMClass names, whatever the program's file is called; SDL would take the
  // file's name. A class the player set in the environment still wins.
  setenv("SDL_VIDEO_X11_WMCLASS", HEXPOP_APP_ID, 0);
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  p->sdlReady_ = true;

  p->engine_ = std::make_unique<Engine>();
  Engine& e = *p->engine_;
  if (!options.settingsFile.empty()) {
    e.settings = std::make_unique<Settings>(options.settingsFile);
  } else if (!options.headless) {
    e.settings = std::make_unique<Settings>(DefaultSettingsFile());
  }
  // Headless without a settings file keeps its store in memory: tests and scripted runs
  // must not touch the player's progress.
  if (!e.settings->Error().empty()) {
    error = e.settings->Error();
    return nullptr;
  }
  web::WriteStoreThrough(*e.settings);

  if (options.headless) {
    p->renderer_ = NullRenderer::Create(options.screen, FontFile(), error);
    if (options.headlessPads) p->events_ = std::make_unique<SdlEvents>(nullptr);
  } else {
    PixelSize screen = options.screen;
    const PixelSize remembered{e.settings->GetInt(kWindowWidthKey), e.settings->GetInt(kWindowHeightKey)};
    if (!options.screenGiven && UsableWindowSize(remembered)) screen = remembered;
    auto window = WindowRenderer::Create(screen, FontFile(), options.renderer, error);
    if (window) {
      if (options.fullscreen) window->SetFullscreen(true);
      p->events_ = std::make_unique<SdlEvents>(window.get());
      p->window_ = window.get();
    }
    p->renderer_ = std::move(window);
  }
  if (!p->renderer_) return nullptr;

  p->input_ = std::make_unique<Input>();
  p->input_->SetSource(p->events_.get());
  p->physics_ = std::make_unique<physics::World>();
  p->audio_ = std::make_unique<Audio>(options.headless);
  p->host_ = std::make_unique<SdlDeviceHost>(*p->renderer_, !options.headless);
  p->device_ = std::make_unique<Device>(p->host_.get());
  if (!options.language.empty()) p->device_->SetLanguageOverride(options.language);
  // A page cannot close itself.
  p->device_->SetCanQuit(!web::InBrowser());
  if (options.headless) p->device_->SetLocalTimeOverride(kHeadlessTime);
  // Adverts come from an advertising network; this platform links none, so only the
  // stand-in, when asked for, serves them.
  if (options.standInAdverts) {
    p->adverts_ = std::make_unique<LocalAdverts>(p->renderer_->ScreenSize().width);
    p->overlay_ = std::make_unique<AdvertOverlay>(*p->adverts_);
    p->renderer_->AddOverlay(p->overlay_.get());
    p->input_->SetModal(p->overlay_.get());
  }

  e.renderer = p->renderer_.get();
  e.input = p->input_.get();
  e.physics = p->physics_.get();
  e.audio = p->audio_.get();
  e.device = p->device_.get();
  e.adverts = p->adverts_.get();
  // Frame order: input first, drawing after everything that moves things.
  e.AddSubsystem(p->input_.get());
  e.AddSubsystem(p->physics_.get());
  e.AddSubsystem(p->audio_.get());
  e.AddSubsystem(p->renderer_.get());
  if (p->adverts_) e.AddSubsystem(p->adverts_.get());
  return p;
}

Platform::~Platform() {
  // The scenes go first, while every subsystem their components use is still there; the
  // font library goes last, after the renderer has closed its fonts. The subsystems leave
  // the engine before it is deleted, so that nothing it does on the way out reaches them.
  if (engine_) {
    RememberWindowSize();
    engine_->scenes.Shutdown();
    for (Subsystem* s : std::initializer_list<Subsystem*>{adverts_.get(), renderer_.get(), audio_.get(), physics_.get(),
                                                          input_.get()}) {
      engine_->RemoveSubsystem(s);
    }
  }
  engine_.reset();
  overlay_.reset();
  adverts_.reset();
  device_.reset();
  host_.reset();
  audio_.reset();
  input_.reset();
  events_.reset();
  renderer_.reset();
  physics_.reset();
  if (sdlReady_) {
    TTF_Quit();
    SDL_Quit();  // also lets go of the desktop bus connection SDL opened
  }
}

void Platform::RememberWindowSize() {
  if (!window_ || !engine_->settings) return;
  Settings& settings = *engine_->settings;
  const PixelSize size = window_->RememberedSize();
  if (!UsableWindowSize(size)) return;
  if (settings.GetInt(kWindowWidthKey) == size.width && settings.GetInt(kWindowHeightKey) == size.height) return;
  settings.SetInt(kWindowWidthKey, size.width);
  settings.SetInt(kWindowHeightKey, size.height);
  settings.Save();
}

double Platform::WindowFrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (lastCounter_ == 0) {
    lastCounter_ = now;
    return Time::kSimulatedFrame;
  }
  const double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  // A long stall (a dragged window, a debugger) is not played back as one huge frame.
  return std::clamp(seconds, 0.0, 0.1);
}

void Platform::RunFrame() {
  StepFrame();
  PaceFrame();
}

void Platform::StepFrame() {
  if (options_.headless || options_.simulatedClock) {
    engine_->RunFrame(Time::kSimulatedFrame);
    return;
  }
  frameStart_ = SDL_GetPerformanceCounter();
  engine_->RunFrame(static_cast<float>(WindowFrameSeconds()));
}

bool Platform::CatchUpPictures() {
  auto* painting = dynamic_cast<PaintingRenderer*>(renderer_.get());
  return painting && painting->CatchUpPictures();
}

void Platform::PaceFrame() {
  if (options_.headless) return;
  const double budget = 1.0 / std::max(1, device_->TargetFrameRate());
  const double used = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
  // Nothing new was drawn (or only what changes on a known schedule) and nothing is due
  // before the next frame would be: sleep until an event comes or the engine's next work is
  // due, instead of running frames that find nothing to do.
  auto* painting = dynamic_cast<PaintingRenderer*>(renderer_.get());
  const bool drewNothing = painting && (painting->LastPaint().Nothing() || painting->LastFrameSettled());
  const double wake = engine_->NextWakeTime() - engine_->time.UnscaledNow();
  if (drewNothing && wake > budget && !engine_->QuitRequested()) {
    const double sleep = std::min(wake, kMaxIdleSeconds) - used;
    // Whole milliseconds, rounded up: waking a hair early would find the work not yet due.
    if (sleep > 0.0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(sleep * 1000.0)));
    return;
  }
  // Hold the target frame rate even where presenting does not wait for the display.
  if (used < budget) SDL_Delay(static_cast<Uint32>((budget - used) * 1000.0));
}

std::int64_t Platform::Run(double maxSeconds) {
  std::int64_t frames = 0;
  const double startSimulated = engine_->time.UnscaledNow();
  const std::uint64_t startReal = SDL_GetPerformanceCounter();
  while (!engine_->QuitRequested()) {
    const double elapsed = options_.headless ? engine_->time.UnscaledNow() - startSimulated
                                             : static_cast<double>(SDL_GetPerformanceCounter() - startReal) /
                                                   static_cast<double>(SDL_GetPerformanceFrequency());
    if (maxSeconds >= 0.0 && elapsed + 1e-9 >= maxSeconds) break;
    RunFrame();
    ++frames;
  }
  return frames;
}

}  // namespace engine::backend
