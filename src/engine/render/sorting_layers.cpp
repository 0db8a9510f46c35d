#include "engine/render/sorting_layers.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
  std::vector<std::string> names = SortingLayers::DefaultNames();
  unsigned version = 1;
};

State& Layers() {
  static State state;
  return state;
}

}  // namespace

const std::vector<std::string>& SortingLayers::DefaultNames() {
  static const std::vector<std::string> names = {"Background", "Default", "Bubbles",
                                                 "Effects",    "Foreground", "UI"};
  return names;
}

void SortingLayers::Define(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  Layers().names = std::move(names);
  ++Layers().version;
}

const std::vector<std::string>& SortingLayers::Names() { return Layers().names; }

int SortingLayers::IndexOf(std::string_view name) {
  const auto& names = Layers().names;
  int fallback = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
    if (names[i] == "Default") fallback = static_cast<int>(i);
  }
  return fallback;
}

unsigned SortingLayers::Version() { return Layers().version; }

}  // namespace engine
