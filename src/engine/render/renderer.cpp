/*
 * Turns the scenes and overlays into one command list per frame, hands it to the backend, and
 * works out whether the window may rest afterwards. Draw compares the list with the commands kept
 * from the frame before, which gives the settled flag; SecondsToNextWork separately asks particle
 * systems and animators when they next change.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"

namespace engine {

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
  std::string error;
  if (SaveScreenshot(file, error)) return true;
  Log(LogLevel::Error, "cannot write screenshot " + file.string() + ": " + error);
  return false;
}

void Renderer::Draw() {
  const PixelSize screen = ScreenSize();
  builder_.Build(screen, list_);
  for (Overlay* overlay : overlays_) overlay->AppendOverlay(list_, screen);
  // Runs after the overlays so that their changes count too, and before the increment below, so
  // the first frame is never settled.
  settled_ = Settle(list_);
  Submit(list_);
  ++framesDrawn_;
}

bool Renderer::Settle(const DrawList& list) {
  bool same = framesDrawn_ > 0 && list.screen.width == lastScreen_.width && list.screen.height == lastScreen_.height &&
              list.clearColor == lastClear_;
  lastScreen_ = list.screen;
  lastClear_ = list.clearColor;
  const auto& ranges = builder_.ScheduledRanges();
  std::size_t kept = 0;
  std::size_t range = 0;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    if (range < ranges.size() && i >= ranges[range].first) {
      // Skips a scheduled range: for [3, 6), i becomes 5 and the loop's increment goes on at 6.
      i = ranges[range++].second - 1;
      continue;
    }
    const DrawCommand& command = list[i];
    if (kept < unscheduled_.size()) {
      if (same && !SameCommand(unscheduled_[kept], command)) same = false;
      // After the first difference every later command is copied; until then the stored ones are
      // already equal.
      if (!same) unscheduled_[kept] = command;
    } else {
      same = false;
      unscheduled_.push_back(command);
    }
    ++kept;
  }
  // Catches a list that only lost commands at its end.
  if (kept != unscheduled_.size()) same = false;
  unscheduled_.resize(kept);
  return same;
}

double Renderer::SecondsToNextWork() const {
  // Asked after every frame: the particle systems' own list, not a cast of every drawable.
  double scaled = kNoWork;
  for (const ParticleSystem* particles : ParticleSystem::All()) {
    if (!particles->IsAlive() || !particles->IsActiveAndEnabled()) continue;
    scaled = std::min(scaled, particles->SecondsToNextStep());
    if (scaled <= 0.0) return 0.0;
  }
  for (const Animator* a : Animator::All()) {
    if (a->IsActiveAndEnabled()) scaled = std::min(scaled, a->SecondsToChange());
  }
  if (scaled == kNoWork || !Engine::Exists()) return scaled;
  const float scale = Engine::Current().time.Scale();
  // Scaled to real seconds: 0.5 at scale 2 is 0.25; at scale 0 nothing comes due.
  return scale > 0.0f ? scaled / static_cast<double>(scale) : kNoWork;
}

void Renderer::AddOverlay(Overlay* overlay) {
  if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) {
    overlays_.push_back(overlay);
  }
}

void Renderer::RemoveOverlay(Overlay* overlay) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

}  // namespace engine
