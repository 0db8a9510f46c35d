#include "app/script/report.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/scenes/game_scene.h"
#include "app/script/shell_fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "game/grid/grid_text.h"
#include "game/launcher/crossbow.h"
#include "game/launcher/squirrel.h"
#include "game/pieces/shooter.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "levels/levels.h"

namespace App {
namespace {

using Json = nlohmann::ordered_json;

// A field read only in the play scene.
template <class F>
CReport::SField PlayField(const char* szName, F fnRead) {
  return {szName, [fnRead](const SReportContext& sContext) -> std::optional<Json> {
            if (sContext.rGrid == nullptr) return std::nullopt;
            return Json(fnRead(*sContext.rGrid));
          }};
}

// Game time rounded to the millisecond: the simulated clock adds 1/60 s a frame, and the
// rounding keeps the text short without making two frames read alike.
double Seconds(const engine::Engine& rEngine) { return std::round(rEngine.time.UnscaledNow() * 1000.0) / 1000.0; }

bool ShotInFlight(const engine::Scene& rScene) {
  // Held by the squirrel or lying in the crossbow, a shooter has a parent; fired, it has none
  // until it lands. The tag is tested first: this runs every frame of a scripted wait.
  for (const auto& rObject : rScene.Objects()) {
    if (rObject->Parent() != nullptr || rObject->Tag() != Game::CShooter::TAG || !rObject->ActiveInHierarchy())
      continue;
    const Game::CShooter* rShooter = rObject->GetComponent<Game::CShooter>();
    if (rShooter != nullptr && !rShooter->HandedOver()) return true;
  }
  return false;
}

// A shooter's colour number, or null for no shooter.
Json ColourOf(const Game::CShooter* rShooter) {
  if (rShooter == nullptr) return Json(nullptr);
  return Json(static_cast<std::int32_t>(rShooter->Colour()));
}

bool IsShown(const engine::Component* rComponent) {
  return rComponent != nullptr && rComponent->Object().ActiveInHierarchy();
}

}  // namespace

std::string ReportText(const Json& sLine) { return sLine.dump(-1, ' ', false, Json::error_handler_t::replace); }

CReport::CReport() : m_rFile(stdout), m_szName("to standard output") {}

CReport::CReport(const std::string& szFile) : m_bOwnsFile(true), m_szName(szFile) {
  // Opened without waiting: a pipe that nobody reads would otherwise hold the run before its
  // start. A pipe with a reader (a report watched as it is written) is written as a file is.
  const int nFd = ::open(szFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (nFd < 0) {
    m_szFailure = errno == ENXIO ? "it is a pipe that nobody reads" : std::strerror(errno);
    return;
  }
  const int nFlags = ::fcntl(nFd, F_GETFL);
  if (nFlags != -1) ::fcntl(nFd, F_SETFL, nFlags & ~O_NONBLOCK);
  m_rFile = ::fdopen(nFd, "w");
  if (m_rFile == nullptr) {
    m_szFailure = std::strerror(errno);
    ::close(nFd);
  }
}

CReport::~CReport() {
  if (m_bOwnsFile && m_rFile != nullptr) std::fclose(m_rFile);
}

const std::vector<CReport::SField>& CReport::Fields() {
  static const std::vector<SField> rFields = [] {
    std::vector<SField> rAll = {
        {"t", [](const SReportContext& s) -> std::optional<Json> { return Json(Seconds(s.rEngine)); }},
        {"scene",
         [](const SReportContext& s) -> std::optional<Json> { return Json(s.rEngine.scenes.Active().Name()); }},
        PlayField("level", [](const Game::CGrid&) { return Game::CLevels::CurrentLevel(); }),
        PlayField("score", [](const Game::CGrid& g) { return g.Score != nullptr ? g.Score->Number : 0; }),
        PlayField("stars", [](const Game::CGrid& g) { return g.Guage != nullptr ? g.Guage->Stars() : 0; }),
        PlayField("starsCounter", [](const Game::CGrid& g) { return g.StarsCounter(); }),
        PlayField("starsTotal", [](const Game::CGrid& g) { return g.StarsTotal(); }),
        PlayField("shooterTotal", [](const Game::CGrid& g) { return g.ShooterTotal(); }),
        PlayField("shooterCounter", [](const Game::CGrid& g) { return g.ShooterCounter(); }),
        // The colour loaded in the crossbow and the one the squirrel holds next.
        PlayField(
            "shooterColour",
            [](const Game::CGrid& g) { return ColourOf(g.Crossbow != nullptr ? g.Crossbow->Shooter() : nullptr); }),
        PlayField(
            "nextColour",
            [](const Game::CGrid& g) { return ColourOf(g.Squirrel != nullptr ? g.Squirrel->HeldShooter() : nullptr); }),
        PlayField("bubbles", [](const Game::CGrid& g) { return g.m_bBubblesInGrid; }),
        PlayField("activeGems", [](const Game::CGrid& g) { return g.m_nActiveGemCounter; }),
        PlayField("state", [](const Game::CGrid& g) { return PlayState(g); }),
        PlayField("rows", [](const Game::CGrid& g) { return GridRows(g); }),
    };
    // Fields of the whole run: progress, audio, advertising.
    const std::vector<SField>& rShell = ShellReportFields();
    rAll.insert(rAll.end(), rShell.begin(), rShell.end());
    return rAll;
  }();
  return rFields;
}

std::string CReport::PlayState(const Game::CGrid& rGrid) {
  if (IsShown(rGrid.MessageWon) || IsShown(rGrid.MessageLost)) return "result";
  if (rGrid.IsLoadingLevel()) return "loading";
  if (rGrid.IsIntroductionRunning()) return "intro";
  // Won once the shot's resolution has decided so; the bonus shots fly after that.
  if (rGrid.IsLevelWon()) return "won";
  if (ShotInFlight(rGrid.Object().GetScene())) return "flying";
  if (rGrid.ShooterTotal() == 0 && rGrid.m_bBubblesInGrid != 0) return "lost";
  if (rGrid.Crossbow != nullptr && rGrid.Crossbow->Shooter() != nullptr) return "aiming";
  return "resolving";
}

Json CReport::GridRows(const Game::CGrid& rGrid) { return Json(Game::GridRowTexts(rGrid)); }

Game::CGrid* CReport::PlayGrid(engine::Engine& rEngine) {
  if (rEngine.scenes.Active().Name() != CGameScene::SCENE_NAME) return nullptr;
  return rEngine.scenes.FindFirstActive<Game::CGrid>();
}

Json CReport::Snapshot(engine::Engine& rEngine) {
  const SReportContext sContext{rEngine, PlayGrid(rEngine)};
  Json sLine = Json::object();
  for (const SField& sField : Fields()) {
    if (std::optional<Json> sValue = sField.fnValue(sContext)) sLine[sField.szName] = std::move(*sValue);
  }
  return sLine;
}

void CReport::Write(engine::Engine& rEngine) { WriteLine(Snapshot(rEngine)); }

void CReport::WriteEnd(engine::Engine& rEngine, const std::string& szReason) {
  Json sLine = Snapshot(rEngine);
  sLine["end"] = true;
  sLine["reason"] = szReason;
  WriteLine(sLine);
}

void CReport::WriteLine(const Json& sLine) {
  if (m_rFile == nullptr || !m_szFailure.empty()) return;
  const std::string szText = ReportText(sLine) + "\n";
  errno = 0;
  if (std::fwrite(szText.data(), 1, szText.size(), m_rFile) != szText.size() || std::fflush(m_rFile) != 0) {
    Failed(errno);
    return;
  }
  ++m_nLines;
}

void CReport::Failed(int nCode) {
  if (m_szFailure.empty()) m_szFailure = nCode != 0 ? std::strerror(nCode) : "the write failed";
}

bool CReport::Finish(std::string& szError) {
  if (m_rFile != nullptr) {
    errno = 0;
    if (std::fflush(m_rFile) != 0 || std::ferror(m_rFile) != 0) Failed(errno);
    if (m_bOwnsFile && std::fclose(m_rFile) != 0) Failed(errno);
    if (m_bOwnsFile) m_rFile = nullptr;
  }
  if (m_szFailure.empty()) return true;
  szError = "cannot write report " + m_szName + ": " + m_szFailure;
  return false;
}

}  // namespace App
