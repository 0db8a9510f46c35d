// The engine's own test scene: a small scene of sprites, text, particles and a button that
// shows the platform at work (--scene EngineTest).
#pragma once

namespace engine {

class Scene;

/// Builds the test scene into an empty scene.
void BuildTestScene(Scene& scene);

}  // namespace engine
