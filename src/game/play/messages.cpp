#include "game/play/messages.h"

#include <string>

#include "base/texts.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "engine/tween/tweens.h"
#include "game/pieces/effects.h"
#include "game/play/button_focus.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"
#include "game/play/fx_scene.h"
#include "game/play/ui_build.h"
#include "levels/levels.h"

namespace {

// Where a sliding message rests, in world x.
constexpr float kCentreX = 0.0f;

void ShowSprite(engine::UiImage* rImage, const engine::Sprite& sprite) {
  if (rImage == nullptr) return;
  rImage->SetSprite(sprite);
  rImage->SetNativeSize();
}

void SetScale(engine::SceneObject& rObject, float fScale) {
  rObject.GetTransform().SetLocalScale({fScale, fScale, fScale});
}

// A level of the map by its number; a shared level (a link's, the editor's, the player's own)
// has none: it is played in the current level's place.
std::string LevelTitle(std::int32_t nLevel, const char* szTitle) {
  return Game::CLevels::PlayingShared() ? Tr("Your level") : Tr(szTitle, nLevel + 1);
}

}  // namespace

// --- Ready, set, go ---------------------------------------------------------------------

engine::Routine CMessageReadySetGo::CoRun() {
  engine::Tweens& rTweens = engine::GetTweens();
  // The three words run in this one routine: waiting for a routine per word could add a frame
  // each time, and the count-in takes exactly 1.5 s.
  for (engine::SceneObject* rWord : Words) {
    for (engine::SceneObject* rOther : Words) {
      if (rOther != nullptr) rOther->SetActive(rOther == rWord);
    }
    SetScale(Object(), 0.0f);
    rTweens.Scale(Object(), {1.0f, 1.0f, 1.0f}, 0.15f);
    rTweens.Alpha(Object(), 1.0f, 0.15f);
    co_await engine::Seconds(0.15f);
    co_await engine::Seconds(0.15f);
    rTweens.Alpha(Object(), 0.0f, 0.15f);
    co_await engine::Seconds(0.2f);
  }
  rTweens.Cancel(Object());
}

// --- Win or lose banner -----------------------------------------------------------------

void CMessageWinLost::Show(bool bWin) {
  ShowSprite(image, bWin ? Win : Lost);
  SetScale(Object(), 0.0f);
  Object().SetActive(true);
  engine::GetTweens().Cancel(Object());
  StartRoutine(CoShow());
}

engine::Routine CMessageWinLost::CoShow() {
  engine::Tweens& rTweens = engine::GetTweens();
  rTweens.Alpha(Object(), 1.0f, 0.4f).SetEase(engine::Ease::OutBounce);
  rTweens.Scale(Object(), {1.0f, 1.0f, 1.0f}, 0.4f).SetEase(engine::Ease::OutBounce);
  co_await engine::Seconds(1.4f);
  rTweens.Alpha(Object(), 0.0f, 0.4f);
  rTweens.Scale(Object(), {0.0f, 0.0f, 0.0f}, 0.4f);
  co_await engine::Seconds(0.4f);
  rTweens.Cancel(Object());
  Object().SetActive(false);
}

namespace Game {

// --- Big star ---------------------------------------------------------------------------

void CBigStar::Awake() {
  if (ImageComponent == nullptr) ImageComponent = Object().GetComponent<engine::Drawable>();
}

void CBigStar::SetState(STATE value) {
  state = value;
  if (ImageComponent == nullptr) return;
  if (value != INVISIBLE && value != OFF && value != ON) return;
  if (value == INVISIBLE) {
    ImageComponent->SetEnabled(false);
    return;
  }
  const engine::Sprite& sprite = value == ON ? StarOnTexture : StarOffTexture;
  if (auto* rImage = dynamic_cast<engine::UiImage*>(ImageComponent)) rImage->SetSprite(sprite);
  if (auto* rSprite = dynamic_cast<engine::SpriteRenderer*>(ImageComponent)) rSprite->SetSprite(sprite);
  ImageComponent->SetEnabled(true);
}

// --- Goal -------------------------------------------------------------------------------

void CMessageGoal::Show() {
  Object().SetActive(true);
  StartRoutine(CoAnimate());
}

void CMessageGoal::Hide() { Object().SetActive(false); }

engine::Routine CMessageGoal::CoAnimate() {
  engine::Tweens& rTweens = engine::GetTweens();
  rTweens.MoveX(Object(), kCentreX, 0.25f);
  co_await engine::Seconds(0.25f);
  // A little squash as it lands, leaning back half a unit and straightening up again. The
  // slide's last step comes after this routine in the frame, so the targets are taken from
  // where the slide ends rather than read from the transform.
  rTweens.Scale(Object(), {0.85f, 1.15f, 1.0f}, 0.1f);
  rTweens.MoveX(Object(), kCentreX - 0.5f, 0.1f);
  co_await engine::Seconds(0.1f);
  rTweens.Scale(Object(), {1.0f, 1.0f, 1.0f}, 0.1f);
  rTweens.MoveX(Object(), kCentreX, 0.1f);
  co_await engine::Seconds(0.1f);
  co_await engine::Seconds(1.0f);
  rTweens.MoveX(Object(), HiddenX(Object()), 0.15f);
  co_await engine::Seconds(0.15f);
}

// --- Last shots -------------------------------------------------------------------------

void CMessage123::Show(std::int32_t nNumber) {
  if (nNumber < 1 || nNumber > static_cast<std::int32_t>(Number.size())) return;
  ShowSprite(image, Number[static_cast<std::size_t>(nNumber - 1)]);
  SetScale(Object(), 0.0f);
  Object().SetActive(true);
  engine::GetTweens().Cancel(Object());
  StartRoutine(CoShow());
}

engine::Routine CMessage123::CoShow() {
  engine::Tweens& rTweens = engine::GetTweens();
  rTweens.Alpha(Object(), 1.0f, 0.25f).SetEase(engine::Ease::OutCirc);
  rTweens.Scale(Object(), {1.0f, 1.0f, 1.0f}, 0.25f).SetEase(engine::Ease::OutBounce);
  co_await engine::Seconds(0.75f);
  rTweens.Alpha(Object(), 0.0f, 0.25f).SetEase(engine::Ease::InCirc);
  rTweens.Scale(Object(), {0.0f, 0.0f, 0.0f}, 0.25f).SetEase(engine::Ease::InBounce);
  co_await engine::Seconds(0.25f);
  rTweens.Cancel(Object());
  Object().SetActive(false);
}

// --- Won --------------------------------------------------------------------------------

void CMessageWon::RecordPositions() {
  // The scene wires the fields after the component is added, so the rest positions are taken
  // on the first Show instead of at wake; nothing moves them before that.
  if (m_bPositionsRecorded) return;
  m_bPositionsRecorded = true;
  TextScorePos = TextScore->GetTransform().LocalPosition();
  ScorePos = Score->Object().GetTransform().LocalPosition();
  TextHiScorePos = TextHiScore->GetTransform().LocalPosition();
}

void CMessageWon::Show(std::int32_t nLevel, std::int32_t nScore, std::int32_t nStars) {
  RecordPositions();
  Object().SetActive(true);
  Title->SetText(LevelTitle(nLevel, TrNoop("Level %d Won")));
  // After the last level there is no next one: the game is complete.
  // A shared level has no next one either.
  if (ButtonNext != nullptr) ButtonNext->SetActive(nLevel != CLevels::LastLevel && !CLevels::PlayingShared());

  m_nPreviousBest = CLevels::HiScore();
  CLevels::StoreBestResult(nScore, nStars);

  for (CBigStar* rStar : BigStars) rStar->SetState(CBigStar::OFF);
  TextHiScore->SetActive(false);
  TextHiScore->GetTransform().SetLocalPosition(TextHiScorePos);
  TextScore->GetTransform().SetLocalPosition(TextScorePos);
  Score->Object().GetTransform().SetLocalPosition(ScorePos);

  StartRoutine(CoShow(nScore, nStars));
}

engine::Routine CMessageWon::CoShow(std::int32_t nScore, std::int32_t nStars) {
  engine::Tweens& rTweens = engine::GetTweens();
  rTweens.MoveX(Object(), kCentreX, 0.3f).SetEase(engine::Ease::OutBack);
  // A hundred steps of 0.05 s: the count takes 5 s and the stars light at 1.5, 3 and 4.5 s.
  for (std::int32_t i = 0; i != 100;) {
    // The product in 64 bits: a large score must not overflow before the division.
    const float fShown = static_cast<float>(static_cast<std::int64_t>(i) * nScore) / 100.0f;
    Score->SetText(std::to_string(static_cast<std::int64_t>(fShown)));
    if ((i == 30 && nStars >= 1) || (i == 60 && nStars >= 2) || (i == 90 && nStars >= 3)) {
      StartRoutine(CoAnimateStar(i / 30 - 1));
    }
    ++i;
    co_await engine::Seconds(0.05f);
  }
  Score->SetText(std::to_string(nScore));
  co_await engine::Seconds(0.5f);
  if (nScore > m_nPreviousBest) {
    rTweens.MoveLocalY(Score->Object(), ScorePos.y + 22.0f, 0.25f);
    rTweens.MoveLocalY(*TextScore, TextScorePos.y + 22.0f, 0.25f);
    TextHiScore->SetActive(true);
    rTweens.Scale(*TextHiScore, {1.0f, 1.0f, 1.0f}, 0.5f).SetEase(engine::Ease::OutElastic);
  }
}

engine::Routine CMessageWon::CoAnimateStar(std::int32_t n) {
  CBigStar* rStar = BigStars[static_cast<std::size_t>(n)];
  rStar->SetState(CBigStar::ON);
  engine::GetTweens().Scale(rStar->Object(), {2.0f, 2.0f, 1.0f}, 0.2f).SetEase(engine::Ease::InOutCirc).SetPingPong(1);
  const engine::Vec3 sAt = rStar->GetTransform().Position();
  // The fireworks burst at the star in the world, but over the dialog's panel, which would
  // otherwise hide them.
  const engine::Drawable* rPanel = Object().GetComponent<engine::Drawable>();
  const auto fnFirework = [&](engine::Color rColour) {
    CFx* rFx = CFxFirework::Create(nullptr, sAt, rColour);
    if (rFx != nullptr && rPanel != nullptr) rFx->DrawOver(*rPanel);
  };
  fnFirework({1.0f, 0.9215686f, 0.01568628f, 1.0f});
  co_await engine::Seconds(0.1f);
  fnFirework({0.0f, 1.0f, 0.0f, 1.0f});
  co_await engine::Seconds(0.1f);
  fnFirework({0.0f, 0.0f, 1.0f, 1.0f});
  co_await engine::Seconds(0.1f);
  fnFirework({1.0f, 0.0f, 0.0f, 1.0f});
  co_await engine::Seconds(1.0f);
}

void CMessageWon::OnButtonReplay() {
  // The map shows its own levels: a shared one is played again straight away.
  if (CLevels::PlayingShared()) {
    engine::GetScenes().Load(SCENE_PLAY);
    return;
  }
  CLevels::SetAutoPlayMessage(true);
  engine::GetScenes().Load(SCENE_MAP);
}

void CMessageWon::OnButtonNext() {
  const std::int32_t nLevel = CLevels::CurrentLevel();
  if (nLevel != CLevels::LastLevel && !CLevels::PlayingShared()) CLevels::SetCurrentLevel(nLevel + 1);
  CLevels::SetAutoPlayMessage(true);
  engine::GetScenes().Load(HomeScene());
}

void CMessageWon::OnButtonPrevious() {
  const std::int32_t nLevel = CLevels::CurrentLevel();
  if (nLevel != CLevels::LastLevel && !CLevels::PlayingShared()) CLevels::SetCurrentLevel(nLevel + 1);
  CLevels::SetAutoPlayMessage(false);
  engine::GetScenes().Load(HomeScene());
}

// --- Lost -------------------------------------------------------------------------------

void CMessageLost::Show(std::int32_t nLevel) {
  Object().SetActive(true);
  Title->SetText(LevelTitle(nLevel, TrNoop("Level %d Lost")));
  StartRoutine(CoShow());
}

engine::Routine CMessageLost::CoShow() {
  engine::GetTweens().MoveX(Object(), kCentreX, 0.3f).SetEase(engine::Ease::OutBack);
  co_await engine::Seconds(0.3f);
}

void CMessageLost::OnTryAgain() {
  if (CLevels::PlayingShared()) {
    engine::GetScenes().Load(SCENE_PLAY);
    return;
  }
  CLevels::SetAutoPlayMessage(true);
  engine::GetScenes().Load(SCENE_MAP);
}

void CMessageLost::OnQuitLevel() {
  CLevels::SetAutoPlayMessage(false);
  engine::GetScenes().Load(HomeScene());
}

// --- Building ------------------------------------------------------------------------------

namespace {

// The lettering of the result dialogs.
constexpr engine::Color PLUM{0.36f, 0.16f, 0.45f, 1.0f};
constexpr engine::Color DEEP_PLUM{0.25f, 0.09f, 0.33f, 1.0f};

}  // namespace

CMessageWon* CMessageWon::Build(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rWon = MakeDialog(rScene, rCanvas, "MessageWon", "dialog_panel", DIALOG_HIDDEN_LEFT, true);
  engine::UiText* rTitle = AddRibbon(rScene, rWon, 372.0f, "Level", 44.0f, {520.0f, 70.0f});
  auto* rMessageWon = rWon->AddComponent<CMessageWon>();
  // The back key on a result dialog goes to the map, as its map button does.
  rWon->AddComponent<CDialogBack>([rMessageWon] { rMessageWon->OnButtonPrevious(); });
  rMessageWon->Title = rTitle;
  // A glow that swells behind the stars each time the dialog opens.
  engine::UiImage* rGlow = AddImage(rScene, "Glow", rWon, "particle_flash", {0.0f, 205.0f});
  rGlow->SetSize({420.0f, 420.0f});
  rGlow->Object().GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
  rGlow->Object().AddComponent<CLTGrowDelayShrink>(1.3f, 0.35f, 1.4f, 0.6f);
  const std::array<engine::Vec2, 3> sStarAt = {{{-170.0f, 185.0f}, {0.0f, 225.0f}, {170.0f, 185.0f}}};
  const engine::Sprite sOn = UiSprite("star_big_full");
  const engine::Sprite sOff = UiSprite("star_big_empty");
  for (std::size_t n = 0; n < sStarAt.size(); ++n) {
    engine::UiImage* rImage = AddImage(rScene, "BigStar " + std::to_string(n + 1), rWon, "star_big_empty", sStarAt[n]);
    const float fScale = n == 1 ? 1.0f : 0.85f;
    rImage->Object().GetTransform().SetLocalScale({fScale, fScale, 1.0f});
    auto* rStar = rImage->Object().AddComponent<CBigStar>();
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

CMessageLost* CMessageLost::Build(engine::Scene& rScene, engine::SceneObject* rCanvas) {
  engine::SceneObject* rLost = MakeDialog(rScene, rCanvas, "MessageLost", "dialog_panel", DIALOG_HIDDEN_LEFT, true);
  engine::UiText* rTitle = AddRibbon(rScene, rLost, 372.0f, "Level", 44.0f, {520.0f, 70.0f});
  auto* rMessageLost = rLost->AddComponent<CMessageLost>();
  rLost->AddComponent<CDialogBack>([rMessageLost] { rMessageLost->OnQuitLevel(); });
  rMessageLost->Title = rTitle;
  engine::UiImage* rSquirrel = AddImage(rScene, "Squirrel", rLost, "squirrel_sad_0", {0.0f, 120.0f});
  // The squirrel hangs its head a little once the dialog is up.
  rSquirrel->Object().AddComponent<CFxShakeRotation>(0.6f, 0.4f, engine::Vec3{0.0f, 0.0f, 8.0f});
  AddText(rScene, "Text", rLost, Tr("Out of shots!\nGive it another go?"), 34.0f, {520.0f, 110.0f}, {0.0f, -90.0f},
          PLUM);
  AddButton(rScene, "QuitLevel", rLost, "button_map", {-120.0f, -300.0f},
            [rMessageLost] { rMessageLost->OnQuitLevel(); });
  FocusFirst(*rLost, AddButton(rScene, "TryAgain", rLost, "button_replay", {120.0f, -300.0f},
                               [rMessageLost] { rMessageLost->OnTryAgain(); }));
  SetSortingLayerTree(*rLost, DIALOG_LAYER);
  return rMessageLost;
}

namespace {
const char* g_szSharedHome = nullptr;
}  // namespace

const char* HomeScene() { return CLevels::PlayingShared() && g_szSharedHome != nullptr ? g_szSharedHome : SCENE_MAP; }

void SetSharedHome(const char* szScene) { g_szSharedHome = szScene; }

}  // namespace Game
