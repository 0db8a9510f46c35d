// The scenes of the application shell: consent, splash, start-up, title and the map.
#pragma once

namespace engine {
class Scene;
class Scenes;
}  // namespace engine

namespace App {

/// "GDPR": the consent question, skipped for most languages and once answered.
void BuildGdprScene(engine::Scene& rScene);
/// "Splash": the splash picture while the frame rate is set.
void BuildSplashScene(engine::Scene& rScene);
/// "Startup": seeds the random source and makes the run's persistent objects.
void BuildStartupScene(engine::Scene& rScene);
/// "Title": the title picture for two seconds before play.
void BuildTitleScene(engine::Scene& rScene);
/// "Map": one section of ten levels, with the play and exit dialogs.
void BuildMapScene(engine::Scene& rScene);

/// Registers the five shell scenes and the level editor ("Editor") under their names ("Game" is
/// registered by the play scene).
void RegisterShellScenes(engine::Scenes& rScenes);

}  // namespace App
