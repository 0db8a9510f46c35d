#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/render/animator.h"
#include "engine/render/particle_system.h"

namespace engine {

void Renderer::Draw() {
  const PixelSize screen = ScreenSize();
  builder_.Build(screen, list_);
  for (Overlay* overlay : overlays_) overlay->AppendOverlay(list_, screen);
  Submit(list_);
  ++framesDrawn_;
}

double Renderer::SecondsToNextWork() const {
  // Asked after every frame: the particle systems' own list, not a cast of every drawable.
  for (const ParticleSystem* particles : ParticleSystem::All()) {
    if (particles->IsAlive() && particles->IsActiveAndEnabled()) return 0.0;
  }
  double scaled = kNoWork;
  for (const Animator* a : Animator::All()) {
    if (a->IsActiveAndEnabled()) scaled = std::min(scaled, a->SecondsToChange());
  }
  if (scaled == kNoWork || !Engine::Exists()) return scaled;
  const float scale = Engine::Current().time.Scale();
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
