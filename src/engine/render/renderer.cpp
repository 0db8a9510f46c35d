#include "engine/render/renderer.h"

#include <algorithm>

namespace engine {

void Renderer::Draw() {
  const PixelSize screen = ScreenSize();
  builder_.Build(screen, list_);
  for (Overlay* overlay : overlays_) overlay->AppendOverlay(list_, screen);
  Submit(list_);
  ++framesDrawn_;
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
