// One run of the game: options, platform, scenes, the main loop, scripts and reports.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Scenes;
namespace backend {
class Platform;
}
}  // namespace engine

namespace App {

class CScriptRunner;

/// Registers every scene of the game with rScenes.
void RegisterGameScenes(engine::Scenes& rScenes);

/// One turn of the loop: the script's step, then one frame without waiting. Returns why the run
/// ends ("script", "failed: ...", "quit" or "max-seconds") instead of running the frame when it
/// does; nothing while it goes on.
std::optional<std::string> RunLoopStep(engine::backend::Platform& rPlatform, CScriptRunner* rRunner,
                                       double fMaxSeconds);

/// Runs frames until the script has played to its end (or failed), the game quits, or fMaxSeconds
/// of game time have passed (negative: no limit). rRunner may be null (the player plays). Returns
/// why the run ended: "script", "failed: ...", "quit" or "max-seconds".
std::string RunLoop(engine::backend::Platform& rPlatform, CScriptRunner* rRunner, double fMaxSeconds);

/// The whole program: reads the options, builds the platform, registers the scenes (then calls
/// fnRegisterMore, if any, for scenes of the program itself), plays and reports. Returns the
/// exit status (in a browser, whose animation frames run the loop, 0 once the run is started): 0, 1 when the platform
/// cannot start or the script failed, 2 for a bad option, an unknown first scene or an unreadable script or report
/// file.
int RunGame(int argc, const char* const* argv, const std::function<void(engine::Scenes&)>& fnRegisterMore = {});

}  // namespace App
