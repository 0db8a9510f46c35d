#include "app/scenes/game_scene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/shell_ui.h"
#include "base/texts.h"
#include "engine/core/scene_object.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/ui.h"
#include "game/pieces/template.h"
#include "game/play/dialogs.h"
#include "game/play/grid_play.h"
#include "game/play/hud.h"
#include "game/play/messages.h"
#include "game/play/play_scene.h"
#include "game/view/canvas_fit.h"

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
// The pause and volume buttons: 112-unit pictures at this scale make a touch target of at
// least 44 px on a screen 360 px wide, the smallest a finger hits reliably.
constexpr float kHudButtonScale = 0.9f;
// Their centres' height on the HUD: their lower edges stay where the bar ends (at -166), which
// the top row of the field is kept below.
constexpr float kHudButtonY = -166.0f + 56.0f * kHudButtonScale;

// The palette of the HUD's texts.
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kCream{1.0f, 0.96f, 0.85f, 1.0f};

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

/// The words of a message that shows one of a few pictures: the caption of the picture
/// shown, in the player's language, written before each frame is drawn.
class CPictureCaption : public engine::Component {
 public:
  using Captions = std::vector<std::pair<engine::Sprite, std::string>>;
  CPictureCaption(const UiImage* rImage, UiText* rText, Captions rCaptions)
      : m_rImage(rImage), m_rText(rText), m_rCaptions(std::move(rCaptions)) {}
  void Start() override { LateUpdate(); }
  void LateUpdate() override {
    for (const auto& [sSprite, szCaption] : m_rCaptions) {
      if (m_rImage->GetSprite() == sSprite && m_rText->Text() != szCaption) m_rText->SetText(szCaption);
    }
  }
  std::string TypeName() const override { return "CPictureCaption"; }

 private:
  const UiImage* m_rImage;
  UiText* m_rText;
  Captions m_rCaptions;
};

Game::CPlayScene& Play(engine::Scene& rScene) { return Game::CPlayScene::Of(rScene); }

// A picture at a size of its own; presses pass through it.
UiImage* Picture(engine::Scene& rScene, const std::string& szName, SceneObject* rParent, Vec2 sAt, const char* szSprite,
                 Vec2 sSize) {
  UiImage* rImage = AddImage(rScene, szName, rParent, szSprite, sAt);
  rImage->SetSize(sSize);
  return rImage;
}

engine::UiButton* ScaledButton(engine::Scene& rScene, const std::string& szName, SceneObject* rParent, Vec2 sAt,
                               const char* szSprite, float fScale, std::function<void()> fnClick) {
  engine::UiButton* rButton = AddButton(rScene, szName, rParent, szSprite, sAt, std::move(fnClick));
  rButton->Object().GetTransform().SetLocalScale({fScale, fScale, 1.0f});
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
  Game::CTemplate::LoadSprites();
  Play(rScene).AddRegistry();
}

// Step 2: the effects, the shooter, the gem and the rope knot.
void BuildPieceTemplates(engine::Scene& rScene) {
  Play(rScene).AddPieceTemplates({.bEffects = true, .bShooter = true, .bGem = true, .bKnot = true});
}

// Step 3: the grid, the launcher with the camera and background, the husks and walls, and the
// row of stars above the grid.
void BuildPlayField(engine::Scene& rScene) {
  Play(rScene).AddGrid(true).AddLauncher().AddHusks();
  rScene.CreateObject("Top Stars")->AddComponent<Game::CTopStars>();
}

// Step 4: the HUD: level, best score and score in a bar along the top, the star gauge under
// them, and the pause and volume buttons.
void BuildHud(engine::Scene& rScene) {
  Game::CPlayScene& rPlay = Play(rScene);
  Game::CGrid* rGrid = rPlay.Grid;
  engine::Canvas* rCanvas = MakeCanvas(rScene, "HUD Canvas", 0, rPlay.Camera);
  rPlay.HudCanvas = rCanvas;
  SceneObject* rHud = AddUiObject(rScene, "HUD", &rCanvas->Object(), {0.0f, 0.0f});
  auto* rTop = rHud->AddComponent<CCanvasTop>(0.0f);
  rTop->Backdrop = AddImage(rScene, "Bar", rHud, "hud_bar", {0.0f, -75.0f});

  struct SCounter {
    const char* szName;
    const char* szCaption;
    const char* szIcon;
    float fX;
    Game::CAnimateNumber** rField;
  };
  const SCounter rCounters[] = {
      {"Level", TrNoop("LEVEL"), "icon_level", -265.0f, &rGrid->Level},
      {"Score", TrNoop("SCORE"), "icon_score", 0.0f, &rGrid->Score},
      {"HiScore", TrNoop("BEST"), "icon_best", 265.0f, &rGrid->HiScore},
  };
  for (const SCounter& sCounter : rCounters) {
    SceneObject* rGroup = AddUiObject(rScene, sCounter.szName, rHud, {sCounter.fX, -62.0f});
    Picture(rScene, "Slot", rGroup, {0.0f, 0.0f}, "hud_slot", {200.0f, 62.0f});
    Picture(rScene, "Icon", rGroup, {-92.0f, 0.0f}, sCounter.szIcon, {58.0f, 58.0f});
    AddText(rScene, "Caption", rGroup, Tr(sCounter.szCaption), 20.0f, {180.0f, 26.0f}, {8.0f, 44.0f}, kCream);
    UiText* rNumber = AddText(rScene, "Number", rGroup, "0", 38.0f, {160.0f, 56.0f}, {14.0f, 0.0f}, kWhite);
    auto* rAnimate = rGroup->AddComponent<Game::CAnimateNumber>();
    rAnimate->text = rNumber;
    *sCounter.rField = rAnimate;
    rPlay.Promise(std::string("CGrid.") + sCounter.szName, sCounter.rField);
    rPlay.Promise("CAnimateNumber.text", &rAnimate->text);
  }

  // The gauge: the bar grows to the right from the trough's left end; its stars sit at a
  // third, two thirds and the end of the trough.
  SceneObject* rGauge = AddUiObject(rScene, "Guage", rHud, {0.0f, -124.0f});
  rGauge->GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
  AddImage(rScene, "Frame", rGauge, "gauge_frame", {0.0f, 0.0f});
  UiImage* rFill = AddImage(rScene, "Fill", rGauge, "gauge_fill", {-206.0f, 0.0f});
  rFill->Object().GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
  auto* rGuage = rGauge->AddComponent<Game::CGuage>();
  rGuage->Level = &rFill->Object().GetTransform();
  Game::CStar** rStars[] = {&rGuage->Star1, &rGuage->Star2, &rGuage->Star3};
  const float rAt[] = {0.33f, 0.66f, 0.99f};
  for (int n = 0; n < 3; ++n) {
    UiImage* rImage =
        AddImage(rScene, "Star " + std::to_string(n + 1), rGauge, "star_empty", {-206.0f + 412.0f * rAt[n], 0.0f});
    auto* rStar = rImage->Object().AddComponent<Game::CStar>();
    rStar->StarOnTexture = Game::CTemplate::FindSprite("star_full");
    rStar->StarOffTexture = Game::CTemplate::FindSprite("star_empty");
    rStar->SetImageComponent(rImage);
    *rStars[n] = rStar;
    rPlay.Promise("CGuage.Star" + std::to_string(n + 1), rStars[n]);
  }
  rGrid->Guage = rGuage;
  rPlay.Promise("CGrid.Guage", &rGrid->Guage);
  rPlay.Promise("CGuage.Level", &rGuage->Level);

  ScaledButton(rScene, "Pause", rHud, {-345.0f, kHudButtonY}, "button_pause", kHudButtonScale,
               [rGrid] { rGrid->OnButtonPausedClicked(); });
  ScaledButton(rScene, "Volume", rHud, {345.0f, kHudButtonY}, "button_volume", kHudButtonScale,
               [rGrid] { rGrid->OnButtonVolumeClicked(); });
  SetSortingLayerTree(*rHud, kLayerHud);
}

// A hidden message picture on the message canvas.
SceneObject* MessageObject(engine::Scene& rScene, const std::string& szName, Vec2 sAt, const char* szSprite,
                           UiImage*& rImage) {
  rImage = AddImage(rScene, szName, &Play(rScene).MessageCanvas->Object(), szSprite, sAt);
  rImage->SetSortingLayer(kLayerMessages);
  SceneObject* rObject = &rImage->Object();
  rObject->SetActive(false);
  return rObject;
}

// Step 5: the messages of play: goal, count-in, last shots, the win or lose banner.
void BuildMessages(engine::Scene& rScene) {
  Game::CPlayScene& rPlay = Play(rScene);
  Game::CGrid* rGrid = rPlay.Grid;
  rPlay.MessageCanvas = MakeCanvas(rScene, "Message Canvas", 1, rPlay.Camera);
  UiImage* rImage = nullptr;

  // The goal messages slide in from the left and leave to the right; the goal is written on
  // the ribbon in the player's language.
  auto goalText = [&rScene](SceneObject* rMessage, const char* szGoal) {
    UiText* rText = AddText(rScene, "Goal", rMessage, Tr(szGoal), 64.0f, {520.0f, 100.0f}, {0.0f, 10.0f}, TEXT_LIGHT);
    rText->SetSortingLayer(kLayerMessages);
  };
  SceneObject* rPopTheTop =
      MessageObject(rScene, "MessagePopTheTop", {DIALOG_HIDDEN_LEFT, 120.0f}, "message_goal_ribbon", rImage);
  goalText(rPopTheTop, TrNoop("Pop them all!"));
  rGrid->MessagePopTheTop = rPopTheTop->AddComponent<Game::CMessageGoal>();
  rPopTheTop->AddComponent<CMessagePopTheTop>();
  SceneObject* rPopInTime =
      MessageObject(rScene, "MessagePopInTime", {DIALOG_HIDDEN_LEFT, 120.0f}, "message_goal_ribbon", rImage);
  goalText(rPopInTime, TrNoop("Pop in time!"));
  rGrid->MessagePopInTime = rPopInTime->AddComponent<Game::CMessageGoal>();
  rPopInTime->AddComponent<CMessagePopInTime>();

  // The count-in is lettering straight over the sky: light words with a dark edge, each in
  // the tint its word always had (blue, gold, green), "Go!" the biggest.
  SceneObject* rReady = AddUiObject(rScene, "MessageReadySetGo", &rPlay.MessageCanvas->Object(), {0.0f, 120.0f});
  rReady->SetActive(false);
  auto* rReadySetGo = rReady->AddComponent<CMessageReadySetGo>();
  struct SWord {
    const char* szName;
    const char* szText;
    float fSize;
    engine::Color sTint;
  };
  const std::array<SWord, 3> sWords{{{"Ready", TrNoop("Ready?"), 110.0f, {0.80f, 0.93f, 1.0f, 1.0f}},
                                     {"Set", TrNoop("Set..."), 110.0f, {1.0f, 0.93f, 0.72f, 1.0f}},
                                     {"Go", TrNoop("Go!"), 150.0f, {0.80f, 0.98f, 0.74f, 1.0f}}}};
  for (std::size_t n = 0; n != sWords.size(); ++n) {
    const SWord& sWord = sWords[n];
    UiText* rWord = AddOutlinedText(rScene, sWord.szName, rReady, Tr(sWord.szText), sWord.fSize, {760.0f, 200.0f},
                                    {0.0f, 0.0f}, sWord.sTint, 5.0f);
    SceneObject* rWordObject = &rWord->GetTransform().Parent()->Object();
    SetSortingLayerTree(*rWordObject, kLayerMessages);
    for (engine::Transform* rPart : rWordObject->GetTransform().Children()) {
      if (auto* rText = rPart->Object().GetComponent<UiText>()) rText->SetAlpha(0.0f);
    }
    rWordObject->SetActive(false);
    rReadySetGo->Words[n] = rWordObject;
  }
  rGrid->MessageReadySetGo = rReadySetGo;

  SceneObject* rLastShots = MessageObject(rScene, "Message123", {0.0f, 60.0f}, "message_shots_3", rImage);
  rImage->SetAlpha(0.0f);
  auto* rMessage123 = rLastShots->AddComponent<Game::CMessage123>();
  rMessage123->image = rImage;
  rMessage123->Number = {Game::CTemplate::FindSprite("message_shots_1"), Game::CTemplate::FindSprite("message_shots_2"),
                         Game::CTemplate::FindSprite("message_shots_3")};
  UiText* rShotsText = AddText(rScene, "Words", rLastShots, "", 52.0f, {440.0f, 70.0f}, {0.0f, -108.0f}, TEXT_DARK);
  rShotsText->SetSortingLayer(kLayerMessages);
  rLastShots->AddComponent<CPictureCaption>(rImage, rShotsText,
                                            CPictureCaption::Captions{{rMessage123->Number[0], Tr("last shot!")},
                                                                      {rMessage123->Number[1], Tr("shots left")},
                                                                      {rMessage123->Number[2], Tr("shots left")}});
  rGrid->Message123 = rMessage123;

  SceneObject* rBanner = MessageObject(rScene, "MessageWinLost", {0.0f, 160.0f}, "banner_win", rImage);
  rImage->SetAlpha(0.0f);
  auto* rWinLost = rBanner->AddComponent<CMessageWinLost>();
  rWinLost->image = rImage;
  rWinLost->Win = Game::CTemplate::FindSprite("banner_win");
  rWinLost->Lost = Game::CTemplate::FindSprite("banner_lose");
  UiText* rBannerText = AddText(rScene, "Words", rBanner, "", 76.0f, {560.0f, 110.0f}, {0.0f, 10.0f}, TEXT_LIGHT);
  rBannerText->SetSortingLayer(kLayerMessages);
  rBanner->AddComponent<CPictureCaption>(
      rImage, rBannerText,
      CPictureCaption::Captions{{rWinLost->Win, Tr("Level Clear!")}, {rWinLost->Lost, Tr("Out of Shots")}});
  rGrid->MessageWinLost = rWinLost;

  rPlay.Promise("CGrid.MessagePopTheTop", &rGrid->MessagePopTheTop);
  rPlay.Promise("CGrid.MessagePopInTime", &rGrid->MessagePopInTime);
  rPlay.Promise("CGrid.MessageReadySetGo", &rGrid->MessageReadySetGo);
  for (std::size_t n = 0; n != rReadySetGo->Words.size(); ++n) {
    rPlay.Promise("CMessageReadySetGo.Words[" + std::to_string(n) + "]", &rReadySetGo->Words[n]);
  }
  rPlay.Promise("CGrid.Message123", &rGrid->Message123);
  rPlay.Promise("CMessage123.image", &rMessage123->image);
  rPlay.Promise("CGrid.MessageWinLost", &rGrid->MessageWinLost);
  rPlay.Promise("CMessageWinLost.image", &rWinLost->image);
}

// Step 6: the win and loss dialogs, then the pause, volume and help dialogs; then the check
// that every reference the steps promise is wired.
void BuildDialogs(engine::Scene& rScene) {
  Game::CPlayScene& rPlay = Play(rScene);
  Game::CGrid* rGrid = rPlay.Grid;
  SceneObject* rCanvas = &rPlay.MessageCanvas->Object();
  Game::CMessageWon* rWon = Game::CMessageWon::Build(rScene, rCanvas);
  rGrid->MessageWon = rWon;
  Game::CMessageLost* rLost = Game::CMessageLost::Build(rScene, rCanvas);
  rGrid->MessageLost = rLost;
  // The pause, volume and help dialogs, over every other message.
  Game::BuildPlayDialogs(rScene, rCanvas, *rGrid);

  rPlay.Promise("CGrid.MessageWon", &rGrid->MessageWon);
  rPlay.Promise("CMessageWon.Title", &rWon->Title);
  rPlay.Promise("CMessageWon.Score", &rWon->Score);
  rPlay.Promise("CMessageWon.TextScore", &rWon->TextScore);
  rPlay.Promise("CMessageWon.TextHiScore", &rWon->TextHiScore);
  rPlay.Promise("CMessageWon.ButtonNext", &rWon->ButtonNext);
  for (std::size_t n = 0; n < rWon->BigStars.size(); ++n) {
    rPlay.Promise("CMessageWon.BigStars[" + std::to_string(n) + "]", &rWon->BigStars[n]);
  }
  rPlay.Promise("CGrid.MessageLost", &rGrid->MessageLost);
  rPlay.Promise("CMessageLost.Title", &rLost->Title);
  rPlay.Promise("CGrid.MessageVolume", &rGrid->MessageVolume);
  rPlay.Promise("CMessageVolume.sliderSound", &rGrid->MessageVolume->sliderSound);
  rPlay.Promise("CMessageVolume.sliderMusic", &rGrid->MessageVolume->sliderMusic);
  rPlay.Promise("CGrid.MessagePaused", &rGrid->MessagePaused);
  rPlay.CheckWiring();
}

}  // namespace

const std::vector<std::string>& CGameScene::SortingLayers() {
  static const std::vector<std::string> rNames = {"Background", "Default", "Bubbles",     "Effects",
                                                  "Foreground", kLayerHud, kLayerMessages};
  return rNames;
}

std::vector<engine::SceneStep> CGameScene::Recipe() {
  return {BuildRegistry, BuildPieceTemplates, BuildPlayField, BuildHud, BuildMessages, BuildDialogs};
}

void CGameScene::Register(engine::Scenes& rScenes) { rScenes.Register(SCENE_NAME, Recipe()); }

}  // namespace App
