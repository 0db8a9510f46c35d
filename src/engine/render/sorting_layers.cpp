/*
 * Keeps the ordered layer names in the current engine's drawing state and turns a name into its
 * position. Define replaces the names and bumps a version, by which a position looked up earlier
 * can be recognised as stale.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

#include "engine/render/internal/render_state.h"

namespace engine {
namespace {

// The current engine's layers; before any engine exists, the default ones.
const RenderState& Layers() {
  static const RenderState none;
  return Engine::Exists() ? CurrentRenderState() : none;
}

}  // namespace

const std::vector<std::string>& SortingLayers::DefaultNames() {
  static const std::vector<std::string> names = {"Background", "Default", "Bubbles", "Effects", "Foreground", "UI"};
  return names;
}

void SortingLayers::Define(std::vector<std::string> names) {
  // IndexOf falls back to this entry, so the list must contain it.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  RenderState& state = CurrentRenderState();
  state.layerNames = std::move(names);
  ++state.layerVersion;
}

const std::vector<std::string>& SortingLayers::Names() { return Layers().layerNames; }

int SortingLayers::IndexOf(std::string_view name) {
  const auto& names = Layers().layerNames;
  int fallback = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
    // With the default names, an unknown name gives 1.
    if (names[i] == "Default") fallback = static_cast<int>(i);
  }
  return fallback;
}

unsigned SortingLayers::Version() { return Layers().layerVersion; }

}  // namespace engine
