// The scenes of the game, in the order a run first meets them.
#pragma once

#include <string>

namespace App {

inline constexpr const char* SCENE_GDPR = "GDPR";
inline constexpr const char* SCENE_SPLASH = "Splash";
inline constexpr const char* SCENE_STARTUP = "Startup";
inline constexpr const char* SCENE_TITLE = "Title";
inline constexpr const char* SCENE_GAME = "Game";
inline constexpr const char* SCENE_MAP = "Map";
inline constexpr const char* SCENE_EDITOR = "Editor";

/// Ends the application after this frame.
void QuitApplication();
/// Loads a scene by name at the end of this frame; false for an unknown name.
bool LoadScene(const char* szName);

/// Ends the application because something it needs is missing; the program reports szReason
/// as its one error line and exits with a failure status.
void FailApplication(const std::string& szReason);
/// The reason given to FailApplication, or empty.
const std::string& ApplicationFailure();
/// Forgets the reason (a new run begins).
void ClearApplicationFailure();

}  // namespace App
