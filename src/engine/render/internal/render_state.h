// What the drawing keeps per engine: its registries of drawables, cameras, canvases and
// animators, the sorting layers and the sprite files already read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/sorting_layers.h"

namespace engine {

class Animator;
class Camera;
class Canvas;
class Drawable;
struct SpriteData;

struct RenderState : EnginePart {
  std::vector<Drawable*> drawables;
  std::uint64_t drawableSequence = 0;  // creation order, which sorting keeps among equals
  std::vector<Camera*> cameras;
  std::uint64_t cameraSequence = 0;
  std::vector<Canvas*> canvases;
  std::uint64_t canvasSequence = 0;
  std::vector<Animator*> animators;
  std::vector<std::string> layerNames = SortingLayers::DefaultNames();
  unsigned layerVersion = 1;
  // One SpriteData per file, so that every handle to a file shares its textures.
  std::map<std::filesystem::path, std::shared_ptr<const SpriteData>> spriteFiles;
  // Each path as asked for to its file's canonical one: resolving it again on every scene's
  // load costs a look at each folder on the way (slow in a browser's file system).
  std::map<std::filesystem::path, std::filesystem::path> spritePaths;
};

/// The drawing state of the current engine.
inline RenderState& CurrentRenderState() { return Engine::Current().Part<RenderState>(); }

/// The drawing state of the engine `component` was made under; null once that engine is
/// gone, or for a component made while none existed.
inline RenderState* RenderStateOf(const Component& component) {
  Engine* engine = Engine::Find(HandleOf(&component).engine);
  return engine != nullptr ? &engine->Part<RenderState>() : nullptr;
}

}  // namespace engine
