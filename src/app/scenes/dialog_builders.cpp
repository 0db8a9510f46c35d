/*
 * Builds each dialog as a tree of scene objects and hands back the component that runs it. A
 * builder takes an inactive panel from MakeDialog, adds the dialog's class, then a back-key
 * handler, and only then the texts, pictures and buttons, because the button callbacks capture the
 * raw pointer to that component. The pieces the dialog changes later are stored in its fields on
 * the way. SetSortingLayerTree runs last, once all the children hang on the tree. BuildPlayDialogs
 * puts the play scene's set together and stores it in the grid.
 */
#include "app/scenes/dialog_builders.h"

#include <array>

#include "app/scenes/shell_ui.h"
#include "base/texts.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/render/ui.h"
#include "game/play/button_focus.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"
#include "game/play/fx_scene.h"
#include "game/play/grid_play.h"
#include "game/play/help.h"
#include "game/play/message_play.h"
#include "game/play/messages.h"
#include "levels/levels.h"

namespace App {

namespace {

// Canvas units: one is 0.01 world units on the shell's fitted view.
constexpr float RIBBON_TEXT_RAISE = 13.0f;

// The lettering of the result dialogs.
constexpr engine::Color PLUM{0.36f, 0.16f, 0.45f, 1.0f};
// The darker of the two plums, for the large digits of the score on the win dialog; the smaller
// lettering there and on the lost dialog takes PLUM.
constexpr engine::Color DEEP_PLUM{0.25f, 0.09f, 0.33f, 1.0f};

// Names are given without their folder: "blip_on" loads "Sprites/sprites/blip_on".
engine::Sprite UiSprite(const char* szName) { return engine::Sprite::Load(std::string("Sprites/sprites/") + szName); }

// The words sit a little above the middle of the ribbon's picture: with fY at 230 the picture is
// at 230 and the text at 243. The text is returned, not the ribbon, so that a dialog whose title
// changes can keep it; the builders with a fixed title drop it.
engine::UiText* AddRibbon(engine::Scene& rScene, engine::SceneObject* rDialog, float fY, const std::string& szTitle,
                          float fFontSize = 54.0f, engine::Vec2 sSize = {560.0f, 90.0f}) {
  AddImage(rScene, "Ribbon", rDialog, "dialog_ribbon", {0.0f, fY});
  return AddText(rScene, "Title", rDialog, szTitle, fFontSize, sSize, {0.0f, fY + RIBBON_TEXT_RAISE}, TEXT_LIGHT);
}

// The box is 240 units wide, which is as much as two captions at -120 and 120 leave each other:
// their boxes meet without overlapping. A wider box or closer buttons would let long words run
// into each other.
void AddCaption(engine::Scene& rScene, engine::SceneObject* rParent, const std::string& szText, engine::Vec2 sAt) {
  AddText(rScene, "Caption", rParent, szText, 32.0f, {240.0f, 50.0f}, sAt);
}

// Makes one volume slider as a tree: a bare rectangle with the CSlider, and under it a minus
// button, a plus button and the blips. szKind begins the objects' names ("Sound" gives
// "SoundMinus"), and bSound picks which of rVolume's two handlers a click reports to. The caller
// stores the result in rVolume, and has to do so before the first click can arrive.
Game::CSlider* AddSlider(engine::Scene& rScene, engine::SceneObject* rDialog, const std::string& szKind, float fY,
                         Game::CMessageVolume* rVolume, bool bSound) {
  engine::SceneObject* rObject = AddUiObject(rScene, szKind + "Slider", rDialog, {0.0f, fY});
  auto* rRect = rObject->AddComponent<engine::UiImage>();
  rRect->SetVisible(false);  // only its rectangle is used: the slider's extent
  // Without this the unseen rectangle could take presses over its whole 400 by 80 area.
  rRect->SetRaycastTarget(false);
  rRect->SetSize({400.0f, 80.0f});
  auto* rSlider = rObject->AddComponent<Game::CSlider>();
  // A stop of the keys' focus, which steps it with left and right; the pointer has the two
  // buttons.
  rObject->AddComponent<engine::UiButton>();

  // Each button steps the slider, then tells the dialog, in that order.
  auto changed = [rVolume, bSound] {
    // The lambda holds copies of bSound and rVolume, since it runs long after this function has
    // returned; both buttons carry a copy of it.
    if (bSound) {
      rVolume->OnSoundVolumeChanged();
    } else {
      rVolume->OnMusicVolumeChanged();
    }
  };
  // Both buttons and all the blips are made at the slider's centre. Their places are left to the
  // Layout call at the end, when the slider knows all its parts.
  engine::UiButton* rMinus =
      AddButton(rScene, szKind + "Minus", rObject, "button_minus", {0.0f, 0.0f}, [rSlider, changed] {
        rSlider->OnButtonMinusClick();
        changed();
      });
  // The marker component goes on the button's own object, so the slider reaches the button through
  // it.
  rSlider->ButtonMinus = rMinus->Object().AddComponent<Game::CButtonMinus>();
  engine::UiButton* rPlus =
      AddButton(rScene, szKind + "Plus", rObject, "button_plus", {0.0f, 0.0f}, [rSlider, changed] {
        rSlider->OnButtonPlusClick();
        changed();
      });
  rSlider->ButtonPlus = rPlus->Object().AddComponent<Game::CButtonPlus>();

  // Loaded once before the loop, then handed to each blip, which needs both pictures to switch
  // between on and off.
  const engine::Sprite sOff = UiSprite("blip_off");
  const engine::Sprite sOn = UiSprite("blip_on");
  for (int n = 0; n < VOLUME_BLIPS; ++n) {
    engine::UiImage* rImage = AddImage(rScene, "Blip" + std::to_string(n), rObject, "blip_off", {0.0f, 0.0f});
    auto* rBlip = rImage->Object().AddComponent<Game::CBlip>();
    rBlip->imageComponent = rImage;
    rBlip->spriteOff = sOff;
    rBlip->spriteOn = sOn;
    // The list is filled in index order, Blip0 first, and ends with VOLUME_BLIPS entries. At ten
    // blips each one stands for a tenth of the volume.
    rSlider->Blips.push_back(rBlip);
  }
  // Both calls work on the attached buttons and blips, so they come after the loop; made earlier
  // they would meet a slider without its parts.
  rSlider->Layout();
  // A starting value of five blips out of ten. It is set on the slider directly, so the dialog's
  // change handlers do not run while the scene is being built.
  rSlider->SetValue(0.5f);
  return rSlider;
}

// The button the keys start on when the dialog opens.
void FocusFirst(engine::SceneObject& rDialog, engine::UiButton* rButton) {
  // Default is a function, asked for the button when it is needed. It holds the raw pointer, so
  // the button has to live as long as the dialog. A dialog without a CButtonFocus is left alone;
  // those from MakeDialog have one.
  if (auto* rFocus = rDialog.GetComponent<Game::CButtonFocus>()) rFocus->Default = [rButton] { return rButton; };
}

}  // namespace

// The common base of the dialogs. The caller gets the bare object and adds the dialog's class,
// contents and sorting layer itself.
engine::SceneObject* MakeDialog(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szName,
                                const char* szPanel, float fHiddenX, bool bVeil) {
  engine::SceneObject* rDialog = AddUiObject(rScene, szName, rCanvas, {fHiddenX, 0.0f});
  // Switched off before the first component goes on, so that none of them sees the dialog as shown
  // while it is still being put together.
  rDialog->SetActive(false);
  // The panel is on the dialog's own object, so that a press on it reaches the dialog's
  // components; the veil draws under it.
  auto* rPanel = rDialog->AddComponent<engine::UiImage>();
  // The picture comes first, because the native size is taken from it.
  rPanel->SetSprite(UiSprite(szPanel));
  rPanel->SetNativeSize();
  if (bVeil) {
    engine::UiImage* rVeil = AddVeil(rScene, rDialog);
    // The order -1 ranks the veil against the panel only while both are on one sorting layer,
    // which the builder's closing SetSortingLayerTree sees to.
    rVeil->SetSortingOrder(-1);
    rVeil->Object().AddComponent<Game::CDialogVeil>()->veil = rVeil;
  }
  rDialog->AddComponent<Game::CButtonFocus>();  // the keys and the pad work its buttons
  return rDialog;
}

// rHelp may be null, for a level without a hint; the Help button is then left out, so its handler
// cannot run without a help to show.
Game::CMessagePaused* BuildMessagePaused(engine::Scene& rScene, engine::SceneObject* rCanvas,
                                         Game::CMessageHelp* rHelp) {
  engine::SceneObject* rDialog =
      MakeDialog(rScene, rCanvas, "MessagePaused", "dialog_panel_small", DIALOG_HIDDEN_RIGHT, true);
  auto* rPaused = rDialog->AddComponent<Game::CMessagePaused>();
  rPaused->Help = rHelp;
  // The back key runs the same operation as the Resume button, so both ways out of the pause
  // behave alike.
  rDialog->AddComponent<Game::CDialogBack>([rPaused] { rPaused->OnButtonResumeClicked(); });
  AddRibbon(rScene, rDialog, 230.0f, Tr("Paused"));
  // With a help to show again, its button sits between the other two, which move apart.
  const float fSide = rHelp != nullptr ? 170.0f : 120.0f;
  // Without a help the two buttons stand at -120 and 120. With one they stand at -170 and 170,
  // with 170 units from each to the Help button at 0.
  AddButton(rScene, "Resume", rDialog, "button_play", {-fSide, 10.0f}, [rPaused] { rPaused->OnButtonResumeClicked(); });
  AddCaption(rScene, rDialog, Tr("Resume"), {-fSide, -120.0f});
  if (rHelp != nullptr) {
    AddButton(rScene, "Help", rDialog, "button_help", {0.0f, 10.0f}, [rPaused] { rPaused->OnButtonHelpClicked(); });
  }
  AddButton(rScene, "Quit", rDialog, "button_map", {fSide, 10.0f}, [rPaused] { rPaused->OnButtonQuitClicked(); });
  AddCaption(rScene, rDialog, Tr("Map"), {fSide, -120.0f});
  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rPaused;
}

// The component is added before the sliders, since each slider's buttons report back to it. The
// two AddSlider calls differ in their last argument: true ties a slider to the sound handler,
// false to the music handler.
Game::CMessageVolume* BuildMessageVolume(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rDialog =
      MakeDialog(rScene, rCanvas, "MessageVolume", "dialog_panel", DIALOG_HIDDEN_RIGHT, true);
  auto* rVolume = rDialog->AddComponent<Game::CMessageVolume>();
  // Back works as Cross, not as Tick, though the keys' focus starts on Tick.
  rDialog->AddComponent<Game::CDialogBack>([rVolume] { rVolume->OnButtonCrossClicked(); });
  AddRibbon(rScene, rDialog, 400.0f, Tr("Volume"));
  AddImage(rScene, "SoundIcon", rDialog, "icon_sound", {-150.0f, 240.0f});
  AddText(rScene, "SoundLabel", rDialog, Tr("Sounds"), 40.0f, {240.0f, 60.0f}, {30.0f, 240.0f});
  rVolume->sliderSound = AddSlider(rScene, rDialog, "Sound", 140.0f, rVolume, true);
  AddImage(rScene, "MusicIcon", rDialog, "icon_music", {-150.0f, 0.0f});
  AddText(rScene, "MusicLabel", rDialog, Tr("Music"), 40.0f, {240.0f, 60.0f}, {30.0f, 0.0f});
  rVolume->sliderMusic = AddSlider(rScene, rDialog, "Music", -100.0f, rVolume, false);
  FocusFirst(*rDialog, AddButton(rScene, "Tick", rDialog, "button_tick", {-110.0f, -270.0f},
                                 [rVolume] { rVolume->OnButtonTickClicked(); }));
  AddButton(rScene, "Cross", rDialog, "button_cross", {110.0f, -270.0f},
            [rVolume] { rVolume->OnButtonCrossClicked(); });
  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rVolume;
}

// szTitle and szText are shown as they come, so the caller translates them first. szMark counts
// only together with szPicture, because each mark hangs on a picture.
Game::CMessageHelp* BuildMessageHelp(engine::Scene& rScene, engine::SceneObject* rCanvas, const std::string& szTitle,
                                     const std::string& szText, const char* szPicture, const char* szMark) {
  // No veil: a hint does not stop play, so the field behind it stays undimmed.
  engine::SceneObject* rDialog =
      MakeDialog(rScene, rCanvas, "MessageHelp", "dialog_panel_small", DIALOG_HIDDEN_RIGHT, false);
  auto* rHelp = rDialog->AddComponent<Game::CMessageHelp>();
  rDialog->AddComponent<Game::CDialogBack>([rHelp] { rHelp->Hide(); });
  AddRibbon(rScene, rDialog, 230.0f, szTitle);
  AddText(rScene, "Text", rDialog, szText, 29.0f, {600.0f, 220.0f}, {0.0f, 35.0f});
  AddButton(rScene, "Hide", rDialog, "button_tick", {0.0f, -150.0f}, [rHelp] { rHelp->Hide(); });
  // The kind the hint is about, on either side of the button.
  if (szPicture != nullptr) {
    // The pictures are 84 wide around -170 and 170, so their inner edges lie 128 units from the
    // middle, where the button is.
    for (const float fX : {-170.0f, 170.0f}) {
      engine::UiImage* rPicture = AddImage(rScene, "Picture", rDialog, szPicture, {fX, -150.0f});
      rPicture->SetSize({84.0f, 84.0f});
      // A child of the picture, so it stays centred on it; the 84 by 84 size is set on the picture
      // alone.
      if (szMark != nullptr) AddImage(rScene, "Mark", &rPicture->Object(), szMark, {0.0f, 0.0f});
    }
  }
  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rHelp;
}

// The back key and the keys' first focus both go to No, so that a confirm pressed without looking
// stays in the game.
CMessageExit* BuildMessageExit(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rDialog =
      MakeDialog(rScene, rCanvas, "MessageExit", "dialog_panel_small", DIALOG_HIDDEN_RIGHT, true);
  auto* rExit = rDialog->AddComponent<CMessageExit>();
  rDialog->AddComponent<Game::CDialogBack>([rExit] { rExit->OnButtonNoClicked(); });
  AddRibbon(rScene, rDialog, 230.0f, Tr("Leaving?"));
  AddText(rScene, "Question", rDialog, Tr("Do you want to stop\nplaying Hexpop?"), 40.0f, {560.0f, 140.0f},
          {0.0f, 85.0f});
  AddButton(rScene, "Yes", rDialog, "button_tick", {-120.0f, -75.0f}, [rExit] { rExit->OnButtonYesClicked(); });
  AddCaption(rScene, rDialog, Tr("Yes"), {-120.0f, -160.0f});
  FocusFirst(*rDialog, AddButton(rScene, "No", rDialog, "button_cross", {120.0f, -75.0f},
                                 [rExit] { rExit->OnButtonNoClicked(); }));
  AddCaption(rScene, rDialog, Tr("No"), {120.0f, -160.0f});
  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rExit;
}

// The dialog keeps the title, the stars, the best score and the loading bar; the texts given here
// ("Level 1", "0") only fill them until it sets its own.
Game::CMessagePlay* BuildMessagePlay(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rDialog = MakeDialog(rScene, rCanvas, "MessagePlay", "dialog_panel", DIALOG_HIDDEN_RIGHT, true);
  auto* rPlay = rDialog->AddComponent<Game::CMessagePlay>();
  rDialog->AddComponent<Game::CDialogBack>([rPlay] { rPlay->OnBackKey(); });
  rPlay->Level = AddRibbon(rScene, rDialog, 400.0f, Tr("Level %d", 1));

  const std::array<engine::Vec2, 3> sStarAt = {{{-185.0f, 190.0f}, {0.0f, 225.0f}, {185.0f, 190.0f}}};
  const engine::Sprite sOn = UiSprite("star_big_full");
  const engine::Sprite sOff = UiSprite("star_big_empty");
  for (std::size_t n = 0; n < sStarAt.size(); ++n) {
    // Each star starts with the empty picture and holds both, so it can be lit later without
    // loading anything. The middle one stands 35 units above its neighbours.
    engine::UiImage* rImage = AddImage(rScene, "Star" + std::to_string(n), rDialog, "star_big_empty", sStarAt[n]);
    auto* rStar = rImage->Object().AddComponent<Game::CBigStar>();
    rStar->SetImageComponent(rImage);
    rStar->StarOnTexture = sOn;
    rStar->StarOffTexture = sOff;
    rPlay->Stars[n] = rStar;
  }

  AddImage(rScene, "BestInset", rDialog, "dialog_inset", {0.0f, 10.0f});
  AddImage(rScene, "BestIcon", rDialog, "icon_best", {-200.0f, 10.0f});
  AddText(rScene, "BestCaption", rDialog, Tr("Best"), 38.0f, {160.0f, 60.0f}, {-95.0f, 10.0f});
  rPlay->Hiscore = AddText(rScene, "Hiscore", rDialog, "0", 44.0f, {260.0f, 70.0f}, {110.0f, 10.0f});

  FocusFirst(*rDialog, AddButton(rScene, "Play", rDialog, "button_play", {0.0f, -170.0f},
                                 [rPlay] { rPlay->OnButtonPlayClicked(); }));
  AddButton(rScene, "Close", rDialog, "button_close", {290.0f, 330.0f}, [rPlay] { rPlay->OnButtonCloseClicked(); });

  engine::SceneObject* rLoadingObject = AddUiObject(rScene, "MessageLoading", rDialog, {0.0f, -320.0f});
  AddImage(rScene, "Frame", rLoadingObject, "loading_bar_frame", {0.0f, 0.0f});
  // Placed at half the bar's width to the left, with the pivot on its own left edge. For a bar 400
  // wide the fill would start at -200, and a width of 100 would cover -200 to -100.
  engine::UiImage* rFill =
      AddImage(rScene, "Percentage", rLoadingObject, "loading_bar_fill", {-CMessageLoading::BAR_WIDTH * 0.5f, 0.0f});
  rFill->SetPivot({0.0f, 0.5f});  // grows to the right from the bar's left end
  rFill->SetWidth(0.0f);
  auto* rLoading = rLoadingObject->AddComponent<CMessageLoading>();
  rLoading->Percentage = rFill;
  // Switched off on its own, so opening the dialog does not bring the loading bar up with it.
  rLoadingObject->SetActive(false);
  rPlay->MessageLoading = rLoading;

  SetSortingLayerTree(*rDialog, DIALOG_LAYER);
  return rPlay;
}

// The parts that depend on the result (title, stars, score, the burst and the Next button) are
// stored in the component; the rest is fixed once built.
Game::CMessageWon* BuildMessageWon(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rWon = MakeDialog(rScene, rCanvas, "MessageWon", "dialog_panel", DIALOG_HIDDEN_LEFT, true);
  engine::UiText* rTitle = AddRibbon(rScene, rWon, 372.0f, "Level", 44.0f, {520.0f, 70.0f});
  auto* rMessageWon = rWon->AddComponent<Game::CMessageWon>();
  // The back key on a result dialog goes to the map, as its map button does.
  rWon->AddComponent<Game::CDialogBack>([rMessageWon] { rMessageWon->OnButtonPrevious(); });
  rMessageWon->Title = rTitle;
  // A glow that swells behind the stars each time the dialog opens.
  engine::UiImage* rGlow = AddImage(rScene, "Glow", rWon, "particle_flash", {0.0f, 205.0f});
  rGlow->SetSize({420.0f, 420.0f});
  // Scaled to nothing, so the glow cannot be seen until its grow component enlarges it.
  rGlow->Object().GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
  rGlow->Object().AddComponent<Game::CLTGrowDelayShrink>(1.3f, 0.35f, 1.4f, 0.6f);
  const std::array<engine::Vec2, 3> sStarAt = {{{-170.0f, 185.0f}, {0.0f, 225.0f}, {170.0f, 185.0f}}};
  const engine::Sprite sOn = UiSprite("star_big_full");
  const engine::Sprite sOff = UiSprite("star_big_empty");
  for (std::size_t n = 0; n < sStarAt.size(); ++n) {
    engine::UiImage* rImage = AddImage(rScene, "BigStar " + std::to_string(n + 1), rWon, "star_big_empty", sStarAt[n]);
    // The middle star, index 1, is full size; the outer two are drawn at 0.85.
    const float fScale = n == 1 ? 1.0f : 0.85f;
    rImage->Object().GetTransform().SetLocalScale({fScale, fScale, 1.0f});
    auto* rStar = rImage->Object().AddComponent<Game::CBigStar>();
    rStar->StarOnTexture = sOn;
    rStar->StarOffTexture = sOff;
    rStar->SetImageComponent(rImage);
    rMessageWon->BigStars[n] = rStar;
  }
  AddImage(rScene, "Inset", rWon, "dialog_inset", {0.0f, -10.0f})->SetSize({520.0f, 120.0f});
  engine::UiText* rCaption =
      AddText(rScene, "TextScore", rWon, Tr("SCORE"), 26.0f, {400.0f, 34.0f}, {0.0f, 30.0f}, PLUM);
  rMessageWon->TextScore = &rCaption->Object();
  rMessageWon->Score = AddText(rScene, "Score", rWon, "0", 60.0f, {480.0f, 70.0f}, {0.0f, -22.0f}, DEEP_PLUM);
  // A burst with "New best!" written across it, in the player's language: the words' box lies
  // inside the burst's rays, so that no language's words spill past it.
  engine::UiImage* rNewBest = AddImage(rScene, "TextHiScore", rWon, "label_burst", {0.0f, -150.0f});
  AddOutlinedText(rScene, "Words", &rNewBest->Object(), Tr("New best!"), 38.0f, NEW_BEST_BOX, {0.0f, 0.0f},
                  {1.0f, 0.88f, 0.92f, 1.0f}, 3.0f);
  // The words are a child of the burst and shrink with it, so they keep inside its rays at any
  // scale. It starts small and switched off, apart from the dialog's own switch.
  rNewBest->Object().GetTransform().SetLocalScale({0.2f, 0.2f, 1.0f});
  rNewBest->Object().SetActive(false);
  rMessageWon->TextHiScore = &rNewBest->Object();
  // It leaves for the map (the next level unlocked): the map's button, as on the Lost dialog.
  AddButton(rScene, "Previous", rWon, "button_map", {-190.0f, -300.0f},
            [rMessageWon] { rMessageWon->OnButtonPrevious(); });
  AddButton(rScene, "Replay", rWon, "button_replay", {0.0f, -300.0f}, [rMessageWon] { rMessageWon->OnButtonReplay(); });
  engine::UiButton* rNext =
      AddButton(rScene, "Next", rWon, "button_next", {190.0f, -300.0f}, [rMessageWon] { rMessageWon->OnButtonNext(); });
  rMessageWon->ButtonNext = &rNext->Object();
  FocusFirst(*rWon, rNext);
  SetSortingLayerTree(*rWon, DIALOG_LAYER);
  return rMessageWon;
}

// The map button and the back key share OnQuitLevel, while the keys' focus starts on TryAgain. Of
// the contents only the title is stored in the component.
Game::CMessageLost* BuildMessageLost(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rLost = MakeDialog(rScene, rCanvas, "MessageLost", "dialog_panel", DIALOG_HIDDEN_LEFT, true);
  engine::UiText* rTitle = AddRibbon(rScene, rLost, 372.0f, "Level", 44.0f, {520.0f, 70.0f});
  auto* rMessageLost = rLost->AddComponent<Game::CMessageLost>();
  rLost->AddComponent<Game::CDialogBack>([rMessageLost] { rMessageLost->OnQuitLevel(); });
  rMessageLost->Title = rTitle;
  engine::UiImage* rSquirrel = AddImage(rScene, "Squirrel", rLost, "squirrel_sad_0", {0.0f, 120.0f});
  // The squirrel hangs its head a little once the dialog is up.
  rSquirrel->Object().AddComponent<Game::CFxShakeRotation>(0.6f, 0.4f, engine::Vec3{0.0f, 0.0f, 8.0f});
  AddText(rScene, "Text", rLost, Tr("Out of shots!\nGive it another go?"), 34.0f, {520.0f, 110.0f}, {0.0f, -90.0f},
          PLUM);
  AddButton(rScene, "QuitLevel", rLost, "button_map", {-120.0f, -300.0f},
            [rMessageLost] { rMessageLost->OnQuitLevel(); });
  FocusFirst(*rLost, AddButton(rScene, "TryAgain", rLost, "button_replay", {120.0f, -300.0f},
                               [rMessageLost] { rMessageLost->OnTryAgain(); }));
  SetSortingLayerTree(*rLost, DIALOG_LAYER);
  return rMessageLost;
}

void BuildPlayDialogs(engine::Scene& rScene, engine::SceneObject* rCanvas, Game::CGrid& rGrid) {
  // Help first, so that the pause and volume dialogs draw over a hint still on screen.
  rGrid.MessageHelp.assign(Game::CLevels::LevelData().size(), nullptr);
  // Hints are built for all levels that have one, not just the current level, each in the slot of
  // its level index. A slot stays null where the level names no hint.
  for (std::size_t n = 0; n < rGrid.MessageHelp.size(); ++n) {
    const std::string& szKey = Game::CLevels::LevelHelp(static_cast<std::int32_t>(n));
    if (szKey.empty()) continue;
    const Game::CHelpTexts::SEntry* rEntry = Game::CHelpTexts::Find(szKey);
    // An unknown key costs the level its hint but does not stop the scene. The message counts from
    // one: index 4 is reported as level 5.
    if (rEntry == nullptr) {
      engine::Log(engine::LogLevel::Error, "level " + std::to_string(n + 1) + " names the hint \"" + szKey +
                                               "\", which there is not; it starts without one");
      continue;
    }
    rGrid.MessageHelp[n] =
        BuildMessageHelp(rScene, rCanvas, Tr(rEntry->szTitle), Tr(rEntry->szText), rEntry->szPicture, rEntry->szMark);
  }
  rGrid.MessageVolume = BuildMessageVolume(rScene, rCanvas);
  // Each level plays in a scene of its own, built once the level is chosen.
  const auto nLevel = static_cast<std::size_t>(Game::CLevels::CurrentLevel());
  // Has to follow the loop, which fills the slots read here. An index outside the list, a negative
  // one included since it turns into a huge unsigned number, gives null and so a pause dialog
  // without Help.
  rGrid.MessagePaused =
      BuildMessagePaused(rScene, rCanvas, nLevel < rGrid.MessageHelp.size() ? rGrid.MessageHelp[nLevel] : nullptr);
}

}  // namespace App
