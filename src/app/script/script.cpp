#include "app/script/script.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/script/report.h"
#include "engine/backend/platform.h"
#include "engine/core/read_file.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/ui.h"
#include "engine/services/adverts.h"
#include "game/grid/const.h"
#include "game/launcher/crossbow.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"
#include "game/play/grid_play.h"
#include "game/play/messages.h"

namespace App {
namespace {

// A dialog has slid in once it rests this close to the centre with no tween on it.
constexpr float kSlidInTolerance = 0.001f;
// The simulated clock adds up floats; a wait ends once it is this close to its end.
constexpr double kTimeSlack = 1e-6;

std::string Trim(const std::string& szText) {
  const std::size_t nBegin = szText.find_first_not_of(" \t\r\n");
  if (nBegin == std::string::npos) return {};
  const std::size_t nEnd = szText.find_last_not_of(" \t\r\n");
  return szText.substr(nBegin, nEnd - nBegin + 1);
}

// Splits off the first word; szRest gets the text after the spaces that follow it.
std::string FirstWord(const std::string& szText, std::string& szRest) {
  const std::size_t nEnd = szText.find_first_of(" \t");
  if (nEnd == std::string::npos) {
    szRest.clear();
    return szText;
  }
  const std::size_t nNext = szText.find_first_not_of(" \t", nEnd);
  szRest = nNext == std::string::npos ? std::string() : szText.substr(nNext);
  return szText.substr(0, nEnd);
}

std::vector<std::string> Words(const std::string& szText) {
  std::vector<std::string> rWords;
  std::istringstream sStream(szText);
  for (std::string szWord; sStream >> szWord;) rWords.push_back(szWord);
  return rWords;
}

bool ParseNumber(const std::string& szText, float& f) {
  if (szText.empty()) return false;
  char* szEnd = nullptr;
  f = std::strtof(szText.c_str(), &szEnd);
  return szEnd == szText.c_str() + szText.size() && std::isfinite(f);
}

// The keys a script names; "ctrl+" before one of them holds Control down while it is tapped.
struct SKeyName {
  const char* szName;
  engine::Key key;
};
constexpr SKeyName kKeyNames[] = {
    {"back", engine::Key::Back},     {"f12", engine::Key::F12},       {"enter", engine::Key::Enter},
    {"space", engine::Key::Space},   {"left", engine::Key::Left},     {"right", engine::Key::Right},
    {"up", engine::Key::Up},         {"down", engine::Key::Down},     {"tab", engine::Key::Tab},
    {"delete", engine::Key::Delete}, {"pageup", engine::Key::PageUp}, {"pagedown", engine::Key::PageDown},
    {"v", engine::Key::Volume},      {"z", engine::Key::Z},           {"y", engine::Key::Y},
};
constexpr const char* kCtrl = "ctrl+";

const SKeyName* KeyNamed(std::string_view szName) {
  if (szName.starts_with(kCtrl)) szName.remove_prefix(std::string_view(kCtrl).size());
  for (const SKeyName& sKey : kKeyNames) {
    if (szName == sKey.szName) return &sKey;
  }
  return nullptr;
}

std::string KeyUsage() {
  std::string szUsage = "expected key ";
  for (const SKeyName& sKey : kKeyNames) szUsage += std::string(sKey.szName) + "|";
  szUsage.pop_back();
  return szUsage + " (ctrl+ before one holds Control)";
}

// Whether a dialog or message is over the play field: shown, or on its way in or out. One
// resting a whole field's width from the centre waits off screen (the help dialog stays
// active there once it has slid out).
bool IsUp(engine::Engine& rEngine, const engine::Component* rShown) {
  if (rShown == nullptr || !rShown->Object().ActiveInHierarchy()) return false;
  return rEngine.tweens.IsTweening(rShown->Object()) ||
         std::fabs(rShown->GetTransform().Position().x) < Game::CConst::SCREEN_SIZEX;
}

// An interstitial, a dialog or a message in the way of the next shot. The last-shots warning
// is not: it takes no presses and leaves the crossbow in view, and the player aims through it.
bool IsPlayCovered(engine::Engine& rEngine, const Game::CGrid& rGrid) {
  const auto* rAdverts = dynamic_cast<const engine::LocalAdverts*>(rEngine.adverts);
  if (rAdverts != nullptr && rAdverts->InterstitialShowing()) return true;
  const engine::Component* rShown[] = {rGrid.MessageWon,        rGrid.MessageLost,      rGrid.MessagePaused,
                                       rGrid.MessageVolume,     rGrid.MessagePopTheTop, rGrid.MessagePopInTime,
                                       rGrid.MessageReadySetGo, rGrid.MessageWinLost};
  for (const engine::Component* rOne : rShown) {
    if (IsUp(rEngine, rOne)) return true;
  }
  for (const Game::CMessageHelp* rHelp : rGrid.MessageHelp) {
    if (IsUp(rEngine, rHelp)) return true;
  }
  return false;
}

// The help dialog that is open, or null.
const Game::CMessageHelp* OpenHelp(const Game::CGrid& rGrid) {
  for (const Game::CMessageHelp* rHelp : rGrid.MessageHelp) {
    if (rHelp == nullptr || !rHelp->Object().ActiveInHierarchy()) continue;
    const auto* rBack = rHelp->Object().GetComponent<Game::CDialogBack>();
    if (rBack != nullptr && rBack->IsOpen()) return rHelp;
  }
  return nullptr;
}

}  // namespace

// --- Parsing --------------------------------------------------------------------------------

bool CScript::Parse(const std::string& szText, CScript& rScript, std::string& szError) {
  rScript.Commands.clear();
  std::istringstream sStream(szText);
  std::int32_t nLine = 0;
  for (std::string szRaw; std::getline(sStream, szRaw);) {
    ++nLine;
    const std::string szLine = Trim(szRaw);
    if (szLine.empty() || szLine[0] == '#') continue;
    SCommand sCommand;
    sCommand.nLine = nLine;
    sCommand.szText = szLine;
    std::string szRest;
    const std::string szWord = FirstWord(szLine, szRest);
    const std::vector<std::string> rArgs = Words(szRest);
    auto fnBad = [&](const std::string& szWhy) {
      szError = "line " + std::to_string(nLine) + ": " + szWhy + " in \"" + szLine + "\"";
      return false;
    };
    auto fnTwoNumbers = [&](const char* szUsage) {
      if (rArgs.size() != 2 || !ParseNumber(rArgs[0], sCommand.fA) || !ParseNumber(rArgs[1], sCommand.fB)) {
        return fnBad(std::string("expected ") + szUsage);
      }
      return true;
    };

    if (szWord == "wait") {
      sCommand.kind = SCommand::WAIT;
      if (rArgs.size() != 1 || !ParseNumber(rArgs[0], sCommand.fA) || sCommand.fA < 0.0f) {
        return fnBad("expected wait SECONDS");
      }
    } else if (szWord == "until") {
      sCommand.kind = SCommand::UNTIL;
      sCommand.fA = DEFAULT_TIMEOUT;
      std::size_t nTimeout = 1;
      if (rArgs.empty()) return fnBad("expected until ready|won|lost|scene NAME|dialog NAME [TIMEOUT]");
      if (rArgs[0] == "ready") {
        sCommand.cond = SCommand::READY;
      } else if (rArgs[0] == "won") {
        sCommand.cond = SCommand::WON;
      } else if (rArgs[0] == "lost") {
        sCommand.cond = SCommand::LOST;
      } else if (rArgs[0] == "scene" || rArgs[0] == "dialog") {
        sCommand.cond = rArgs[0] == "scene" ? SCommand::SCENE : SCommand::DIALOG;
        if (rArgs.size() < 2) return fnBad("expected a name after " + rArgs[0]);
        sCommand.szArg = rArgs[1];
        nTimeout = 2;
      } else {
        return fnBad("unknown condition \"" + rArgs[0] + "\"");
      }
      if (rArgs.size() > nTimeout + 1) return fnBad("too many words");
      if (rArgs.size() == nTimeout + 1 && (!ParseNumber(rArgs[nTimeout], sCommand.fA) || sCommand.fA < 0.0f)) {
        return fnBad("expected a timeout in seconds");
      }
    } else if (szWord == "shoot") {
      sCommand.kind = SCommand::SHOOT;
      if (!fnTwoNumbers("shoot ANGLE TENSION")) return false;
      if (sCommand.fB < 0.0f) return fnBad("the tension cannot be negative");
    } else if (szWord == "press" || szWord == "drag") {
      sCommand.kind = szWord == "press" ? SCommand::PRESS : SCommand::DRAG;
      if (!fnTwoNumbers(szWord == "press" ? "press X Y" : "drag X Y")) return false;
    } else if (szWord == "release") {
      sCommand.kind = SCommand::RELEASE;
      if (!rArgs.empty()) return fnBad("release takes no arguments");
    } else if (szWord == "tap") {
      sCommand.kind = SCommand::TAP;
      sCommand.szArg = szRest;
      if (szRest.empty()) return fnBad("expected tap NAME");
    } else if (szWord == "key") {
      sCommand.kind = SCommand::KEY;
      if (rArgs.size() != 1 || KeyNamed(rArgs[0]) == nullptr) return fnBad(KeyUsage());
      sCommand.szArg = rArgs[0];
    } else if (szWord == "screenshot") {
      sCommand.kind = SCommand::SCREENSHOT;
      sCommand.szArg = szRest;
      if (szRest.empty()) return fnBad("expected screenshot FILE");
    } else if (szWord == "report") {
      sCommand.kind = SCommand::REPORT;
      if (!rArgs.empty()) return fnBad("report takes no arguments");
    } else {
      return fnBad("unknown command \"" + szWord + "\"");
    }
    rScript.Commands.push_back(std::move(sCommand));
  }
  return true;
}

bool CScript::Load(const std::string& szFile, CScript& rScript, std::string& szError) {
  // A script is a few thousand lines at most; a pipe or a device could hold the run forever.
  constexpr std::size_t kScriptLimit = 4 * 1024 * 1024;
  std::string szText;
  std::string szWhy;
  if (!engine::ReadWholeFile(szFile, kScriptLimit, szText, szWhy)) {
    szError = "cannot read script " + szFile + ": " + szWhy;
    return false;
  }
  if (!Parse(szText, rScript, szError)) {
    szError = szFile + ": " + szError;
    return false;
  }
  return true;
}

// --- Conditions -------------------------------------------------------------------------

bool CScriptRunner::Holds(SCommand::COND cond, const std::string& szName) {
  engine::Engine& rEngine = engine::Engine::Current();
  engine::Scenes& rScenes = rEngine.scenes;
  switch (cond) {
    case SCommand::SCENE: return rScenes.Active().Name() == szName;
    case SCommand::DIALOG: {
      const engine::SceneObject* rDialog = rScenes.FindActiveByName(szName);
      return rDialog != nullptr && std::fabs(rDialog->GetTransform().Position().x) < kSlidInTolerance &&
             !rEngine.tweens.IsTweening(*rDialog);
    }
    case SCommand::READY:
    case SCommand::WON:
    case SCommand::LOST: break;
  }
  Game::CGrid* rGrid = CReport::PlayGrid(rEngine);
  if (rGrid == nullptr) return false;
  const std::string szState = CReport::PlayState(*rGrid);
  if (cond == SCommand::READY) {
    return szState == "aiming" && rGrid->Crossbow != nullptr && !rGrid->Crossbow->IsAiming() &&
           !IsPlayCovered(rEngine, *rGrid);
  }
  const auto fnShown = [](const engine::Component* rDialog) {
    return rDialog != nullptr && rDialog->Object().ActiveInHierarchy();
  };
  if (cond == SCommand::WON) return szState == "won" || (szState == "result" && fnShown(rGrid->MessageWon));
  return szState == "lost" || (szState == "result" && fnShown(rGrid->MessageLost));
}

// --- Running ----------------------------------------------------------------------------

CScriptRunner::CScriptRunner(engine::backend::Platform& rPlatform, CScript rScript, CReport& rReport)
    : CScriptRunner(rPlatform.GetEngine(), std::move(rScript), rReport) {}

CScriptRunner::CScriptRunner(engine::Engine& rEngine, CScript rScript, CReport& rReport)
    : m_rEngine(rEngine), m_sScript(std::move(rScript)), m_rReport(rReport) {}

void CScriptRunner::Step() {
  while (!Finished()) {
    if (!Run(m_sScript.Commands[m_nNext])) return;
    Next();
  }
}

void CScriptRunner::Next() {
  ++m_nNext;
  m_bBegun = false;
  m_nPhase = 0;
  m_nReadySince = -1;
}

void CScriptRunner::TapHelpAway() {
  engine::Engine& rEngine = m_rEngine;
  const Game::CGrid* rGrid = CReport::PlayGrid(rEngine);
  const Game::CMessageHelp* rHelp = rGrid != nullptr ? OpenHelp(*rGrid) : nullptr;
  if (rHelp == nullptr) return;
  // Each opening is read once, from when it is first seen, in game time as the player's.
  const std::uint64_t nOpened = rHelp->Object().GetComponent<Game::CDialogBack>()->OpenedOrder();
  const double fNow = rEngine.time.Now();
  if (nOpened != m_nHelpSeen) {
    m_nHelpSeen = nOpened;
    m_fHelpSeenAt = fNow;
  }
  if (nOpened == m_nHelpTapped || fNow + kTimeSlack < m_fHelpSeenAt + HELP_READ_SECONDS) return;
  if (rEngine.tweens.IsTweening(rHelp->Object())) return;
  for (const engine::Transform* rChild : rHelp->GetTransform().Children()) {
    auto* rButton = rChild->Object().GetComponent<engine::UiButton>();
    if (rButton == nullptr || rChild->Object().Name() != "Hide") continue;
    rButton->Click();
    m_nHelpTapped = nOpened;
    return;
  }
}

bool CScriptRunner::IsMet(const SCommand& sCommand) {
  const bool bHolds = Holds(sCommand.cond, sCommand.szArg);
  if (sCommand.cond != SCommand::READY) return bHolds;
  // The crossbow is loaded one frame before the shot's resolution has run its last steps
  // (the warning for the last shots, the decision); a launcher that still looks ready a
  // frame later has no shot being resolved.
  const std::int32_t nFrame = m_rEngine.time.FrameCount();
  if (!bHolds) {
    m_nReadySince = -1;
    return false;
  }
  if (m_nReadySince < 0) m_nReadySince = nFrame;
  return nFrame > m_nReadySince;
}

bool CScriptRunner::Fail(const SCommand& sCommand, const std::string& szWhy) {
  m_bFailed = true;
  m_szFailure = "line " + std::to_string(sCommand.nLine) + ": " + szWhy;
  return false;
}

bool CScriptRunner::Run(const SCommand& sCommand) {
  engine::Engine& rEngine = m_rEngine;
  engine::Input& rInput = *m_rEngine.input;
  const double fNow = rEngine.time.UnscaledNow();
  if (!m_bBegun) {
    m_bBegun = true;
    m_fStart = fNow;
  }
  // Pointer and key commands queue their events and let one frame handle them before the
  // next command runs.
  const bool bQueued = m_nPhase > 0;

  switch (sCommand.kind) {
    case SCommand::WAIT: return fNow + kTimeSlack >= m_fStart + static_cast<double>(sCommand.fA);
    case SCommand::UNTIL:
      if (sCommand.cond == SCommand::READY) TapHelpAway();
      if (IsMet(sCommand)) return true;
      if (fNow + kTimeSlack >= m_fStart + static_cast<double>(sCommand.fA)) {
        std::ostringstream sWhy;
        sWhy << sCommand.szText << " timed out after " << sCommand.fA << " s";
        return Fail(sCommand, sWhy.str());
      }
      return false;
    case SCommand::SHOOT: return RunShoot(sCommand);
    case SCommand::PRESS:
    case SCommand::DRAG:
      if (bQueued) return true;
      m_sPointer = {sCommand.fA, sCommand.fB};
      if (sCommand.kind == SCommand::PRESS) {
        rInput.ScriptPressWorld(m_sPointer);
      } else {
        rInput.ScriptDragWorld(m_sPointer);
      }
      m_nPhase = 1;
      return false;
    case SCommand::RELEASE:
      if (bQueued) return true;
      rInput.ScriptReleaseWorld(m_sPointer);
      m_nPhase = 1;
      return false;
    case SCommand::TAP:
      if (bQueued) return true;
      if (!rInput.ScriptClick(sCommand.szArg))
        return Fail(sCommand, "no active object named \"" + sCommand.szArg + "\"");
      m_nPhase = 1;
      return false;
    case SCommand::KEY:
      if (bQueued) return true;
      {
        const bool bCtrl = sCommand.szArg.starts_with(kCtrl);
        if (bCtrl) rInput.ScriptKeyDown(engine::Key::Ctrl);
        rInput.ScriptKeyTap(KeyNamed(sCommand.szArg)->key);
        if (bCtrl) rInput.ScriptKeyUp(engine::Key::Ctrl);
      }
      m_nPhase = 1;
      return false;
    case SCommand::SCREENSHOT:
      // One more frame is drawn first, so that the picture shows what the commands before did
      // (a scene loaded by the last frame, say).
      if (!bQueued) {
        m_nPhase = 1;
        return false;
      }
      if (std::string szWhy;
          m_rEngine.renderer == nullptr || !m_rEngine.renderer->SaveScreenshot(sCommand.szArg, szWhy)) {
        return Fail(sCommand, "cannot write screenshot " + sCommand.szArg + ": " + szWhy);
      }
      return true;
    case SCommand::REPORT: m_rReport.Write(rEngine); return true;
  }
  return true;
}

bool CScriptRunner::RunShoot(const SCommand& sCommand) {
  engine::Input& rInput = *m_rEngine.input;
  if (m_nPhase == 0) {
    const Game::CCrossbow* rCrossbow = m_rEngine.scenes.FindFirstActive<Game::CCrossbow>();
    const engine::Camera* rCamera = engine::Camera::Main();
    if (rCrossbow == nullptr || rCamera == nullptr) return Fail(sCommand, "no crossbow to shoot with");
    // The crossbow's own convention: 0 is a pull straight down, positive a pull to the right.
    const float fRadians = sCommand.fA * 0.017453292f;
    const engine::Vec2 sPivot = rCrossbow->GetTransform().Position().XY();
    const engine::Vec2 sTo = sPivot + engine::Vec2{std::sin(fRadians), -std::cos(fRadians)} * sCommand.fB;
    // The pointer moves in screen pixels; the crossbow turns them back into world points.
    // Pull the point in until the round trip measures no more than the tension asked for, so
    // that a pull of exactly a limit (0.1, 0.8) is not pushed past it by rounding.
    m_sFrom = rCamera->WorldToScreen(sPivot);
    m_sTo = rCamera->WorldToScreen(sTo);
    for (int n = 0; n < 64 && (rCamera->ScreenToWorld(m_sTo) - sPivot).Length() > sCommand.fB; ++n) {
      m_sTo = m_sFrom + (m_sTo - m_sFrom) * (1.0f - 1e-5f);
    }
    rInput.ScriptPress(m_sFrom);
    m_sPointer = rCamera->ScreenToWorld(m_sFrom);
    m_nPhase = 1;
    return false;
  }
  const engine::Camera* rCamera = engine::Camera::Main();
  if (m_nPhase <= SHOOT_DRAG_FRAMES) {
    const float fShare = static_cast<float>(m_nPhase) / static_cast<float>(SHOOT_DRAG_FRAMES);
    // The last drag lands exactly on the release point.
    const engine::Vec2 sAt = m_nPhase == SHOOT_DRAG_FRAMES ? m_sTo : m_sFrom + (m_sTo - m_sFrom) * fShare;
    rInput.ScriptDrag(sAt);
    if (rCamera != nullptr) m_sPointer = rCamera->ScreenToWorld(sAt);
    ++m_nPhase;
    return false;
  }
  if (m_nPhase == SHOOT_DRAG_FRAMES + 1) {
    rInput.ScriptRelease(m_sTo);
    ++m_nPhase;
    return false;
  }
  return true;
}

}  // namespace App
