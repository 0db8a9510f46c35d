// Pointer routing and keys, through scripted events.
#include <functional>

#include "engine/physics/circle_collider.h"
#include "engine/render/canvas.h"
#include "engine/render/ui.h"
#include "engine/services/adverts.h"
#include "platform_fixture.h"

namespace platform_test {
namespace {

// Pointer, key and pad events are scripted into the platform's Input, frames are run to deliver
// them, and the outcome is read from recorders on the targets or from Input itself. Nothing
// reaches an object until Frames() runs, so how many events are scripted between two calls decides
// what shares a frame. Three coordinate systems meet here: the 540x960 screen in pixels with y
// downwards, the world at 100 pixels a unit, and the canvas in pixels; the last two have their
// origin at the screen's centre, (270, 480), and y upwards.
class InputTest : public PlatformTest {
 protected:
  /// An object with a circle collider (radius 0.5), optionally drawn, that records pointer calls.
  PointerRecorder* Target(const std::string& name, Vec2 at, bool drawn = true) {
    // Square supplies the sprite of a drawn target. An undrawn one is a bare object, which can
    // still be hit through its collider but has no drawing order.
    SceneObject* object = drawn ? &Square(name, at)->Object() : Scene().CreateObject(name);
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    object->AddComponent<physics::CircleCollider>(0.5f);
    return object->AddComponent<PointerRecorder>();
  }

  Canvas* MakeCanvas() {
    auto* canvas = Scene().CreateObject("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({540.0f, 960.0f});  // canvas units are pixels here
    return canvas;
  }

  /// A 100x100 interface image at canvas point `at`.
  UiImage* Panel(Canvas* canvas, const std::string& name, Vec2 at, SceneObject* parent = nullptr) {
    // Without a parent the panel hangs directly under the canvas, so `at` counts from the canvas
    // centre. With one, it counts from that parent.
    SceneObject* object = Scene().CreateObject(name, parent ? parent : &canvas->Object());
    object->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
    return object->AddComponent<UiImage>();
  }
};

TEST_F(InputTest, PressDragsAndReleaseGoToThePressedObjectEvenOffIt) {
  PointerRecorder* a = Target("A", {0.0f, 0.0f});
  PointerRecorder* b = Target("B", {2.0f, 0.0f});
  Input& input = GetPlatformInput();

  input.ScriptPressWorld({0.1f, 0.0f});
  Frames();
  ASSERT_EQ(a->Count("down"), 1);
  EXPECT_NEAR(a->calls[0].second.world.x, 0.1f, 1e-4f);
  // The world's 0.1 is 10 pixels right of the centre: 270 + 10 = 280.
  EXPECT_NEAR(a->calls[0].second.screen.x, 280.0f, 1e-3f);
  EXPECT_EQ(a->Count("drag"), 0);  // no drag in the frame of the press
  EXPECT_EQ(input.PressedObject(), &a->Object());

  input.ScriptDragWorld({1.0f, 0.5f});
  // One scripted move is followed by three frames: the pointer keeps its last point and the held
  // object is told of it again in each.
  Frames(3);
  EXPECT_EQ(a->Count("drag"), 3);  // every frame while held, moved or not
  EXPECT_NEAR(a->calls.back().second.world.x, 1.0f, 1e-4f);
  EXPECT_NEAR(a->calls.back().second.world.y, 0.5f, 1e-4f);

  input.ScriptReleaseWorld({2.0f, 0.0f});  // over B
  // The frame of the release brings the up call but no further drag, and the second frame shows
  // that the up is not repeated.
  Frames(2);
  EXPECT_EQ(a->Count("up"), 1);
  EXPECT_NEAR(a->calls.back().second.world.x, 2.0f, 1e-4f);
  EXPECT_EQ(a->Count("drag"), 3);
  EXPECT_TRUE(b->calls.empty());
  EXPECT_EQ(input.PressedObject(), nullptr);

  // A press and release in one frame reach the object in order; a press on nothing reaches no one.
  input.ScriptPressWorld({2.0f, 0.0f});
  input.ScriptReleaseWorld({2.0f, 0.0f});
  // This press hits neither circle, so nothing is captured, and its release over A must not reach
  // A as an up without a down.
  input.ScriptPressWorld({-2.0f, 2.0f});
  input.ScriptReleaseWorld({0.0f, 0.0f});
  Frames();
  ASSERT_EQ(b->calls.size(), 2u);
  EXPECT_EQ(b->calls[0].first, "down");
  EXPECT_EQ(b->calls[1].first, "up");
  // One down, three drags and one up from the first gesture.
  EXPECT_EQ(a->calls.size(), 5u);  // nothing new for A
}

TEST_F(InputTest, TopmostColliderByDrawingOrderThenLatestCreated) {
  struct Case {
    const char* name;
    int orderA;
    const char* layerA;
    bool drawnA;
    bool drawnB;
    bool expectA;  // A is created first; both lie under the press
  };
  // B always has order 0 on the default layer, so each row changes only A's drawing or whether the
  // two are drawn. The third row shows that the layer outweighs the order: A wins with -3.
  const Case cases[] = {
      {"tie: the later one", 0, "Default", true, true, false},
      {"higher order", 1, "Default", true, true, true},
      {"higher layer", -3, "Foreground", true, true, true},
      {"drawn beats undrawn", 0, "Default", true, false, true},
      {"neither drawn: the later one", 0, "Default", false, false, false},
  };
  float x = -2.0f;
  std::vector<std::pair<PointerRecorder*, PointerRecorder*>> pairs;
  for (const Case& c : cases) {
    PointerRecorder* a = Target("A", {x, 0.0f}, c.drawnA);
    // Undrawn targets have no sprite renderer, so the order and layer of those rows are not
    // applied.
    if (auto* sprite = a->Object().GetComponent<SpriteRenderer>()) {
      sprite->SetSortingOrder(c.orderA);
      sprite->SetSortingLayer(c.layerA);
    }
    // The circles have radius 0.5 and centres 0.2 apart, so a press at x + 0.1 lies in both.
    // Neighbouring pairs are 1.0 apart, which leaves the nearest foreign centre 0.9 away and out
    // of reach.
    PointerRecorder* b = Target("B", {x + 0.2f, 0.0f}, c.drawnB);
    pairs.emplace_back(a, b);
    x += 1.0f;
  }
  x = -2.0f;
  // The presses start once all pairs exist, so x runs through the same positions a second time.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    GetPlatformInput().ScriptPressWorld({x + 0.1f, 0.0f});
    GetPlatformInput().ScriptReleaseWorld({x + 0.1f, 0.0f});
    Frames();
    EXPECT_EQ(pairs[i].first->Count("down"), cases[i].expectA ? 1 : 0);
    EXPECT_EQ(pairs[i].second->Count("down"), cases[i].expectA ? 0 : 1);
    x += 1.0f;
  }
}

TEST_F(InputTest, InterfaceTakesPressesBeforeColliders) {
  PointerRecorder* world = Target("World", {0.0f, 0.0f});
  Canvas* canvas = MakeCanvas();
  UiImage* panel = Panel(canvas, "Panel", {0.0f, 0.0f});
  auto* ui = panel->Object().AddComponent<PointerRecorder>();

  // The screen's centre is the origin of both world and canvas, so the panel lies exactly over the
  // world target.
  GetPlatformInput().ScriptPress({270.0f, 480.0f});
  GetPlatformInput().ScriptRelease({270.0f, 480.0f});
  Frames();
  EXPECT_EQ(ui->Count("down"), 1);
  EXPECT_EQ(ui->Count("up"), 1);
  EXPECT_TRUE(world->calls.empty());
  EXPECT_NEAR(ui->calls[0].second.world.x, 0.0f, 1e-3f);  // canvas units

  // A text is no target at first, a hidden or disabled picture neither: the press falls through.
  panel->SetRaycastTarget(false);
  // Ten pixels off the centre is still on the 100 pixel panel and, at 0.1 world units, still
  // inside the circle. Only the raycast flag decides who gets the press.
  GetPlatformInput().ScriptPress({280.0f, 480.0f});
  GetPlatformInput().ScriptRelease({280.0f, 480.0f});
  Frames();
  EXPECT_EQ(world->Count("down"), 1);
}

TEST_F(InputTest, ButtonClicksOnPressAndReleaseOnIt) {
  Canvas* canvas = MakeCanvas();
  UiImage* image = Panel(canvas, "Play", {0.0f, -200.0f});
  auto* button = image->Object().AddComponent<UiButton>();
  int clicks = 0;
  button->SetOnClick([&] { ++clicks; });
  SceneObject* caption = Scene().CreateObject("Caption", &image->Object());
  auto* text = caption->AddComponent<UiText>();
  text->SetText("Play");
  // As a target of its own, the caption lies over the button and catches the press first, so the
  // click has to find its way up to the parent.
  text->SetRaycastTarget(true);
  text->SetSize({40.0f, 40.0f});
  Input& input = GetPlatformInput();
  // Canvas y of -200 is 200 pixels below the centre, and screen y grows downwards: 480 + 200 =
  // 680.
  const Vec2 on{270.0f, 680.0f};

  input.ScriptPress(on);
  input.ScriptRelease(on);
  Frames();
  EXPECT_EQ(clicks, 1);  // the press on the caption went to its button

  input.ScriptPress(on);
  Frames();
  EXPECT_TRUE(button->IsPressed());
  // This is 280 pixels above the button's centre, well outside its 100 pixel height. The button
  // gives up its pressed state without a click.
  input.ScriptRelease({270.0f, 400.0f});  // released off it
  Frames();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsPressed());

  // The button is found by its object's name, and the result says at once whether there was one;
  // the click itself arrives with the next frame.
  EXPECT_TRUE(input.ScriptClick("Play"));
  Frames();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(input.ScriptClick("No such button"));

  button->SetInteractable(false);
  // A disabled button is still found, so the result is true although no click follows. Callers
  // cannot take true to mean that the action ran.
  EXPECT_TRUE(input.ScriptClick("Play"));
  Frames();
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputTest, BackReleasedAndF12PressedForOneFrame) {
  Input& input = GetPlatformInput();
  input.ScriptKeyDown(Key::Back);
  input.ScriptKeyDown(Key::F12);
  Frames();
  EXPECT_FALSE(input.BackReleased());
  // F12 is read at its press and Back at its release, so after the same key-down frame only F12
  // reports anything new.
  EXPECT_TRUE(input.KeyPressed(Key::F12));
  EXPECT_TRUE(input.KeyHeld(Key::Back));
  // Pushed as a raw event because the last field marks it as a repeat, as sent while a key is held
  // down.
  input.Push({InputEvent::Type::KeyDown, {}, Key::F12, true});  // a repeat is no new press
  Frames();
  EXPECT_FALSE(input.KeyPressed(Key::F12));
  input.ScriptKeyUp(Key::Back);
  Frames();
  EXPECT_TRUE(input.BackReleased());
  Frames();
  EXPECT_FALSE(input.BackReleased());
  // Down and up fall into one frame here, and the release must still be seen.
  input.ScriptKeyTap(Key::Back);
  Frames();
  EXPECT_TRUE(input.BackReleased());
}

TEST_F(InputTest, AnObjectDestroyedWhileHeldGetsNothingMore) {
  PointerRecorder* a = Target("A", {0.0f, 0.0f});
  GetPlatformInput().ScriptPressWorld({0.0f, 0.0f});
  Frames();
  a->Object().Destroy();
  GetPlatformInput().ScriptReleaseWorld({0.0f, 0.0f});
  // The recorder went with its object, so `a` is not read any more and only Input is asked. The
  // second frame would show a late call to the destroyed object.
  Frames(2);
  EXPECT_EQ(GetPlatformInput().PressedObject(), nullptr);
}

TEST_F(InputTest, AnInterstitialTakesTheTapThatClosesIt) {
  PointerRecorder* a = Target("A", {0.0f, 0.0f});
  LocalAdverts& adverts = *platform->GetAdverts();
  // With no delay, the single frame after Load is enough for the interstitial to be ready.
  adverts.SetLoadDelay(0.0f);
  auto interstitial = adverts.CreateInterstitial("unit");
  interstitial->Load(adverts.BuildRequest());
  Frames();
  ASSERT_TRUE(interstitial->IsLoaded());
  interstitial->Show();
  ASSERT_TRUE(adverts.InterstitialShowing());

  GetPlatformInput().ScriptPressWorld({0.0f, 0.0f});
  // Press and release are given separate frames so that both halves of the tap are tested: the
  // object under the card must see neither the down nor a stray up.
  Frames();
  GetPlatformInput().ScriptReleaseWorld({0.0f, 0.0f});
  Frames();
  EXPECT_TRUE(a->calls.empty());
  EXPECT_FALSE(adverts.InterstitialShowing());
  EXPECT_EQ(adverts.Count("interstitial-closed"), 1);

  // The same point reaches the object once the card is gone, which shows that the card was what
  // held the tap back.
  GetPlatformInput().ScriptPressWorld({0.0f, 0.0f});
  Frames();
  EXPECT_EQ(a->Count("down"), 1);
}

TEST_F(InputTest, AnInterstitialTakesTheBackKeyThatClosesIt) {
  LocalAdverts& adverts = *platform->GetAdverts();
  adverts.SetLoadDelay(0.0f);
  auto interstitial = adverts.CreateInterstitial("unit");
  interstitial->Load(adverts.BuildRequest());
  Frames();
  interstitial->Show();
  ASSERT_TRUE(interstitial->IsShowing());

  // Down in one frame, up in the next: the game sees neither.
  GetPlatformInput().ScriptKeyDown(Key::Back);
  Frames();
  EXPECT_FALSE(GetPlatformInput().KeyPressed(Key::Back));
  EXPECT_FALSE(GetPlatformInput().KeyHeld(Key::Back));
  GetPlatformInput().ScriptKeyUp(Key::Back);
  Frames();
  // The card is gone by the end of this frame, yet the release in it stays hidden. Otherwise one
  // key press would close the card and also act as Back in the game.
  EXPECT_FALSE(GetPlatformInput().BackReleased());
  EXPECT_FALSE(interstitial->IsShowing());
  EXPECT_EQ(adverts.Count("interstitial-closed"), 1);

  // With the card gone the key is the game's again.
  GetPlatformInput().ScriptKeyTap(Key::Back);
  Frames();
  EXPECT_TRUE(GetPlatformInput().BackReleased());
}

// A pad's B is a back key: the cover takes it as it takes Escape.
TEST_F(InputTest, AnInterstitialTakesThePadsBackButtonToo) {
  LocalAdverts& adverts = *platform->GetAdverts();
  adverts.SetLoadDelay(0.0f);
  auto interstitial = adverts.CreateInterstitial("unit");
  interstitial->Load(adverts.BuildRequest());
  Frames();
  interstitial->Show();
  ASSERT_TRUE(interstitial->IsShowing());
  // The tap puts the button's down and up into one frame, and the card must swallow both.
  GetPlatformInput().ScriptPadTap(PadButton::B);
  Frames();
  EXPECT_FALSE(GetPlatformInput().BackReleased());
  // The pad button has to be hidden under its own name as well as in its role as Back.
  EXPECT_FALSE(GetPlatformInput().PadReleased(PadButton::B));
  EXPECT_FALSE(interstitial->IsShowing());
  GetPlatformInput().ScriptPadTap(PadButton::B);
  Frames();
  EXPECT_TRUE(GetPlatformInput().BackReleased());
}

// The device of the latest press: a stick nudged a little, a release or a pointer move is none.
TEST_F(InputTest, TheLastDeviceIsThatOfTheLatestPress) {
  Input& input = GetPlatformInput();
  // Before any press there is no device at all, which the first step below needs as its starting
  // value.
  EXPECT_EQ(input.LastDevice(), InputDevice::None);
  struct SStep {
    std::function<void()> fnDo;
    InputDevice eAfter;
  };
  // The steps share one Input and build on each other, so their order matters. A stick at 0.3
  // leaves the pointer as the latest device while -0.9 counts as a press, so the threshold lies
  // between them and the direction does not matter.
  const SStep steps[] = {
      {[&] { input.ScriptKeyDown(Key::Left); }, InputDevice::Keys},
      {[&] {
         input.ScriptPress({10.0f, 10.0f});
       },
       InputDevice::Pointer},
      {[&] { input.ScriptKeyUp(Key::Left); }, InputDevice::Pointer},
      {[&] { input.ScriptPadAxis(PadAxis::LeftX, 0.3f); }, InputDevice::Pointer},
      {[&] { input.ScriptPadAxis(PadAxis::LeftX, -0.9f); }, InputDevice::Pad},
      {[&] {
         input.ScriptDrag({20.0f, 10.0f});
       },
       InputDevice::Pad},
      {[&] { input.ScriptKeyTap(Key::Tab); }, InputDevice::Keys},
      {[&] { input.ScriptPadTap(PadButton::A); }, InputDevice::Pad},
  };
  InputDevice eBefore = input.LastDevice();
  for (const SStep& step : steps) {
    step.fnDo();
    Frames();
    EXPECT_EQ(input.LastDevice(), step.eAfter);
    // This is the device as it stood when the previous frame ended. After the pointer press, for
    // example, the latest is Pointer and the one before is Keys; in a step without a press the two
    // are equal.
    EXPECT_EQ(input.DeviceBeforeThisFrame(), eBefore);
    eBefore = input.LastDevice();
  }
}

}  // namespace
}  // namespace platform_test
