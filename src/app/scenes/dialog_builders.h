// The dialogs of the play scene and the map, built onto a canvas that sits on its camera.
//
// Every dialog is made inactive, resting at world x = 10 (off screen, where it slides back to),
// on an object named after its class without the C; every button is named after its operation
// without On, Button, Click and Clicked. Each carries a CDialogBack that gives the back key to
// its close or cancel button while it is open.
#pragma once

#include <string>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace Game {
class CGrid;
class CMessageHelp;
class CMessagePaused;
class CMessagePlay;
class CMessageVolume;
}  // namespace Game
class CMessageExit;

namespace App {

/// The sorting layer every dialog draws on, over the other messages of its canvas.
inline constexpr const char* DIALOG_LAYER = "Messages";

/// Blips per volume slider: a step of 10 % each.
inline constexpr int VOLUME_BLIPS = 10;

/// "MessagePaused": Resume and Quit.
Game::CMessagePaused* BuildMessagePaused(engine::Scene& rScene, engine::SceneObject* rCanvas);
/// "MessageVolume": the sound and music sliders ("SoundMinus", "SoundPlus", "MusicMinus",
/// "MusicPlus"), Tick and Cross.
Game::CMessageVolume* BuildMessageVolume(engine::Scene& rScene, engine::SceneObject* rCanvas);
/// "MessageHelp": a titled hint with a Hide button; a tap on the panel removes it soon after.
Game::CMessageHelp* BuildMessageHelp(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szTitle,
                                     const std::string& szText);
/// "MessageExit": Yes quits, No stays.
CMessageExit* BuildMessageExit(engine::Scene& rScene, engine::SceneObject* rCanvas);
/// "MessagePlay": the level's title, three big stars, the best score, Play with its loading
/// bar ("MessageLoading") and Close.
Game::CMessagePlay* BuildMessagePlay(engine::Scene& rScene, engine::SceneObject* rCanvas);

/// The play scene's dialogs on its message canvas, wired to the grid: pause, volume, and a help
/// dialog for each level that has a hint (the grid's MessageHelp, one entry per level index).
void BuildPlayDialogs(engine::Scene& rScene, engine::SceneObject* rCanvas, Game::CGrid& rGrid);

}  // namespace App
