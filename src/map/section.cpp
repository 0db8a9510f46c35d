/*
 * Fills the Map scene's ten level buttons, either with one section of the game's levels or with
 * one page of the player's own. The static MinePage picks between them: -1 stands for the
 * sections, 0 and up for a page. To move, a handler sets MinePage or the current section and loads
 * the Map scene again; Start then reads that state and fills the buttons, handing over to
 * StartMine for the player's pages. The state must therefore be set before the load. Update gives
 * the back key the same route, once any open dialog has had its chance to take it.
 */
#include "map/section.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "base/texts.h"
#include "engine/backend/web_host.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/ui.h"
#include "engine/tween/tweens.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"
#include "game/play/message_play.h"
#include "levels/levels.h"
#include "levels/my_levels.h"
#include "map/background.h"
#include "map/level.h"
#include "map/pips.h"

namespace Map {

namespace {

constexpr const char* SCENE_MAP_NAME = "Map";

// Canvas positions of the ten buttons: two rows of four and two in the middle below.
constexpr std::array<engine::Vec3, CSection::nLevelsPreSection> BUTTON_POSITIONS = {{
    {-186.0f, 197.0f, 0.0f},
    {-62.0f, 197.0f, 0.0f},
    {62.0f, 197.0f, 0.0f},
    {186.0f, 197.0f, 0.0f},
    {-186.0f, 32.0f, 0.0f},
    {-62.0f, 32.0f, 0.0f},
    {62.0f, 32.0f, 0.0f},
    {186.0f, 32.0f, 0.0f},
    {-62.0f, -133.0f, 0.0f},
    {62.0f, -133.0f, 0.0f},
}};

// MinePage has to be reset here, or Start would show the player's levels again instead of the
// section.
void ShowSection(std::int32_t nSection) {
  CSection::MinePage = -1;
  Game::CLevels::SetCurrentSection(nSection);
  engine::GetScenes().Load(SCENE_MAP_NAME);
}

void ShowMine(std::int32_t nPage) {
  CSection::MinePage = nPage;
  engine::GetScenes().Load(SCENE_MAP_NAME);
}

void SetActive(engine::SceneObject* rObject, bool bActive) {
  if (rObject != nullptr) rObject->SetActive(bActive);
}

// A file the browser's page was given: a copy goes into the player's levels.
void ImportChosen(const std::filesystem::path& sFile) {
  std::string szError;
  const std::optional<std::string> szName = Game::CMyLevels::Import(sFile, szError);
  if (!szName) {
    engine::Log(engine::LogLevel::Error, "cannot import the level: " + szError);
    return;
  }
  // The list shows it from its last page.
  const auto nLevels = static_cast<std::int32_t>(Game::CMyLevels::List().size());
  // Taking one off first keeps a full page from pointing past itself: 10 levels give 9 / 10 = page
  // 0, 21 give 20 / 10 = page 2. The max covers an empty list.
  ShowMine(std::max(0, nLevels - 1) / CSection::nLevelsPreSection);
}

}  // namespace

// Indexed by section number, so the order matters. The names are stored as written and go through
// Tr when Start shows them.
const std::array<const char*, CSection::TOTAL_SECTIONS> CSection::SectionNames = {
    TrNoop("Bubbles"),  TrNoop("Stone"), TrNoop("Glass"), TrNoop("Mystery"), TrNoop("Spikes"),
    TrNoop("Electric"), TrNoop("Evil"),  TrNoop("Swap"),  TrNoop("Poison"),  TrNoop("Drip")};

// The player's pages lie to the left-hand way back: page 2 goes to 1, then 0, then to the section
// that was current before, which the pages leave unchanged. The step to section - 1 has no lower
// check here; Start hides the left button on section 0.
void CSection::OnClickLeft() {
  if (MinePage > 0) {
    ShowMine(MinePage - 1);
  } else if (MinePage == 0) {
    ShowSection(Game::CLevels::CurrentSection());
  } else {
    ShowSection(Game::CLevels::CurrentSection() - 1);
  }
}

void CSection::OnClickRight() {
  if (MinePage >= 0) {
    // May ask for a page past the end; StartMine clamps it.
    ShowMine(MinePage + 1);
  } else {
    ShowSection(Game::CLevels::CurrentSection() + 1);
  }
}

void CSection::OnClickMyLevels() { ShowMine(0); }

void CSection::OnClickImport() { engine::backend::web::ChooseFile(ImportChosen); }

bool CSection::EditorThere() { return engine::GetScenes().IsRegistered(SCENE_EDITOR_NAME); }

void CSection::OpenEditor(const Game::SLevelFile* rFile) {
  if (!EditorThere()) return;
  // The draft is handed over before the editor scene is loaded. With rFile null, or no OpenDraft
  // set, the editor opens without being given a level.
  if (rFile != nullptr && OpenDraft != nullptr) OpenDraft(*rFile);
  engine::GetScenes().Load(SCENE_EDITOR_NAME);
}

void CSection::Position() {
  // Bounded by both lists, so buttons beyond the tenth keep their place.
  for (std::size_t i = 0; i < LevelObjects.size() && i < BUTTON_POSITIONS.size(); ++i) {
    CLevel* rLevel = LevelObjects[i];
    if (rLevel == nullptr) continue;
    rLevel->GetTransform().SetLocalPosition(BUTTON_POSITIONS[i]);
    if (rLevel->TextObject != nullptr) rLevel->TextObject->SetEnabled(false);
  }
}

void CSection::Start() {
  if (MinePage >= 0) {
    StartMine();
    return;
  }
  SetActive(MyLevelsButton, true);
  SetActive(MakeLevelButton, false);
  SetActive(ImportButton, false);
  const std::int32_t nSection = Game::CLevels::CurrentSection();
  if (BackgroundObject != nullptr) BackgroundObject->SetNumber(nSection);
  if (PipsObject != nullptr) PipsObject->SetNumber(nSection);
  if (TextComponent != nullptr) TextComponent->SetText(Tr(SectionNames[static_cast<std::size_t>(nSection)]));
  if (GameCompleteMark != nullptr) GameCompleteMark->SetActive(Game::CLevels::GameComplete());
  // The two ends of the row have no neighbour, and the click handlers do not check for one, so
  // hiding the button is what keeps the section within 0 to 9.
  if (nSection == 0 && ButtonLeft != nullptr) ButtonLeft->SetActive(false);
  if (nSection == TOTAL_SECTIONS - 1 && ButtonRight != nullptr) ButtonRight->SetActive(false);

  const std::int32_t nHighest = Game::CLevels::HighestLevel();
  for (std::size_t i = 0; i < LevelObjects.size(); ++i) {
    CLevel* rLevel = LevelObjects[i];
    if (rLevel == nullptr) continue;
    // Level indexes run on across sections: button 7 of section 3 is level 3 * 10 + 7 = 37.
    const std::int32_t n = nSection * nLevelsPreSection + static_cast<std::int32_t>(i);
    // A level whose file is missing or broken stays locked, whatever the progress.
    rLevel->SetLocked(nHighest < n || !Game::CLevels::IsPlayable(n));
    rLevel->SetLevel(n);
    rLevel->SetStars(Game::CLevels::GetStars(n));
    rLevel->SetCleared(Game::CLevels::IsWon(n));
  }

  // Marks the furthest open level, and just on its own section: 37 pulses button 7 when section 3
  // is shown. An index past the last section matches none, so nothing pulses.
  const std::size_t nPulsing = static_cast<std::size_t>(nHighest % nLevelsPreSection);
  if (nSection == nHighest / nLevelsPreSection && nPulsing < LevelObjects.size() && LevelObjects[nPulsing] != nullptr) {
    engine::GetTweens()
        .Scale(LevelObjects[nPulsing]->Object(), {1.15f, 1.15f, 0.0f}, 1.0f)
        .SetEase(engine::Ease::InExpo)
        .SetPingPong(-1);
  }

  if (Game::CLevels::AutoPlayMessage()) {
    if (MessagePlay != nullptr && Game::CLevels::IsPlayable(Game::CLevels::CurrentLevel())) {
      MessagePlay->Show(Game::CLevels::CurrentLevel(), Game::CLevels::HiScore(), Game::CLevels::Stars());
    }
    // Cleared even when no dialog was shown, so the request does not come back on a later visit.
    Game::CLevels::SetAutoPlayMessage(false);
  }
}

void CSection::StartMine() {
  // Drops a pending play dialog, which belongs to a section's level and would otherwise open on
  // the next return to the sections.
  Game::CLevels::SetAutoPlayMessage(false);
  const std::vector<Game::SMyLevel> rMine = Game::CMyLevels::List();
  const auto nLevels = static_cast<std::int32_t>(rMine.size());
  // Rounds up: 20 levels give 29 / 10 = 2 pages, 21 give 3. An empty list still has one page,
  // which keeps the clamp's range valid.
  const std::int32_t nPages = std::max(1, (nLevels + nLevelsPreSection - 1) / nLevelsPreSection);
  // The page asked for may no longer exist, for example after levels were removed from the folder.
  MinePage = std::clamp(MinePage, 0, nPages - 1);
  if (BackgroundObject != nullptr) BackgroundObject->SetNumber(Game::CLevels::CurrentSection());
  if (TextComponent != nullptr) TextComponent->SetText(Tr("Your levels"));
  SetActive(PipsObject != nullptr ? &PipsObject->Object() : nullptr, false);
  SetActive(GameCompleteMark, false);
  SetActive(WebButton, false);
  SetActive(MyLevelsButton, false);
  // Shown on page 0 too, where it leads back to the sections.
  SetActive(ButtonLeft, true);
  SetActive(ButtonRight, MinePage + 1 < nPages);
  SetActive(MakeLevelButton, EditorThere());
  SetActive(ImportButton, engine::backend::web::InBrowser());

  // Editing needs both the editor scene and a way to hand it the level; the button for making a
  // new level needs just the scene.
  const bool bEditable = EditorThere() && OpenDraft != nullptr;
  for (std::size_t i = 0; i < LevelObjects.size(); ++i) {
    CLevel* rLevel = LevelObjects[i];
    if (rLevel == nullptr) continue;
    const std::int32_t n = MinePage * nLevelsPreSection + static_cast<std::int32_t>(i);
    // Buttons past the end of the list are hidden: with 21 levels, page 2 shows button 0 and hides
    // the other nine.
    rLevel->Object().SetActive(n < nLevels);
    if (n < nLevels) rLevel->SetMine(n, rMine[static_cast<std::size_t>(n)], bEditable);
    // A broken file is listed locked; the log says why, for whoever looks after the folder.
    if (n < nLevels && !rMine[static_cast<std::size_t>(n)].sFile) {
      engine::Log(engine::LogLevel::Warning, "your level " + rMine[static_cast<std::size_t>(n)].szName +
                                                 " cannot be played: " + rMine[static_cast<std::size_t>(n)].szBroken);
    }
  }
}

void CSection::Update() {
  if (!engine::Engine::Exists() || engine::Engine::Current().input == nullptr) return;
  if (!engine::GetInput().BackReleased()) return;
  // An open dialog takes the key as its close button.
  if (Game::CDialogBack::TakeBackKey()) return;
  if (MinePage >= 0) {
    // Back does what the left button does, so from page 0 it returns to the current section.
    OnClickLeft();
    return;
  }
  const std::int32_t nSection = Game::CLevels::CurrentSection();
  if (nSection == 0) {
    // Section 0 has nothing before it, so back brings up the exit dialog there.
    if (MessageExit != nullptr) MessageExit->Show();
  } else {
    ShowSection(nSection - 1);
  }
}

}  // namespace Map
