// Scripted play: a text of commands, one a line, played through the real input path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Engine;
namespace backend {
class Platform;
}
}  // namespace engine

namespace App {

class CReport;

/// One line of a script.
struct SCommand {
  enum KIND : std::int32_t { WAIT, UNTIL, SHOOT, PRESS, DRAG, RELEASE, TAP, KEY, SCREENSHOT, REPORT };
  /// What an `until` waits for.
  enum COND : std::int32_t { READY, WON, LOST, SCENE, DIALOG };

  KIND kind = WAIT;
  COND cond = READY;
  /// wait: seconds; until: timeout; shoot: angle; press/drag: x.
  float fA = 0.0f;
  /// shoot: tension; press/drag: y.
  float fB = 0.0f;
  /// tap, until scene/dialog: a name; screenshot: a file; key: a key's name ("back", "f12",
  /// "enter", "delete", ...), "ctrl+" before it to hold Control.
  std::string szArg;
  /// Line number in the script, from 1.
  std::int32_t nLine = 0;
  /// The line as written, for failure messages.
  std::string szText;
};

/// A parsed script.
class CScript {
 public:
  /// Seconds an `until` waits when its line names no timeout.
  static constexpr float DEFAULT_TIMEOUT = 60.0f;

  std::vector<SCommand> Commands;

  /// Reads a script text; false with a one-line reason ("line 3: ...") for a bad line.
  static bool Parse(const std::string& szText, CScript& rScript, std::string& szError);
  /// Reads a script file; false with a one-line reason when it cannot be read or parsed.
  static bool Load(const std::string& szFile, CScript& rScript, std::string& szError);
};

/// Plays a script on a running platform, a frame at a time: Step before every frame does what
/// the commands allow now and queues the pointer and key events for the frame to come.
class CScriptRunner {
 public:
  /// Frames a `shoot` spends dragging from the pivot to its point, after the press.
  static constexpr std::int32_t SHOOT_DRAG_FRAMES = 6;
  /// Seconds an `until ready` spends reading a level's help before it taps the help's button.
  static constexpr float HELP_READ_SECONDS = 2.5f;

  /// Plays rScript on rPlatform; report lines go to rReport.
  CScriptRunner(engine::backend::Platform& rPlatform, CScript rScript, CReport& rReport);
  /// Plays rScript on a running engine from inside its frames (the editor's "Show me"): Step
  /// from a component's LateUpdate queues the events for the next frame.
  CScriptRunner(engine::Engine& rEngine, CScript rScript, CReport& rReport);

  /// Runs commands until one has to wait for a later frame (or the script ends or fails).
  void Step();
  /// True once every command ran, or one failed.
  bool Finished() const { return m_bFailed || m_nNext >= m_sScript.Commands.size(); }
  /// True when a command failed.
  bool Failed() const { return m_bFailed; }
  /// Why it failed ("line 4: until won timed out after 60 s"), empty otherwise.
  const std::string& Failure() const { return m_szFailure; }

  /// Whether a condition holds now (szName for scene and dialog). For `ready`: the crossbow is
  /// loaded and not pulled, and no interstitial, dialog or message is in the way; the runner
  /// also waits one frame more (see Step).
  static bool Holds(SCommand::COND cond, const std::string& szName);

 private:
  // Runs the current command; true when it is done and the next one may run in this frame.
  bool Run(const SCommand& sCommand);
  bool RunShoot(const SCommand& sCommand);
  // Whether an `until` is met in this frame.
  bool IsMet(const SCommand& sCommand);
  // A level's help stays until its button is tapped: an open one is read for
  // HELP_READ_SECONDS from when it is first seen, then its button is worked as a tap does.
  // That was when the help used to leave by itself, so kept lines play as they did.
  void TapHelpAway();
  bool Fail(const SCommand& sCommand, const std::string& szWhy);
  void Next();

  engine::Engine& m_rEngine;
  CScript m_sScript;
  CReport& m_rReport;
  std::size_t m_nNext = 0;
  // State of the command in progress.
  bool m_bBegun = false;
  double m_fStart = 0.0;
  std::int32_t m_nPhase = 0;
  // A shot's press and release points, in screen pixels.
  engine::Vec2 m_sFrom{};
  engine::Vec2 m_sTo{};
  // Where the scripted pointer last was, for a release.
  engine::Vec2 m_sPointer{};
  // The frame in which the launcher was first seen ready, or -1.
  std::int32_t m_nReadySince = -1;
  // The opening (CDialogBack::OpenedOrder) of the help last seen, when it was first seen,
  // and the one last tapped away.
  std::uint64_t m_nHelpSeen = 0;
  double m_fHelpSeenAt = 0.0;
  std::uint64_t m_nHelpTapped = 0;
  bool m_bFailed = false;
  std::string m_szFailure;
};

}  // namespace App
