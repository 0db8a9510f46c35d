#include "app/scenes/game_scene.h"

#include <algorithm>
#include <string>

#include "app/scenes/dialog_builders.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/ui.h"
#include "game/launcher/launcher_scene.h"
#include "game/launcher/rope.h"
#include "game/pieces/fx_templates.h"
#include "game/pieces/game_manager.h"
#include "game/pieces/gem.h"
#include "game/pieces/husks_layout.h"
#include "game/pieces/shooter.h"
#include "game/pieces/template.h"
#include "game/pieces/templates.h"
#include "game/play/dialog_back.h"
#include "game/play/fx_scene.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "game/view/canvas_fit.h"
#include "game/view/game_camera.h"

namespace App {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::UiImage;
using engine::UiText;
using engine::Vec2;

constexpr const char* kLayerHud = "HUD";
constexpr const char* kLayerMessages = "Messages";

// The interface is laid out on an 800-unit-wide canvas: 100 units are one world unit on every
// screen from 3:2 to 2:1, so the art's pixels match the play field's.
constexpr Vec2 kReference{800.0f, 1280.0f};
// Where sliding messages and dialogs wait before they are shown: well off the left edge.
constexpr float kOffScreen = -1200.0f;

// The palette of the interface texts.
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCream{1.0f, 0.96f, 0.85f, 1.0f};
constexpr Color kPlum{0.36f, 0.16f, 0.45f, 1.0f};
constexpr Color kDeepPlum{0.25f, 0.09f, 0.33f, 1.0f};

/// What the later build steps need of the earlier ones.
class CGameSceneParts : public engine::Component {
 public:
  Game::CGameManager* rManager = nullptr;
  Game::CGrid* rGrid = nullptr;
  Game::SLauncher sLauncher;
  engine::Canvas* rHudCanvas = nullptr;
  engine::Canvas* rMessageCanvas = nullptr;
  std::string TypeName() const override { return "CGameSceneParts"; }
};

/// Keeps an interface object a fixed distance below the top edge of its canvas, whatever the
/// screen's shape: the HUD hangs from the top of the screen. A backdrop, if given, is
/// stretched across the whole width of a canvas wider than the art.
class CCanvasTop : public engine::Component {
 public:
  explicit CCanvasTop(float fBelowTop) : m_fBelowTop(fBelowTop) {}
  engine::UiImage* Backdrop = nullptr;
  void Start() override { Place(); }
  void LateUpdate() override { Place(); }
  void Place() {
    const engine::Canvas* rCanvas = engine::Canvas::Of(Object());
    if (rCanvas == nullptr) return;
    const Vec2 sSize = rCanvas->Size(engine::CurrentScreenSize());
    engine::Transform& rTransform = GetTransform();
    const engine::Vec3 sAt = rTransform.LocalPosition();
    rTransform.SetLocalPosition({sAt.x, sSize.y * 0.5f - m_fBelowTop, sAt.z});
    if (Backdrop != nullptr) {
      const float fArtWidth = Backdrop->GetSprite().Size().x * 100.0f;
      Backdrop->SetWidth(std::max(fArtWidth, sSize.x));
    }
  }
  std::string TypeName() const override { return "CCanvasTop"; }

 private:
  float m_fBelowTop;
};

CGameSceneParts& Parts(engine::Scene& rScene) {
  for (const auto& rObject : rScene.Objects()) {
    if (auto* rParts = rObject->GetComponent<CGameSceneParts>()) return *rParts;
  }
  // The first step makes it; a later step without it would be a broken recipe.
  return *rScene.CreateObject("Game Scene")->AddComponent<CGameSceneParts>();
}

// --- Interface helpers --------------------------------------------------------------------

SceneObject* UiObject(engine::Scene& rScene, const std::string& szName, SceneObject* rParent, Vec2 sAt) {
  SceneObject* rObject = rScene.CreateObject(szName, rParent);
  rObject->GetTransform().SetLocalPosition({sAt.x, sAt.y, 0.0f});
  return rObject;
}

UiImage* Image(SceneObject* rObject, const char* szSprite, const char* szLayer, Vec2 sSize = {}) {
  auto* rImage = rObject->AddComponent<UiImage>();
  rImage->SetSprite(Game::CTemplate::FindSprite(szSprite));
  if (sSize.x > 0.0f) {
    rImage->SetSize(sSize);
  } else {
    rImage->SetNativeSize();
  }
  rImage->SetSortingLayer(szLayer);
  return rImage;
}

UiImage* Picture(engine::Scene& rScene, const std::string& szName, SceneObject* rParent, Vec2 sAt, const char* szSprite,
                 const char* szLayer, Vec2 sSize = {}) {
  UiImage* rImage = Image(UiObject(rScene, szName, rParent, sAt), szSprite, szLayer, sSize);
  // Decoration: presses fall through to what is under it.
  rImage->SetRaycastTarget(false);
  return rImage;
}

UiText* Text(engine::Scene& rScene, const std::string& szName, SceneObject* rParent, Vec2 sAt, const std::string& szText,
             float fFontSize, Vec2 sSize, Color sColour, const char* szLayer) {
  auto* rText = UiObject(rScene, szName, rParent, sAt)->AddComponent<UiText>();
  rText->SetText(szText);
  rText->SetFontSize(fFontSize);
  rText->SetSize(sSize);
  rText->SetColor(sColour);
  rText->SetSortingLayer(szLayer);
  return rText;
}

engine::UiButton* Button(engine::Scene& rScene, const std::string& szName, SceneObject* rParent, Vec2 sAt,
                         const char* szSprite, float fScale, const char* szLayer, std::function<void()> fnClick) {
  SceneObject* rObject = UiObject(rScene, szName, rParent, sAt);
  rObject->GetTransform().SetLocalScale({fScale, fScale, 1.0f});
  Image(rObject, szSprite, szLayer);
  auto* rButton = rObject->AddComponent<engine::UiButton>();
  rButton->SetOnClick(std::move(fnClick));
  return rButton;
}

engine::Canvas* MakeCanvas(engine::Scene& rScene, const char* szName, int nOrder, engine::Camera* rCamera) {
  SceneObject* rObject = rScene.CreateObject(szName);
  auto* rCanvas = rObject->AddComponent<engine::Canvas>();
  rCanvas->SetReferenceResolution(kReference);
  // Matching the width keeps 100 units to the world unit wherever the whole field is shown.
  rCanvas->SetMatchWidthOrHeight(0.0f);
  rCanvas->SetSortingOrder(nOrder);
  rCanvas->SetCamera(rCamera);
  rObject->AddComponent<CCanvas>(rCanvas);
  return rCanvas;
}

// --- Build steps ------------------------------------------------------------------------

// Step 1: the sorting layers, the sprite sheet and the registry with the bubble templates.
void BuildRegistry(engine::Scene& rScene) {
  engine::SortingLayers::Define(CGameScene::SortingLayers());
  // Which pieces meet: shots meet grid bubbles only, gems meet gems, walls and husks.
  if (engine::physics::World* rWorld = engine::physics::TryGetPhysics()) Game::CPhysicsLayers::SetUp(*rWorld);
  Game::CTemplate::LoadSprites();
  CGameSceneParts& rParts = Parts(rScene);
  SceneObject* rObject = rScene.CreateObject("GameManager");
  rParts.rManager = rObject->AddComponent<Game::CGameManager>();
  Game::MakeBubbleTemplates(*rParts.rManager, rScene);
}

// Step 2: the effects, the shooter, the gem and the rope knot.
void BuildPieceTemplates(engine::Scene& rScene) {
  CGameSceneParts& rParts = Parts(rScene);
  Game::MakeFxTemplates(*rParts.rManager, rScene);
  Game::MakeShooterTemplate(*rParts.rManager, rScene);
  Game::MakeGemTemplate(*rParts.rManager, rScene);
  Game::MakeKnotTemplate(*rParts.rManager, rScene);
}

// Step 3: the grid, the launcher with the camera and background, the husks and walls, and the
// row of stars above the grid.
void BuildPlayField(engine::Scene& rScene) {
  CGameSceneParts& rParts = Parts(rScene);
  SceneObject* rGridObject = rScene.CreateObject("Grid");
  rParts.rGrid = rGridObject->AddComponent<Game::CGrid>();
  rParts.sLauncher = Game::BuildLauncher(rScene, rParts.rGrid);
  SceneObject* rCameraObject = &rParts.sLauncher.rGameCamera->Object();
  Game::CHusksLayout::Build(rScene, rCameraObject, rParts.rGrid);
  rScene.CreateObject("Top Stars")->AddComponent<Game::CTopStars>();
}

// Step 4: the HUD: level, best score and score in a bar along the top, the star gauge under
// them, and the pause and volume buttons.
void BuildHud(engine::Scene& rScene) {
  CGameSceneParts& rParts = Parts(rScene);
  Game::CGrid* rGrid = rParts.rGrid;
  engine::Canvas* rCanvas = MakeCanvas(rScene, "HUD Canvas", 0, rParts.sLauncher.rGameCamera->camera);
  rParts.rHudCanvas = rCanvas;
  SceneObject* rHud = UiObject(rScene, "HUD", &rCanvas->Object(), {0.0f, 0.0f});
  auto* rTop = rHud->AddComponent<CCanvasTop>(0.0f);
  rTop->Backdrop = Picture(rScene, "Bar", rHud, {0.0f, -75.0f}, "hud_bar", kLayerHud);

  struct SCounter {
    const char* szName;
    const char* szCaption;
    const char* szIcon;
    float fX;
    Game::CAnimateNumber** rField;
  };
  const SCounter rCounters[] = {
      {"Level", "LEVEL", "icon_level", -265.0f, &rGrid->Level},
      {"Score", "SCORE", "icon_score", 0.0f, &rGrid->Score},
      {"HiScore", "BEST", "icon_best", 265.0f, &rGrid->HiScore},
  };
  for (const SCounter& sCounter : rCounters) {
    SceneObject* rGroup = UiObject(rScene, sCounter.szName, rHud, {sCounter.fX, -62.0f});
    Picture(rScene, "Slot", rGroup, {0.0f, 0.0f}, "hud_slot", kLayerHud, {200.0f, 62.0f});
    Picture(rScene, "Icon", rGroup, {-92.0f, 0.0f}, sCounter.szIcon, kLayerHud, {58.0f, 58.0f});
    Text(rScene, "Caption", rGroup, {8.0f, 44.0f}, sCounter.szCaption, 20.0f, {180.0f, 26.0f}, kCream, kLayerHud);
    UiText* rNumber = Text(rScene, "Number", rGroup, {14.0f, 0.0f}, "0", 38.0f, {160.0f, 56.0f}, kWhite, kLayerHud);
    auto* rAnimate = rGroup->AddComponent<Game::CAnimateNumber>();
    rAnimate->text = rNumber;
    *sCounter.rField = rAnimate;
  }

  // The gauge: the bar grows to the right from the trough's left end; its stars sit at a
  // third, two thirds and the end of the trough.
  SceneObject* rGauge = UiObject(rScene, "Guage", rHud, {0.0f, -124.0f});
  rGauge->GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
  Picture(rScene, "Frame", rGauge, {0.0f, 0.0f}, "gauge_frame", kLayerHud);
  UiImage* rFill = Picture(rScene, "Fill", rGauge, {-206.0f, 0.0f}, "gauge_fill", kLayerHud);
  rFill->Object().GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
  auto* rGuage = rGauge->AddComponent<Game::CGuage>();
  rGuage->Level = &rFill->Object().GetTransform();
  Game::CStar** rStars[] = {&rGuage->Star1, &rGuage->Star2, &rGuage->Star3};
  const float rAt[] = {0.33f, 0.66f, 0.99f};
  for (int n = 0; n < 3; ++n) {
    UiImage* rImage = Picture(rScene, "Star " + std::to_string(n + 1), rGauge, {-206.0f + 412.0f * rAt[n], 0.0f},
                              "star_empty", kLayerHud);
    auto* rStar = rImage->Object().AddComponent<Game::CStar>();
    rStar->StarOnTexture = Game::CTemplate::FindSprite("star_full");
    rStar->StarOffTexture = Game::CTemplate::FindSprite("star_empty");
    rStar->SetImageComponent(rImage);
    *rStars[n] = rStar;
  }
  rGrid->Guage = rGuage;

  Button(rScene, "Pause", rHud, {-345.0f, -124.0f}, "button_pause", 0.75f, kLayerHud,
         [rGrid] { rGrid->OnButtonPausedClicked(); });
  Button(rScene, "Volume", rHud, {345.0f, -124.0f}, "button_volume", 0.75f, kLayerHud,
         [rGrid] { rGrid->OnButtonVolumeClicked(); });
}

// A hidden message image on the message canvas.
SceneObject* MessageObject(engine::Scene& rScene, const std::string& szName, Vec2 sAt, const char* szSprite,
                           UiImage*& rImage) {
  SceneObject* rObject = UiObject(rScene, szName, &Parts(rScene).rMessageCanvas->Object(), sAt);
  rImage = Image(rObject, szSprite, kLayerMessages);
  rImage->SetRaycastTarget(false);
  rObject->SetActive(false);
  return rObject;
}

// Step 5: the messages of play: goal, count-in, last shots, the win or lose banner.
void BuildMessages(engine::Scene& rScene) {
  CGameSceneParts& rParts = Parts(rScene);
  Game::CGrid* rGrid = rParts.rGrid;
  rParts.rMessageCanvas = MakeCanvas(rScene, "Message Canvas", 1, rParts.sLauncher.rGameCamera->camera);
  UiImage* rImage = nullptr;

  // The goal messages slide in from the left and leave to the right.
  SceneObject* rPopTheTop = MessageObject(rScene, "MessagePopTheTop", {kOffScreen, 120.0f}, "message_pop_the_top", rImage);
  rGrid->MessagePopTheTop = rPopTheTop->AddComponent<Game::CMessageGoal>();
  rPopTheTop->AddComponent<CMessagePopTheTop>();
  SceneObject* rPopInTime = MessageObject(rScene, "MessagePopInTime", {kOffScreen, 120.0f}, "message_pop_in_time", rImage);
  rGrid->MessagePopInTime = rPopInTime->AddComponent<Game::CMessageGoal>();
  rPopInTime->AddComponent<CMessagePopInTime>();

  SceneObject* rReady = MessageObject(rScene, "MessageReadySetGo", {0.0f, 120.0f}, "message_ready", rImage);
  rImage->SetAlpha(0.0f);
  auto* rReadySetGo = rReady->AddComponent<CMessageReadySetGo>();
  rReadySetGo->image = rImage;
  rReadySetGo->Ready = Game::CTemplate::FindSprite("message_ready");
  rReadySetGo->Set = Game::CTemplate::FindSprite("message_set");
  rReadySetGo->Go = Game::CTemplate::FindSprite("message_go");
  rGrid->MessageReadySetGo = rReadySetGo;

  SceneObject* rLastShots = MessageObject(rScene, "Message123", {0.0f, 60.0f}, "message_shots_3", rImage);
  rImage->SetAlpha(0.0f);
  auto* rMessage123 = rLastShots->AddComponent<Game::CMessage123>();
  rMessage123->image = rImage;
  rMessage123->Number = {Game::CTemplate::FindSprite("message_shots_1"), Game::CTemplate::FindSprite("message_shots_2"),
                         Game::CTemplate::FindSprite("message_shots_3")};
  rGrid->Message123 = rMessage123;

  SceneObject* rBanner = MessageObject(rScene, "MessageWinLost", {0.0f, 160.0f}, "banner_win", rImage);
  rImage->SetAlpha(0.0f);
  auto* rWinLost = rBanner->AddComponent<CMessageWinLost>();
  rWinLost->image = rImage;
  rWinLost->Win = Game::CTemplate::FindSprite("banner_win");
  rWinLost->Lost = Game::CTemplate::FindSprite("banner_lose");
  rGrid->MessageWinLost = rWinLost;
}

// A result dialog: the panel with its ribbon and title, hidden off screen.
SceneObject* Dialog(engine::Scene& rScene, const char* szName, UiText*& rTitle) {
  SceneObject* rDialog = UiObject(rScene, szName, &Parts(rScene).rMessageCanvas->Object(), {kOffScreen, 0.0f});
  // Hidden from the start, so that what reacts to being shown waits for the dialog to open.
  rDialog->SetActive(false);
  // The panel takes presses, so that nothing under an open dialog can be aimed at.
  Image(rDialog, "dialog_panel", kLayerMessages);
  Picture(rScene, "Ribbon", rDialog, {0.0f, 372.0f}, "dialog_ribbon", kLayerMessages);
  rTitle = Text(rScene, "Title", rDialog, {0.0f, 385.0f}, "Level", 44.0f, {520.0f, 70.0f}, kWhite, kLayerMessages);
  return rDialog;
}

// Step 6: the win and loss dialogs with their buttons, then the pause, volume and help dialogs.
void BuildDialogs(engine::Scene& rScene) {
  CGameSceneParts& rParts = Parts(rScene);
  Game::CGrid* rGrid = rParts.rGrid;
  UiText* rTitle = nullptr;

  SceneObject* rWon = Dialog(rScene, "MessageWon", rTitle);
  auto* rMessageWon = rWon->AddComponent<Game::CMessageWon>();
  // The back key on a result dialog goes to the map, as its map button does.
  rWon->AddComponent<Game::CDialogBack>([rMessageWon] { rMessageWon->OnButtonPrevious(); });
  rMessageWon->Title = rTitle;
  // A glow that swells behind the stars each time the dialog opens.
  SceneObject& rGlow = Picture(rScene, "Glow", rWon, {0.0f, 205.0f}, "particle_flash", kLayerMessages, {420.0f, 420.0f})->Object();
  rGlow.GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
  rGlow.AddComponent<Game::CLTGrowDelayShrink>(1.3f, 0.35f, 1.4f, 0.6f);
  const Vec2 rStarAt[] = {{-170.0f, 185.0f}, {0.0f, 225.0f}, {170.0f, 185.0f}};
  for (int n = 0; n < 3; ++n) {
    UiImage* rImage = Picture(rScene, "BigStar " + std::to_string(n + 1), rWon, rStarAt[n], "star_big_empty", kLayerMessages);
    rImage->Object().GetTransform().SetLocalScale({n == 1 ? 1.0f : 0.85f, n == 1 ? 1.0f : 0.85f, 1.0f});
    auto* rStar = rImage->Object().AddComponent<Game::CBigStar>();
    rStar->StarOnTexture = Game::CTemplate::FindSprite("star_big_full");
    rStar->StarOffTexture = Game::CTemplate::FindSprite("star_big_empty");
    rStar->SetImageComponent(rImage);
    rMessageWon->BigStars[static_cast<std::size_t>(n)] = rStar;
  }
  Picture(rScene, "Inset", rWon, {0.0f, -10.0f}, "dialog_inset", kLayerMessages, {520.0f, 120.0f});
  UiText* rCaption = Text(rScene, "TextScore", rWon, {0.0f, 30.0f}, "SCORE", 26.0f, {400.0f, 34.0f}, kPlum, kLayerMessages);
  rMessageWon->TextScore = &rCaption->Object();
  rMessageWon->Score = Text(rScene, "Score", rWon, {0.0f, -22.0f}, "0", 60.0f, {480.0f, 70.0f}, kDeepPlum, kLayerMessages);
  UiImage* rNewBest = Picture(rScene, "TextHiScore", rWon, {0.0f, -150.0f}, "label_new_best", kLayerMessages);
  rNewBest->Object().GetTransform().SetLocalScale({0.2f, 0.2f, 1.0f});
  rNewBest->Object().SetActive(false);
  rMessageWon->TextHiScore = &rNewBest->Object();
  Button(rScene, "Previous", rWon, {-190.0f, -300.0f}, "button_previous", 1.0f, kLayerMessages,
         [rMessageWon] { rMessageWon->OnButtonPrevious(); });
  Button(rScene, "Replay", rWon, {0.0f, -300.0f}, "button_replay", 1.0f, kLayerMessages,
         [rMessageWon] { rMessageWon->OnButtonReplay(); });
  Button(rScene, "Next", rWon, {190.0f, -300.0f}, "button_next", 1.0f, kLayerMessages,
         [rMessageWon] { rMessageWon->OnButtonNext(); });
  rGrid->MessageWon = rMessageWon;

  SceneObject* rLost = Dialog(rScene, "MessageLost", rTitle);
  auto* rMessageLost = rLost->AddComponent<Game::CMessageLost>();
  rLost->AddComponent<Game::CDialogBack>([rMessageLost] { rMessageLost->OnQuitLevel(); });
  rMessageLost->Title = rTitle;
  UiImage* rSquirrel = Picture(rScene, "Squirrel", rLost, {0.0f, 120.0f}, "squirrel_sad_0", kLayerMessages);
  // The squirrel hangs its head a little once the dialog is up.
  rSquirrel->Object().AddComponent<Game::CFxShakeRotation>(0.6f, 0.4f, engine::Vec3{0.0f, 0.0f, 8.0f});
  Text(rScene, "Text", rLost, {0.0f, -90.0f}, "Out of shots!\nGive it another go?", 34.0f, {520.0f, 110.0f}, kPlum,
       kLayerMessages);
  Button(rScene, "QuitLevel", rLost, {-120.0f, -300.0f}, "button_map", 1.0f, kLayerMessages,
         [rMessageLost] { rMessageLost->OnQuitLevel(); });
  Button(rScene, "TryAgain", rLost, {120.0f, -300.0f}, "button_replay", 1.0f, kLayerMessages,
         [rMessageLost] { rMessageLost->OnTryAgain(); });
  rGrid->MessageLost = rMessageLost;

  // The pause, volume and help dialogs, over every other message.
  BuildPlayDialogs(rScene, &rParts.rMessageCanvas->Object(), *rGrid);
}

}  // namespace

const std::vector<std::string>& CGameScene::SortingLayers() {
  static const std::vector<std::string> rNames = {"Background", "Default", "Bubbles", "Effects",
                                                  "Foreground", kLayerHud, kLayerMessages};
  return rNames;
}

std::vector<engine::SceneStep> CGameScene::Recipe() {
  return {BuildRegistry, BuildPieceTemplates, BuildPlayField, BuildHud, BuildMessages, BuildDialogs};
}

void CGameScene::Register(engine::Scenes& rScenes) { rScenes.Register(SCENE_NAME, Recipe()); }

}  // namespace App
