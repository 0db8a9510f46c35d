#include "game/play/button_focus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/ui.h"
#include "game/play/dialog_back.h"
#include "game/play/dialogs.h"

namespace Game {

namespace {

bool OnKeys(engine::InputDevice eDevice) {
  return eDevice == engine::InputDevice::Keys || eDevice == engine::InputDevice::Pad;
}

engine::Vec2 Centre(const engine::UiButton& rButton) {
  const auto* rGraphic = rButton.Object().GetComponent<engine::UiElement>();
  return rGraphic != nullptr ? rGraphic->ScreenCentre() : engine::Vec2{};
}

void Collect(engine::SceneObject& rObject, bool bRoot, std::vector<engine::UiButton*>& rOut) {
  if (!rObject.ActiveInHierarchy()) return;
  if (!bRoot && rObject.GetComponent<CButtonFocus>() != nullptr) return;  // another focus's own
  if (auto* rButton = rObject.GetComponent<engine::UiButton>();
      rButton != nullptr && rButton->IsActiveAndEnabled() && rButton->Interactable()) {
    rOut.push_back(rButton);
    // A slider is one stop: left and right step it, rather than its minus and plus buttons
    // being stops of their own.
    if (rObject.GetComponent<CSlider>() != nullptr) return;
  }
  for (engine::Transform* rChild : rObject.GetTransform().Children()) Collect(rChild->Object(), false, rOut);
}

// Arrows and the d-pad as a screen direction (y down); zero for none.
engine::Vec2 PressedDirection(const engine::Input& rInput) {
  using engine::Key;
  using engine::PadButton;
  if (rInput.KeyPressed(Key::Left) || rInput.PadPressed(PadButton::Left)) return {-1.0f, 0.0f};
  if (rInput.KeyPressed(Key::Right) || rInput.PadPressed(PadButton::Right)) return {1.0f, 0.0f};
  if (rInput.KeyPressed(Key::Up) || rInput.PadPressed(PadButton::Up)) return {0.0f, -1.0f};
  if (rInput.KeyPressed(Key::Down) || rInput.PadPressed(PadButton::Down)) return {0.0f, 1.0f};
  return {};
}

// The enabled focus holders, asked every frame, so kept rather than searched for.
std::vector<CButtonFocus*>& EnabledFocuses() {
  static std::vector<CButtonFocus*> rEnabled;
  return rEnabled;
}

// The slider a stop works, or null for a plain button.
CSlider* SliderOf(engine::UiButton* rButton) {
  return rButton != nullptr ? rButton->Object().GetComponent<CSlider>() : nullptr;
}

// Clicks a slider's minus or plus button, as the pointer would.
void Step(CSlider& rSlider, float fDirection) {
  engine::Component* rEnd = fDirection < 0.0f ? static_cast<engine::Component*>(rSlider.ButtonMinus)
                                              : static_cast<engine::Component*>(rSlider.ButtonPlus);
  if (rEnd == nullptr) return;
  if (auto* rButton = rEnd->Object().GetComponent<engine::UiButton>(); rButton != nullptr && rButton->Interactable()) {
    rButton->Click();
  }
}

constexpr const char* kRingName = "Focus Ring";
// The ring's size over the button's: just outside a round button's rim.
constexpr float kRingOverButton = 1.22f;

// Shows or hides the ring around a button's picture, making it the first time.
void SetRing(engine::SceneObject& rObject, const engine::UiElement& rGraphic, bool bShown) {
  engine::UiImage* rRing = nullptr;
  for (engine::Transform* rChild : rObject.GetTransform().Children()) {
    if (rChild->Object().Name() == kRingName) rRing = rChild->Object().GetComponent<engine::UiImage>();
  }
  if (rRing == nullptr) {
    if (!bShown) return;
    engine::SceneObject* rRingObject = rObject.GetScene().CreateObject(kRingName, &rObject);
    rRing = rRingObject->AddComponent<engine::UiImage>();
    rRing->SetSprite(engine::Sprite::Load("Sprites/sprites/focus_ring"));
    rRing->SetRaycastTarget(false);
  }
  // Over the button, on its layer, sized to it now (a button may have grown or turned).
  rRing->SetSortingLayer(rGraphic.SortingLayer());
  rRing->SetSortingOrder(rGraphic.SortingOrder() + 1);
  rRing->SetSize({rGraphic.Width() * kRingOverButton, rGraphic.Height() * kRingOverButton});
  rRing->SetVisible(bShown);
}

// Draws a stop highlighted or not, with a ring around it: a button its own picture, a slider
// (whose own rectangle is not drawn) its minus and plus buttons.
void SetLook(engine::UiButton& rButton, bool bHighlighted) {
  std::vector<engine::SceneObject*> rLooks{&rButton.Object()};
  if (const CSlider* rSlider = SliderOf(&rButton)) {
    rLooks.clear();
    if (rSlider->ButtonMinus != nullptr) rLooks.push_back(&rSlider->ButtonMinus->Object());
    if (rSlider->ButtonPlus != nullptr) rLooks.push_back(&rSlider->ButtonPlus->Object());
  }
  for (engine::SceneObject* rObject : rLooks) {
    if (auto* rGraphic = rObject->GetComponent<engine::UiElement>()) {
      rGraphic->SetHighlightLook(bHighlighted);
      SetRing(*rObject, *rGraphic, bHighlighted);
    }
  }
}

}  // namespace

CButtonFocus::~CButtonFocus() { std::erase(EnabledFocuses(), this); }

void CButtonFocus::OnEnable() {
  std::erase(EnabledFocuses(), this);
  EnabledFocuses().push_back(this);
}

CButtonFocus* CButtonFocus::Current() {
  if (!engine::Engine::Exists()) return nullptr;
  CDialogBack* rNewest = CDialogBack::Newest();
  CButtonFocus* rScreen = nullptr;
  for (CButtonFocus* rFocus : EnabledFocuses()) {
    if (!rFocus->IsActiveAndEnabled()) continue;
    const CDialogBack* rBack = rFocus->Object().GetComponent<CDialogBack>();
    if (rBack == nullptr) {
      rScreen = rFocus;
    } else if (rBack == rNewest) {
      return rFocus;
    }
  }
  // An open dialog without a focus still keeps the keys from the screen under it.
  return rNewest != nullptr ? nullptr : rScreen;
}

bool CButtonFocus::Shown() {
  return engine::Engine::Exists() && engine::Engine::Current().input != nullptr &&
         OnKeys(engine::GetInput().LastDevice());
}

std::vector<engine::UiButton*> CButtonFocus::Buttons() const {
  std::vector<engine::UiButton*> rButtons;
  Collect(Object(), true, rButtons);
  std::vector<std::pair<engine::Vec2, engine::UiButton*>> rPlaced;
  for (engine::UiButton* rButton : rButtons) rPlaced.emplace_back(Centre(*rButton), rButton);
  // Buttons within a few pixels of the same height are one row.
  std::stable_sort(rPlaced.begin(), rPlaced.end(), [](const auto& a, const auto& b) {
    if (std::fabs(a.first.y - b.first.y) > 4.0f) return a.first.y < b.first.y;
    return a.first.x < b.first.x;
  });
  for (std::size_t n = 0; n < rPlaced.size(); ++n) rButtons[n] = rPlaced[n].second;
  return rButtons;
}

engine::UiButton* CButtonFocus::Focused() const {
  const std::vector<engine::UiButton*> rButtons = Buttons();
  const auto fnHas = [&](engine::UiButton* rButton) {
    return rButton != nullptr && std::find(rButtons.begin(), rButtons.end(), rButton) != rButtons.end();
  };
  if (engine::UiButton* rFocused = m_rFocused.Get(); fnHas(rFocused)) return rFocused;
  if (engine::UiButton* rDefault = Default ? Default() : nullptr; fnHas(rDefault)) return rDefault;
  return rButtons.empty() ? nullptr : rButtons.front();
}

void CButtonFocus::Move(engine::Vec2 sDirection) {
  const std::vector<engine::UiButton*> rButtons = Buttons();
  engine::UiButton* rFrom = Focused();
  if (rFrom == nullptr) return;
  const engine::Vec2 sFrom = Centre(*rFrom);
  engine::UiButton* rBest = nullptr;
  float fBest = 0.0f;
  for (engine::UiButton* rButton : rButtons) {
    if (rButton == rFrom) continue;
    const engine::Vec2 d = Centre(*rButton) - sFrom;
    const float fAlong = d.x * sDirection.x + d.y * sDirection.y;
    const float fAcross = std::fabs(d.x * sDirection.y - d.y * sDirection.x);
    // Ahead, and more ahead than aside; a sideways step costs more than a straight one.
    if (fAlong < 1.0f || fAcross > 2.0f * fAlong) continue;
    const float fScore = fAlong + 2.0f * fAcross;
    if (rBest == nullptr || fScore < fBest) {
      rBest = rButton;
      fBest = fScore;
    }
  }
  if (rBest == nullptr) {
    const auto n = rButtons.size();
    const auto nAt = static_cast<std::size_t>(std::find(rButtons.begin(), rButtons.end(), rFrom) - rButtons.begin());
    const bool bForward = sDirection.x > 0.0f || sDirection.y > 0.0f;
    rBest = rButtons[(nAt + (bForward ? 1 : n - 1)) % n];
  }
  m_rFocused = rBest;
}

void CButtonFocus::Press() {
  if (engine::UiButton* rButton = Focused()) rButton->Click();
}

void CButtonFocus::Update() {
  engine::Input& rInput = engine::GetInput();
  const bool bCurrent = Current() == this;
  if (bCurrent && !rInput.ModalActive() && !rInput.KeysConsumed()) {
    const engine::Vec2 sDirection = PressedDirection(rInput);
    const bool bMoves = sDirection.x != 0.0f || sDirection.y != 0.0f;
    const bool bPress = rInput.KeyPressed(engine::Key::Enter) || rInput.PadPressed(engine::PadButton::A);
    if (bMoves || bPress) {
      rInput.ConsumeKeys();
      CSlider* rSlider = SliderOf(Focused());
      if (rSlider != nullptr && sDirection.x != 0.0f) {
        // A slider answers left and right at once, also just after the pointer: the step is
        // what the player looks for, and the focus shows with it.
        Step(*rSlider, sDirection.x);
      } else if (!OnKeys(rInput.DeviceBeforeThisFrame())) {
        // The first key after the pointer only shows where the focus is.
      } else if (bMoves) {
        Move(sDirection);
      } else {
        Highlight(nullptr);  // the press may close the dialog or leave the scene
        Press();
        return;
      }
    }
  }
  Highlight(bCurrent && Shown() ? Focused() : nullptr);
}

void CButtonFocus::OnDisable() {
  std::erase(EnabledFocuses(), this);
  Highlight(nullptr);
  m_rFocused = nullptr;  // a dialog shown again starts on its default
}

void CButtonFocus::Highlight(engine::UiButton* rButton) {
  engine::UiButton* rOld = m_rHighlighted.Get();
  if (rOld == rButton) return;
  if (rOld != nullptr) SetLook(*rOld, false);
  m_rHighlighted = rButton;
  if (rButton != nullptr) SetLook(*rButton, true);
}

}  // namespace Game
