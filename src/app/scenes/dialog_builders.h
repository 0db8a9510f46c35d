// The dialogs of the play scene and the map, built onto a canvas that sits on its camera.
//
// Every dialog is made inactive from the start, resting off screen, on an object named after
// its class without the C; every button is named after its operation without On, Button, Click
// and Clicked. Each carries a CDialogBack that gives the back key to its close or cancel button
// while it is open. The result dialogs of a level rest off the left edge (they slide in and the
// scene ends); the others off the right edge, where they slide back to.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace Game {
class CGrid;
class CMessageHelp;
class CMessageLost;
class CMessagePaused;
class CMessagePlay;
class CMessageVolume;
class CMessageWon;
}  // namespace Game
class CMessageExit;

namespace App {

/// The sorting layer every dialog draws on, over the other messages of its canvas.
inline constexpr const char* DIALOG_LAYER = "Messages";

/// Blips per volume slider: a step of 10 % each.
inline constexpr int VOLUME_BLIPS = 10;

/// Where a hidden dialog rests, in canvas units (one is 0.01 world units on the canvases of
/// the play scene and the map): well off the left edge, or at world x = 10 on the right.
inline constexpr float DIALOG_HIDDEN_LEFT = -1200.0f;
inline constexpr float DIALOG_HIDDEN_RIGHT = 1000.0f;

/// The box of the words "New best!" on the win dialog's burst (canvas units, the burst
/// unscaled), inside its rays.
inline constexpr engine::Vec2 NEW_BEST_BOX{320.0f, 56.0f};

/// A dialog's object, inactive from the start (so that what reacts to being shown waits for
/// it to open), resting at fHiddenX on rCanvas and carrying its panel picture, which takes
/// presses, so that nothing under an open dialog can be aimed at; with bVeil (every dialog that
/// stops play), a veil under the panel dims the whole screen behind it while it is open.
engine::SceneObject* MakeDialog(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szName,
                                const char* szPanel, float fHiddenX, bool bVeil);

/// "MessagePaused": Resume and Quit, and with rHelp (the level's help) Help between them,
/// which resumes and shows that help again.
Game::CMessagePaused* BuildMessagePaused(engine::Scene& rScene, engine::SceneObject* rCanvas,
                                         Game::CMessageHelp* rHelp = nullptr);
/// "MessageVolume": the sound and music sliders ("SoundMinus", "SoundPlus", "MusicMinus",
/// "MusicPlus"), Tick and Cross.
Game::CMessageVolume* BuildMessageVolume(engine::Scene& rScene, engine::SceneObject* rCanvas);
/// "MessageHelp": a titled hint with a Hide button and the picture szPicture (a sprite, none
/// when null) on both sides of it, with the mark szMark over each where the kind has one; a tap
/// on the panel leaves it up: only Hide or the back key closes it.
Game::CMessageHelp* BuildMessageHelp(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szTitle,
                                     const std::string& szText, const char* szPicture = nullptr,
                                     const char* szMark = nullptr);
/// "MessageExit": Yes quits, No stays.
CMessageExit* BuildMessageExit(engine::Scene& rScene, engine::SceneObject* rCanvas);
/// "MessagePlay": the level's title, three big stars, the best score, Play with its loading
/// bar ("MessageLoading") and Close.
Game::CMessagePlay* BuildMessagePlay(engine::Scene& rScene, engine::SceneObject* rCanvas);

/// "MessageWon": the level's title, three big stars over a glow, the score, "new best", and
/// Previous (to the map), Replay and Next; the back key works Previous.
Game::CMessageWon* BuildMessageWon(engine::Scene& rScene, engine::SceneObject* rCanvas);
/// "MessageLost": the level's title, the sad squirrel, QuitLevel and TryAgain; the back key
/// works QuitLevel.
Game::CMessageLost* BuildMessageLost(engine::Scene& rScene, engine::SceneObject* rCanvas);

/// The play scene's dialogs on its message canvas, wired to the grid: pause, volume, and a help
/// dialog for each level that has a hint (the grid's MessageHelp, one entry per level index).
void BuildPlayDialogs(engine::Scene& rScene, engine::SceneObject* rCanvas, Game::CGrid& rGrid);

}  // namespace App
