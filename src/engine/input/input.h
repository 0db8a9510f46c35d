// Input: one pointer (touch or mouse) routed to interface elements and colliders, keys, and
// a gamepad.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/engine.h"

namespace engine {

class Component;
class SceneObject;

/// The keys the game reads.
enum class Key : std::uint8_t {
  Back,  ///< Escape, or the system's back key
  F12,   ///< the screenshot key
  Enter,
  Space,
  Left,
  Right,
  Up,
  Down,
  Tab,
  Volume,  ///< V: the volume dialog during play
  Delete,  ///< Delete or Backspace
  PageUp,
  PageDown,
  Ctrl,  ///< either Control key, read with another key (Ctrl+Z)
  Z,
  Y,
  Count
};

/// The gamepad buttons the game reads (every connected pad is one pad).
/// Y opens the volume dialog during play.
enum class PadButton : std::uint8_t { A, B, X, Y, Start, Up, Down, Left, Right, Count };

/// The gamepad axes the game reads.
enum class PadAxis : std::uint8_t {
  LeftX,  ///< -1 left to 1 right
  LeftY,  ///< -1 up to 1 down
  Count
};

/// The kinds of device a player plays with.
enum class InputDevice : std::uint8_t { None, Pointer, Keys, Pad };

/// One raw event, from the backend or from a script. Pointer positions are screen pixels
/// with the origin at the top-left corner.
struct InputEvent {
  enum class Type : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Quit,
    PadDown,
    PadUp,
    PadMove,     ///< an axis moved to value
    PadAdded,    ///< a pad was plugged in
    PadRemoved,  ///< a pad was unplugged: its buttons and axes go back to rest
    Hidden,      ///< the game left the screen (a hidden browser tab, a minimised window)
  };
  Type type = Type::PointerMove;
  Vec2 screen{};
  Key key = Key::Back;
  bool repeat = false;  ///< a key held down long enough to repeat
  PadButton button = PadButton::A;
  PadAxis axis = PadAxis::LeftX;
  float value = 0.0f;  ///< the axis position, -1 to 1
};

/// Where the backend's events come from (the window's event queue).
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Appends the events that arrived since the last call.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

/// Something that covers the game and takes presses and the back key for itself while it
/// shows (the interstitial advert card): a whole press, from down to up, is its tap.
class PointerModal {
 public:
  virtual ~PointerModal() = default;
  /// True while it takes presses.
  virtual bool Active() const = 0;
  /// A press that began while it was active was released.
  virtual void OnTap() = 0;
  /// The back key came up while it was active; the game does not see that key.
  virtual void OnBack() = 0;
};

/// The input subsystem. Touch and mouse are one pointer (a second finger is ignored while
/// the first is down).
///
/// Routing (after the fixed steps): a press goes to the topmost interface element under
/// the pointer (a raycast-target UiImage/UiText on an active canvas; a press on an element
/// inside a button goes to the button), else to the topmost collider under it (the highest
/// sorting layer and order of a drawable on the collider's object, then the latest created
/// object). Every component of that object gets OnPointerDown; OnPointerDrag each later
/// frame while the pointer is held; OnPointerUp when it is released, wherever it is then.
/// Pointer events carry world units of the main camera, or canvas units for interface
/// elements. Scripted events take the very same path, a frame later.
class Input : public Subsystem {
 public:
  Input() = default;
  ~Input() override = default;

  /// The backend's event queue (not owned; null for headless runs).
  void SetSource(InputSource* source) { source_ = source; }
  /// A cover that takes presses while it is active (not owned; null for none).
  void SetModal(PointerModal* modal) { modal_ = modal; }

  // --- Frame hooks -------------------------------------------------------------
  /// Reads this frame's events and sets the key state.
  void BeginFrame() override;
  /// Routes this frame's pointer events: presses, releases, then the drag.
  void AfterFixedSteps() override;
  /// 0 while events wait, the pointer is held or this frame had a press, release or key.
  double SecondsToNextWork() const override;
  /// Forgets a press on an object of the scene going away.
  void OnSceneUnload(Scene& scene) override;

  // --- Pointer state -------------------------------------------------------------
  /// The pointer's screen position (px, origin top-left): the current touch or mouse point.
  Vec2 PointerPosition() const { return position_; }
  /// The world point under the pointer through the main camera (the screen point without one).
  Vec2 PointerWorld() const;
  /// True while the pointer is down.
  bool PointerHeld() const { return held_; }
  /// True in the frame in which the pointer went down (or up).
  bool PointerPressedThisFrame() const { return pressedThisFrame_; }
  /// True in the frame in which the pointer went up.
  bool PointerReleasedThisFrame() const { return releasedThisFrame_; }
  /// True in the frame after the game left the screen (a hidden browser tab, a minimised
  /// window): play pauses, as a phone's game does when the player turns away.
  bool HiddenThisFrame() const { return hiddenThisFrame_; }
  /// The object that took the current press, or null.
  SceneObject* PressedObject() const;

  // --- Keys ------------------------------------------------------------------------
  /// True while the key is down.
  bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
  /// True in the frame in which the key went down (repeats excluded).
  bool KeyPressed(Key key) const { return keys_[Index(key)].pressed; }
  /// True in the frame in which the key came up.
  bool KeyReleased(Key key) const { return keys_[Index(key)].released; }
  /// The back key (Escape, the system's back key, or a gamepad's B) came up this frame.
  bool BackReleased() const { return KeyReleased(Key::Back) || PadReleased(PadButton::B); }

  // --- Gamepad ---------------------------------------------------------------------
  /// Whether a pad is plugged in.
  bool PadConnected() const { return pads_ > 0; }
  /// True while the pad button is down.
  bool PadHeld(PadButton button) const { return pad_[PadIndex(button)].held; }
  /// True in the frame in which the pad button went down.
  bool PadPressed(PadButton button) const { return pad_[PadIndex(button)].pressed; }
  /// True in the frame in which the pad button came up.
  bool PadReleased(PadButton button) const { return pad_[PadIndex(button)].released; }
  /// The axis position, -1 to 1 (0 at rest).
  float PadAxisValue(PadAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }

  /// The device of the player's latest press (a pointer press, a key or pad button going
  /// down, a stick pushed well over): None before any.
  InputDevice LastDevice() const { return lastDevice_; }
  /// The same as it was before this frame's events.
  InputDevice DeviceBeforeThisFrame() const { return deviceBefore_; }
  /// Marks this frame's keys and pad buttons as used, so that later readers in the frame
  /// leave them alone.
  void ConsumeKeys() { keysConsumed_ = true; }
  /// Whether a reader used this frame's keys and pad buttons already.
  bool KeysConsumed() const { return keysConsumed_; }

  /// True while a cover (the interstitial card) takes presses and the back key.
  bool ModalActive() const { return modal_ && modal_->Active(); }

  // --- Scripts and tests: queued, handled at the next frame's start ------------------
  /// Queues a raw event.
  void Push(const InputEvent& event) { queued_.push_back(event); }
  /// Queues a press at a screen point (px).
  void ScriptPress(Vec2 screen);
  /// Queues a move of the pointer to a screen point.
  void ScriptDrag(Vec2 screen);
  /// Queues a release at a screen point.
  void ScriptRelease(Vec2 screen);
  /// The same at world points (converted through the main camera now).
  void ScriptPressWorld(Vec2 world);
  /// Queues a move to a world point.
  void ScriptDragWorld(Vec2 world);
  /// Queues a release at a world point.
  void ScriptReleaseWorld(Vec2 world);
  /// Queues a key going down.
  void ScriptKeyDown(Key key);
  /// Queues a key coming up.
  void ScriptKeyUp(Key key);
  /// Down and up in the same frame.
  void ScriptKeyTap(Key key);
  /// Queues a pad button going down and up in the same frame.
  void ScriptPadTap(PadButton button);
  /// Queues a move of a pad axis.
  void ScriptPadAxis(PadAxis axis, float value);
  /// Presses and releases at the centre of the first active object of that name (its
  /// interface rectangle, else its position through the main camera). False if none.
  bool ScriptClick(const std::string& objectName);

  // --- Lookups the routing uses (also for tests) -------------------------------------
  /// The object a press at this screen point would go to, or null.
  SceneObject* ObjectAt(Vec2 screen) const;
  /// The interface object under the point, or null.
  SceneObject* UiObjectAt(Vec2 screen) const;
  /// The collider object under the point, or null.
  SceneObject* ColliderObjectAt(Vec2 screen) const;

 private:
  struct KeyState {
    bool held = false;
    bool pressed = false;
    bool released = false;
  };
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t PadIndex(PadButton button) { return static_cast<std::size_t>(button); }
  static bool IsBack(const InputEvent& e);
  void ApplyPad(const InputEvent& e);
  PointerEvent MakeEvent() const;
  void Down();
  void Up();
  template <class Call>
  void Deliver(Call call);

  InputSource* source_ = nullptr;
  PointerModal* modal_ = nullptr;
  std::vector<InputEvent> queued_;
  bool hiddenThisFrame_ = false;
  std::vector<InputEvent> frame_;
  std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<KeyState, static_cast<std::size_t>(PadButton::Count)> pad_{};
  std::array<float, static_cast<std::size_t>(PadAxis::Count)> axes_{};
  int pads_ = 0;
  InputDevice lastDevice_ = InputDevice::None;
  InputDevice deviceBefore_ = InputDevice::None;
  bool keysConsumed_ = false;

  Vec2 position_{};
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool modalPress_ = false;
  bool backToModal_ = false;  // the back key went down while the cover showed
  bool pressIsUi_ = false;
  std::int32_t pressFrame_ = 0;
  std::vector<Ref<Component>> target_;  // the components of the pressed object
  SceneObject* targetObject_ = nullptr;
  std::uint64_t targetId_ = 0;
};

/// The running engine's input.
Input& GetInput();

}  // namespace engine
