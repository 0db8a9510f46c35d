/*
 * Turns device and scripted events into per-frame key, pad and pointer state, and routes a pointer
 * press to the components of one object. BeginFrame gathers the events and settles keys, pads and
 * the back key; pointer events wait in frame_ until AfterFixedSteps, so that hit tests see the
 * world as the fixed steps left it. A press looks for a UI element first and a collider second,
 * and the components found then receive the drags and the release. An active modal takes presses
 * and the back key for itself.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/world.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/ui.h"

namespace engine {
namespace {

std::int32_t CurrentFrame() { return Engine::Exists() ? Engine::Current().time.FrameCount() : 0; }

// The highest (layer, order) of a drawable on the object; objects without one rank lowest.
std::tuple<bool, int, int> DrawRank(const SceneObject& object) {
  // Tuples compare from the left, so an enabled drawable on a negative layer still outranks an
  // object with none: (true, -1, 0) is above (false, 0, 0).
  std::tuple<bool, int, int> best{false, 0, 0};
  for (const auto& c : object.Components()) {
    const auto* d = dynamic_cast<const Drawable*>(c.get());
    if (!d || !d->IsActiveAndEnabled()) continue;
    const std::tuple<bool, int, int> rank{true, d->SortingLayerIndex(), d->SortingOrder()};
    if (rank > best) best = rank;
  }
  return best;
}

}  // namespace

Input& GetInput() { return *Engine::Current().input; }

void Input::BeginFrame() {
  // Press and release edges last one frame and are cleared here; the held flags carry over.
  pressedThisFrame_ = false;
  hiddenThisFrame_ = false;
  releasedThisFrame_ = false;
  for (KeyState& k : keys_) {
    k.pressed = false;
    k.released = false;
  }
  for (KeyState& k : pad_) {
    k.pressed = false;
    k.released = false;
  }
  keysConsumed_ = false;
  deviceBefore_ = lastDevice_;
  frame_.clear();
  if (source_) source_->Poll(frame_);
  frame_.insert(frame_.end(), queued_.begin(), queued_.end());
  queued_.clear();
  for (const InputEvent& e : frame_) {
    if (e.type == InputEvent::Type::PointerDown) lastDevice_ = InputDevice::Pointer;
    if (e.type == InputEvent::Type::KeyDown) lastDevice_ = InputDevice::Keys;
    // A stick must pass 0.5 to count as use, so one resting at 0.1 does not take over from the
    // keys or the pointer.
    if (e.type == InputEvent::Type::PadDown || (e.type == InputEvent::Type::PadMove && std::fabs(e.value) > 0.5f)) {
      lastDevice_ = InputDevice::Pad;
    }
    // The back key belongs to the cover while it shows, as a phone's back key closes an
    // advert: down and up never reach the game.
    if (IsBack(e) && modal_ && (modal_->Active() || backToModal_)) {
      // Remembers that the down went to the cover, so the matching up is swallowed too if the
      // cover closes in between; the game would otherwise see a release without its press.
      if (e.type == InputEvent::Type::KeyDown || e.type == InputEvent::Type::PadDown) {
        backToModal_ = true;
      } else {
        backToModal_ = false;
        // A key already down when the cover appeared has its up swallowed here, so without this it
        // would stay held.
        keys_[Index(Key::Back)].held = false;
        pad_[PadIndex(PadButton::B)].held = false;
        if (modal_->Active()) modal_->OnBack();
      }
      continue;
    }
    if (e.type == InputEvent::Type::KeyDown && e.key != Key::Count) {
      KeyState& k = keys_[Index(e.key)];
      // A repeat, or a second down without an up between, raises no new press.
      if (!e.repeat && !k.held) k.pressed = true;
      k.held = true;
    } else if (e.type == InputEvent::Type::KeyUp && e.key != Key::Count) {
      KeyState& k = keys_[Index(e.key)];
      // A down and up within one frame leave pressed and released both set and held false, so a
      // quick tap still shows.
      k.held = false;
      k.released = true;
    } else if (e.type == InputEvent::Type::Quit && Engine::Exists()) {
      Engine::Current().Quit();
    } else if (e.type == InputEvent::Type::Hidden) {
      hiddenThisFrame_ = true;
    } else {
      // Pointer events land here too and are ignored by ApplyPad; AfterFixedSteps handles them.
      ApplyPad(e);
    }
  }
}

bool Input::IsBack(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: return e.key == Key::Back;
    case InputEvent::Type::PadDown:
    case InputEvent::Type::PadUp: return e.button == PadButton::B;
    default: return false;
  }
}

void Input::ApplyPad(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::PadDown:
      if (e.button != PadButton::Count) {
        KeyState& k = pad_[PadIndex(e.button)];
        if (!k.held) k.pressed = true;
        k.held = true;
      }
      break;
    case InputEvent::Type::PadUp:
      if (e.button != PadButton::Count) {
        KeyState& k = pad_[PadIndex(e.button)];
        k.held = false;
        k.released = true;
      }
      break;
    case InputEvent::Type::PadMove:
      // The value stays until the next move of this axis or the removal of a pad.
      if (e.axis != PadAxis::Count) axes_[static_cast<std::size_t>(e.axis)] = std::clamp(e.value, -1.0f, 1.0f);
      break;
    case InputEvent::Type::PadAdded: ++pads_; break;
    case InputEvent::Type::PadRemoved:
      // An unplugged pad lets go of everything, without a press or a release.
      if (pads_ > 0) --pads_;
      pad_ = {};
      axes_ = {};
      break;
    default: break;
  }
}

double Input::SecondsToNextWork() const {
  // An edge still set asks for another frame, because the next BeginFrame is what clears it.
  if (!queued_.empty() || held_ || pressedThisFrame_ || releasedThisFrame_) return 0.0;
  for (const KeyState& k : keys_) {
    if (k.held || k.pressed || k.released) return 0.0;
  }
  for (const KeyState& k : pad_) {
    if (k.held || k.pressed || k.released) return 0.0;
  }
  for (float a : axes_) {
    // A stick pushed over keeps aiming; one resting a little off centre lets the loop sleep.
    if (std::fabs(a) > 0.2f) return 0.0;
  }
  return kNoWork;
}

void Input::AfterFixedSteps() {
  // Events replay in order with the position set before each, so a press and a release in the same
  // frame each use their own point.
  for (const InputEvent& e : frame_) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        position_ = e.screen;
        Down();
        break;
      case InputEvent::Type::PointerMove: position_ = e.screen; break;
      case InputEvent::Type::PointerUp:
        position_ = e.screen;
        Up();
        break;
      default: break;
    }
  }
  frame_.clear();
  // A held pointer sends one drag per frame, even when it stands still, from the frame after the
  // press on.
  if (held_ && !modalPress_ && pressFrame_ < CurrentFrame()) {
    const PointerEvent event = MakeEvent();
    Deliver([&](Component* c) { c->OnPointerDrag(event); });
  }
}

// The targets all come from one object, so the first live one in this scene settles it for all.
// held_ stays set, since the pointer is still down; its later release finds no target.
void Input::OnSceneUnload(Scene& scene) {
  for (const Ref<Component>& ref : target_) {
    if (Component* c = ref.Get(); c && &c->Object().GetScene() == &scene) {
      target_.clear();
      targetObject_ = nullptr;
      return;
    }
  }
}

template <class Call>
void Input::Deliver(Call call) {
  // A copy: a handler may press, destroy or add components.
  const std::vector<Ref<Component>> targets = target_;
  // Each reference is checked just before its call, so a component that an earlier handler
  // destroyed or disabled is passed over.
  for (const Ref<Component>& ref : targets) {
    if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) call(c);
  }
}

void Input::Down() {
  if (held_) return;  // a second finger while the first is down
  held_ = true;
  pressedThisFrame_ = true;
  pressFrame_ = CurrentFrame();
  target_.clear();
  targetObject_ = nullptr;
  // A press that begins under the cover belongs to it until release, even if the cover closes
  // meanwhile: no drags are sent, and Up calls OnTap.
  if (modal_ && modal_->Active()) {
    modalPress_ = true;
    return;
  }
  SceneObject* object = UiObjectAt(position_);
  // Settled once per press: MakeEvent reads it to choose canvas or world coordinates for the drags
  // and the release as well.
  pressIsUi_ = object != nullptr;
  if (!object) object = ColliderObjectAt(position_);
  if (!object) return;
  targetObject_ = object;
  // Every component gets the press, held by weak reference so that one destroyed before the
  // release simply drops out.
  for (const auto& c : object->Components()) {
    if (!c->IsDestroyed()) target_.emplace_back(c.get());
  }
  const PointerEvent event = MakeEvent();
  Deliver([&](Component* c) { c->OnPointerDown(event); });
}

void Input::Up() {
  if (!held_) return;
  // Cleared before any handler runs, so a handler that asks sees the pointer as already up.
  held_ = false;
  releasedThisFrame_ = true;
  if (modalPress_) {
    modalPress_ = false;
    if (modal_) modal_->OnTap();
    return;
  }
  // Built while target_ is still filled, because MakeEvent finds the canvas through it.
  const PointerEvent event = MakeEvent();
  Deliver([&](Component* c) { c->OnPointerUp(event); });
  target_.clear();
  targetObject_ = nullptr;
}

SceneObject* Input::PressedObject() const {
  for (const Ref<Component>& ref : target_) {
    if (Component* c = ref.Get()) return &c->Object();
  }
  return nullptr;
}

PointerEvent Input::MakeEvent() const {
  PointerEvent event;
  event.screen = position_;
  // A UI press whose object or canvas is gone falls through to world coordinates.
  if (pressIsUi_) {
    if (SceneObject* object = PressedObject()) {
      if (Canvas* canvas = Canvas::Of(*object)) {
        event.world = canvas->ScreenToCanvas(position_);
        return event;
      }
    }
  }
  event.world = PointerWorld();
  return event;
}

Vec2 Input::PointerWorld() const {
  // Without a main camera, screen and world coordinates are taken as the same.
  if (Camera* camera = Camera::Main()) return camera->ScreenToWorld(position_);
  return position_;
}

SceneObject* Input::UiObjectAt(Vec2 screen) const {
  UiElement* best = nullptr;
  std::pair<std::uint64_t, std::uint64_t> bestKey{};
  for (Drawable* d : Drawable::All()) {
    if (!d->IsUi()) continue;
    // The cast is unchecked: a drawable whose IsUi() is true has to be a UiElement.
    auto* element = static_cast<UiElement*>(d);
    if (!element->RaycastTarget() || !element->Visible() || !element->IsActiveAndEnabled() ||
        !render_detail::IsShown(element->Object())) {
      continue;
    }
    Canvas* canvas = Canvas::Of(element->Object());
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    // The canvas key is compared first, so an element's own layer and order matter only between
    // elements whose canvas keys are equal.
    const std::pair<std::uint64_t, std::uint64_t> key{
        DrawSortKey(0, canvas->SortingOrder(), canvas->Sequence()),
        DrawSortKey(element->SortingLayerIndex(), element->SortingOrder(), element->Sequence())};
    // An element below the best hit so far cannot win, so its hit test is skipped.
    if (best && key < bestKey) continue;
    if (!element->Contains(screen)) continue;
    best = element;
    bestKey = key;
  }
  if (!best) return nullptr;
  // A picture or text inside a button presses the button.
  SceneObject* hit = &best->Object();
  const SceneObject* canvasObject = &Canvas::Of(*hit)->Object();
  // The climb checks the canvas object itself and then stops, so a button above the canvas is not
  // pressed. With no button on the way, the element hit is the target.
  for (SceneObject* o = hit; o; o = o->Parent()) {
    if (o->GetComponent<UiButton>()) return o;
    if (o == canvasObject) break;
  }
  return hit;
}

SceneObject* Input::ColliderObjectAt(Vec2 screen) const {
  Camera* camera = Camera::Main();
  physics::World* world = physics::TryGetPhysics();
  if (!camera || !world) return nullptr;
  SceneObject* best = nullptr;
  std::tuple<bool, int, int, std::uint64_t> bestRank{};
  for (physics::Collider* collider : world->QueryPoint(camera->ScreenToWorld(screen))) {
    if (!collider || !collider->IsActiveAndEnabled() || !render_detail::IsShown(collider->Object())) continue;
    SceneObject& object = collider->Object();
    const auto [drawn, layer, order] = DrawRank(object);
    // The id breaks ties, so the answer does not depend on the order in which the query lists the
    // colliders. A drawn object beats an undrawn one, and (true, 0, 5, 10) beats (true, 0, 3, 99).
    const std::tuple<bool, int, int, std::uint64_t> rank{drawn, layer, order, object.id};
    if (!best || rank > bestRank) {
      best = &object;
      bestRank = rank;
    }
  }
  return best;
}

// Scripted input is pushed as ordinary events, so the cover, the hit tests and the edge rules
// apply to it as well.
void Input::ScriptPress(Vec2 screen) { Push({InputEvent::Type::PointerDown, screen}); }
void Input::ScriptDrag(Vec2 screen) { Push({InputEvent::Type::PointerMove, screen}); }
void Input::ScriptRelease(Vec2 screen) { Push({InputEvent::Type::PointerUp, screen}); }

namespace {
Vec2 WorldToScreen(Vec2 world) {
  if (Camera* camera = Camera::Main()) return camera->WorldToScreen(world);
  return world;
}
}  // namespace

// The point is converted at the time of the call, so a camera that moves before the event is
// handled does not shift it on the screen.
void Input::ScriptPressWorld(Vec2 world) { ScriptPress(WorldToScreen(world)); }
void Input::ScriptDragWorld(Vec2 world) { ScriptDrag(WorldToScreen(world)); }
void Input::ScriptReleaseWorld(Vec2 world) { ScriptRelease(WorldToScreen(world)); }

void Input::ScriptKeyDown(Key key) { Push({InputEvent::Type::KeyDown, {}, key}); }
void Input::ScriptKeyUp(Key key) { Push({InputEvent::Type::KeyUp, {}, key}); }
void Input::ScriptKeyTap(Key key) {
  ScriptKeyDown(key);
  ScriptKeyUp(key);
}
void Input::ScriptPadTap(PadButton button) {
  InputEvent down{InputEvent::Type::PadDown};
  down.button = button;
  Push(down);
  InputEvent up{InputEvent::Type::PadUp};
  up.button = button;
  Push(up);
}
// Nothing recentres the stick by itself; a script sends 0 to let go of it.
void Input::ScriptPadAxis(PadAxis axis, float value) {
  InputEvent move{InputEvent::Type::PadMove};
  move.axis = axis;
  move.value = value;
  Push(move);
}

// True means that the object was found, not that it received the click: the press goes through the
// usual hit test at its centre, where something drawn above it may take it.
bool Input::ScriptClick(const std::string& objectName) {
  if (!Engine::Exists()) return false;
  SceneObject* object = Engine::Current().scenes.FindActiveByName(objectName);
  if (!object) return false;
  Vec2 at;
  if (auto* element = object->GetComponent<UiElement>()) {
    at = element->ScreenCentre();
  } else {
    at = WorldToScreen(object->GetTransform().Position().XY());
  }
  ScriptPress(at);
  ScriptRelease(at);
  return true;
}

}  // namespace engine
