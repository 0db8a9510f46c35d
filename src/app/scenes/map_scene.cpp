// The map: one section of ten levels, its title, the pips and the section buttons.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/flow/clicks.h"
#include "app/scenes/shell_scenes.h"
#include "app/scenes/shell_ui.h"
#include "base/texts.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "game/play/button_focus.h"
#include "game/play/dialogs.h"
#include "game/play/message_play.h"
#include "levels/levels.h"
#include "map/background.h"
#include "map/level.h"
#include "map/pips.h"
#include "map/section.h"

namespace App {

namespace {

engine::Sprite UiSprite(const std::string& szName) { return engine::Sprite::Load("Sprites/sprites/" + szName); }

// The renderer starts with section 0's picture, and the component gets that same renderer together
// with the pictures of all ten sections.
Map::CBackground* AddMapBackground(engine::Scene& rScene) {
  engine::SpriteRenderer* rSprite = AddBackdrop(rScene, "background_section_0", "Background");
  auto* rBackground = rSprite->Object().AddComponent<Map::CBackground>();
  rBackground->SpriteComponent = rSprite;
  // Pointers to the ten separate fields, in section order, let one loop fill them: n = 3 loads
  // background_section_3 into BackgroundSprite3. Swapping two entries would show the wrong picture
  // for two sections.
  engine::Sprite* rSprites[] = {&rBackground->BackgroundSprite0, &rBackground->BackgroundSprite1,
                                &rBackground->BackgroundSprite2, &rBackground->BackgroundSprite3,
                                &rBackground->BackgroundSprite4, &rBackground->BackgroundSprite5,
                                &rBackground->BackgroundSprite6, &rBackground->BackgroundSprite7,
                                &rBackground->BackgroundSprite8, &rBackground->BackgroundSprite9};
  for (int n = 0; n < 10; ++n) {
    *rSprites[n] = engine::Sprite::Load("Backgrounds/background_section_" + std::to_string(n));
  }
  return rBackground;
}

Map::CLevel* AddLevelButton(engine::Scene& rScene, engine::SceneObject* rBoard, int nButton,
                            Game::CMessagePlay* rMessagePlay) {
  // Named for now after its place; the section names it after its level when it starts.
  engine::UiButton* rButton =
      AddButton(rScene, "Level " + std::to_string(nButton), rBoard, "level_button", {0.0f, 0.0f}, {});
  engine::SceneObject* rObject = &rButton->Object();
  auto* rLevel = rObject->AddComponent<Map::CLevel>();
  rButton->SetOnClick([rLevel] { rLevel->OnClick(); });
  rLevel->ButtonImage = rObject->GetComponent<engine::UiImage>();
  rLevel->OpenTexture = UiSprite("level_button");
  rLevel->LockedTexture = UiSprite("level_button_locked");
  rLevel->MessagePlay = rMessagePlay;

  engine::UiText* rNumber = AddText(rScene, "Number", rObject, "", 58.0f, {100.0f, 76.0f}, {0.0f, 4.0f}, TEXT_LIGHT);
  rLevel->TextObject = rNumber->Object().AddComponent<Map::CText>();
  rLevel->TextObject->TextComponent = rNumber;

  engine::UiImage* rStarsImage = AddImage(rScene, "Stars", rObject, "map_stars_0", {0.0f, -62.0f});
  rStarsImage->SetSize({120.0f, 45.0f});
  auto* rStars = rStarsImage->Object().AddComponent<Map::CStars>();
  rStars->ImageComponent = rStarsImage;
  rStars->StarTexture0 = UiSprite("map_stars_0");
  rStars->StarTexture1 = UiSprite("map_stars_1");
  rStars->StarTexture2 = UiSprite("map_stars_2");
  rStars->StarTexture3 = UiSprite("map_stars_3");
  rLevel->StarsObject = rStars;

  rLevel->PadlockImage = AddImage(rScene, "Padlock", rObject, "padlock", {0.0f, 0.0f});
  // A won level wears a tick on its rim, so that a win without a star is told from a level
  // not yet played.
  engine::UiImage* rCleared = AddImage(rScene, "Cleared", rObject, "button_tick", {40.0f, 38.0f});
  rCleared->SetSize({46.0f, 46.0f});
  rCleared->SetVisible(false);
  rLevel->ClearedImage = rCleared;

  // The player's own levels wear a pencil to edit them and, in a browser, an arrow to
  // download them.
  engine::UiButton* rEdit =
      AddButton(rScene, "Edit", rObject, "button_edit", {-42.0f, 40.0f}, [rLevel] { rLevel->OnClickEdit(); });
  rEdit->Object().GetComponent<engine::UiImage>()->SetSize({50.0f, 50.0f});
  rEdit->Object().SetActive(false);
  rLevel->EditButton = &rEdit->Object();
  engine::UiButton* rDownload = AddButton(rScene, "Download", rObject, "button_download", {52.0f, -18.0f},
                                          [rLevel] { rLevel->OnClickDownload(); });
  rDownload->Object().GetComponent<engine::UiImage>()->SetSize({44.0f, 44.0f});
  rDownload->Object().SetActive(false);
  rLevel->DownloadButton = &rDownload->Object();
  return rLevel;
}

// Builds a row of one pip per section, all starting at the row's centre with the "off" picture.
Map::CPips* AddPips(engine::Scene& rScene, engine::SceneObject* rCanvas, engine::Vec2 sAt) {
  engine::SceneObject* rRow = AddUiObject(rScene, "Pips", rCanvas, sAt);
  auto* rRect = rRow->AddComponent<engine::UiImage>();
  rRect->SetVisible(false);  // only its rectangle is used: the pips spread across it
  rRect->SetRaycastTarget(false);
  rRect->SetSize({360.0f, 40.0f});
  // Loaded once before the loop, and given to each pip.
  const engine::Sprite sOn = UiSprite("pip_on");
  const engine::Sprite sOff = UiSprite("pip_off");
  for (int n = 0; n < Map::CSection::TOTAL_SECTIONS; ++n) {
    engine::UiImage* rImage = AddImage(rScene, "Pip" + std::to_string(n), rRow, "pip_off", {0.0f, 0.0f});
    auto* rPip = rImage->Object().AddComponent<Map::CPip>();
    rPip->ImageComponent = rImage;
    rPip->PipOnTexture = sOn;
    rPip->PipOffTexture = sOff;
  }
  // Added after its pips: it takes them and spreads them when it wakes.
  return rRow->AddComponent<Map::CPips>();
}

}  // namespace

void BuildMapScene(engine::Scene& rScene) {
  // The map is the table's own: a shared level played before it is over.
  Game::CLevels::EndSharedLevel();
  const SView sView = BuildView(rScene, {0.4f, 0.7f, 0.95f, 1.0f});
  engine::SceneObject* rCanvas = sView.rCanvasObject;
  Map::CBackground* rBackground = AddMapBackground(rScene);

  engine::SceneObject* rController = rScene.CreateObject("Section");
  auto* rSection = rController->AddComponent<Map::CSection>();
  rSection->BackgroundObject = rBackground;

  AddImage(rScene, "TitleRibbon", rCanvas, "map_title_ribbon", {0.0f, 450.0f});
  rSection->TextComponent =
      AddText(rScene, "SectionTitle", rCanvas, "", 58.0f, {480.0f, 90.0f}, {0.0f, 462.0f}, TEXT_LIGHT);
  AddImage(rScene, "Board", rCanvas, "map_board", {0.0f, 30.0f});
  engine::SceneObject* rButtons = AddUiObject(rScene, "Levels", rCanvas, {0.0f, 0.0f});

  // The dialogs are built last so that they draw over the map; the buttons learn of the play
  // dialog once it exists.
  std::vector<Map::CLevel*> rLevels;
  for (int n = 0; n < Map::CSection::nLevelsPreSection; ++n)
    rLevels.push_back(AddLevelButton(rScene, rButtons, n, nullptr));
  rSection->LevelObjects = rLevels;

  rSection->PipsObject = AddPips(rScene, rCanvas, {0.0f, -330.0f});
  engine::UiButton* rLeft =
      AddButton(rScene, "Left", rCanvas, "button_left", {-270.0f, -330.0f}, [rSection] { rSection->OnClickLeft(); });
  engine::UiButton* rRight =
      AddButton(rScene, "Right", rCanvas, "button_right", {270.0f, -330.0f}, [rSection] { rSection->OnClickRight(); });
  rSection->ButtonLeft = &rLeft->Object();
  rSection->ButtonRight = &rRight->Object();

  // Once the last level is won, every section says so under the pips; where the developer-page
  // button takes that place, the words alone sit between the board and the pips.
  const bool bWebButton = !std::string(CClickToWeb::DEVELOPER_URL).empty();
  engine::SceneObject* rComplete = AddUiObject(rScene, "GameComplete", rCanvas, {0.0f, bWebButton ? -280.0f : -395.0f});
  if (!bWebButton) AddImage(rScene, "Stars", rComplete, "map_stars_3", {0.0f, 0.0f})->SetSize({120.0f, 45.0f});
  AddOutlinedText(rScene, "Words", rComplete, Tr("All 100 levels won!"), 34.0f, {640.0f, 50.0f},
                  {0.0f, bWebButton ? 0.0f : -40.0f}, {1.0f, 0.88f, 0.92f, 1.0f}, 3.0f);
  rComplete->SetActive(false);
  rSection->GameCompleteMark = rComplete;

  // The maker's page in the store, when the build names one.
  if (bWebButton) {
    engine::UiImage* rWeb = AddImage(rScene, "Web", rCanvas, "button_wide_blue", {0.0f, -450.0f}, true);
    rWeb->Object().GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    rWeb->Object().AddComponent<CClickToWeb>();
    rSection->WebButton = &rWeb->Object();
    AddText(rScene, "Label", &rWeb->Object(), Tr("More games"), 44.0f, {280.0f, 80.0f}, {0.0f, 6.0f}, TEXT_LIGHT);
  }

  // The player's own levels: the way there from the sections, and on their pages a new level
  // and (in a browser) an upload.
  auto wideButton = [&](const std::string& szName, const char* szSprite, engine::Vec2 sAt, const std::string& szLabel,
                        std::function<void()> fnClick) {
    engine::UiButton* rButton = AddButton(rScene, szName, rCanvas, szSprite, sAt, std::move(fnClick));
    AddText(rScene, "Label", &rButton->Object(), szLabel, 32.0f, {270.0f, 70.0f}, {0.0f, 5.0f}, TEXT_LIGHT);
    return &rButton->Object();
  };
  rSection->MyLevelsButton = wideButton("MyLevels", "button_wide_green", {0.0f, -560.0f}, Tr("Your levels"),
                                        [rSection] { rSection->OnClickMyLevels(); });
  rSection->MakeLevelButton = wideButton("MakeLevel", "button_wide_green", {0.0f, -330.0f}, Tr("Make a level"),
                                         [] { Map::CSection::OpenEditor(nullptr); });
  rSection->ImportButton = wideButton("ImportLevel", "button_wide_blue", {0.0f, -450.0f}, Tr("Import a level"),
                                      [rSection] { rSection->OnClickImport(); });
  rSection->MakeLevelButton->SetActive(false);
  rSection->ImportButton->SetActive(false);

  rSection->MessagePlay = Game::CMessagePlay::Build(rScene, rCanvas);
  rSection->MessageExit = CMessageExit::Build(rScene, rCanvas);
  for (Map::CLevel* rLevel : rLevels) rLevel->MessagePlay = rSection->MessagePlay;
  rSection->Position();

  // The keys start on the level to play next, when this section shows it (the player's levels
  // have no such level).
  auto* rFocus = rCanvas->AddComponent<Game::CButtonFocus>();
  rFocus->Default = [rLevels]() -> engine::UiButton* {
    if (Map::CSection::MinePage >= 0) return nullptr;
    const std::int32_t nHighest = Game::CLevels::HighestLevel();
    if (nHighest / Map::CSection::nLevelsPreSection != Game::CLevels::CurrentSection()) return nullptr;
    const auto nAt = static_cast<std::size_t>(nHighest % Map::CSection::nLevelsPreSection);
    return nAt < rLevels.size() ? rLevels[nAt]->Object().GetComponent<engine::UiButton>() : nullptr;
  };
}

}  // namespace App
