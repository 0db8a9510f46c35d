// The engine's own test scene (--scene EngineTest): sprites, text, particles and a button that
// show the platform at work, with nothing of the game in it.
#include "engine/demo/test_scene.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/particle_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/ui.h"
#include "engine/services/device.h"

namespace engine {
namespace {

/// Follows the pointer while pressed, keeping the grip point under it.
class Draggable : public Component {
 public:
  // The grip is the object's position minus the press point. A ball at (0, 1.8) pressed at (0.2,
  // 2.0) stores (-0.2, -0.2), and adding that to each later pointer position keeps the ball from
  // jumping to centre itself under the pointer.
  void OnPointerDown(const PointerEvent& e) override { grip_ = GetTransform().Position().XY() - e.world; }
  void OnPointerDrag(const PointerEvent& e) override {
    const Vec2 p = e.world + grip_;
    // Keeps the object's own z, as the pointer only gives x and y.
    GetTransform().SetPosition({p.x, p.y, GetTransform().Position().z});
  }

 private:
  Vec2 grip_{};
};

/// Ends the run on the back key.
class QuitOnBack : public Component {
 public:
  void Update() override {
    // Acts when the key comes up, not when it goes down; a gamepad's B counts as back too.
    if (GetInput().BackReleased()) GetDevice()->Quit();
  }
};

// Returns the new object so that callers can add colliders, animators or handlers to it. A caller
// that gives no tint gets the default Color.
SceneObject* AddSprite(Scene& scene, const std::string& name, const std::string& art, Vec2 at, const std::string& layer,
                       Color tint = {}) {
  SceneObject* object = scene.CreateObject(name);
  object->GetTransform().SetPosition({at.x, at.y, 0.0f});
  auto* sprite = object->AddComponent<SpriteRenderer>(Sprite::Load(art));
  sprite->SetSortingLayer(layer);
  sprite->SetColor(tint);
  return object;
}

}  // namespace

// The pointers held here only wire the objects together while the scene is built. The button's
// click handler is the one place that keeps some of them after this returns.
void BuildTestScene(Scene& scene) {
  // Comes first because the sprites, the title and the particles below all name layers from this
  // list.
  SortingLayers::Define({"Background", "Default", "Bubbles", "Effects", "Foreground", "UI"});
  SceneObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographicSize(6.4f);
  camera->SetBackgroundColor({0.08f, 0.1f, 0.16f, 1.0f});
  cameraObject->AddComponent<QuitOnBack>();

  AddSprite(scene, "Backdrop", "engine-test/backdrop", {0.0f, 0.0f}, "Background");

  // Three balls: tinted, half transparent, and one above the others in its layer.
  const Color tints[] = {{1.0f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.6f, 1.0f, 0.6f}, {0.4f, 1.0f, 0.4f, 1.0f}};
  // The balls step right and up, to (-1, 1.5), (0, 1.8) and (1, 2.1).
  for (int i = 0; i < 3; ++i) {
    SceneObject* ball =
        AddSprite(scene, "Ball " + std::to_string(i + 1), "engine-test/ball",
                  {-1.0f + 1.0f * static_cast<float>(i), 1.5f + 0.3f * static_cast<float>(i)}, "Bubbles", tints[i]);
    ball->GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
    // Order also settles presses: where balls overlap, the middle one (5) takes the press from its
    // neighbours (0). Between those two, the later created one wins.
    ball->GetComponent<SpriteRenderer>()->SetSortingOrder(i == 1 ? 5 : 0);
    // Pointer routing finds scene objects by their colliders, so without this one Draggable would
    // get no events.
    ball->AddComponent<physics::CircleCollider>(0.4f);
    ball->AddComponent<Draggable>();
  }

  // A star that spins and a ring that blinks between two pictures.
  SceneObject* star = AddSprite(scene, "Star", "engine-test/star", {0.0f, 4.2f}, "Foreground");
  auto* spin = star->AddComponent<Animator>();
  AnimatorState spinning;
  // Rotation and scale are worked out from t alone, with nothing added up between calls, so uneven
  // frames cause no drift. The angle is in degrees: a full turn takes t from 0 to 4, while the
  // scale swings between 0.9 and 1.1.
  spinning.motion = [](SceneObject& object, float t) {
    object.GetTransform().SetLocalRotation(t * 90.0f);
    const float s = 1.0f + 0.1f * std::sin(t * 4.0f);
    object.GetTransform().SetLocalScale({s, s, 1.0f});
  };
  spin->AddState("Spin", spinning);

  SceneObject* ring =
      AddSprite(scene, "Ring", "engine-test/ring", {2.6f, 4.2f}, "Foreground", {1.0f, 0.8f, 0.2f, 1.0f});
  auto* blink = ring->AddComponent<Animator>();
  AnimatorState blinking;
  blinking.frames = {Sprite::Load("engine-test/ring"), Sprite::Load("engine-test/ball")};
  blinking.frameRate = 2.0f;
  blink->AddState("Blink", blinking);

  SceneObject* title = scene.CreateObject("Title");
  title->GetTransform().SetPosition({0.0f, 5.6f, 0.0f});
  auto* label = title->AddComponent<TextLabel>();
  label->SetText("Engine test\ndrag the balls");
  label->SetFontSize(0.45f);
  label->SetSortingLayer("Foreground");

  SceneObject* fountain = scene.CreateObject("Fountain");
  fountain->GetTransform().SetPosition({0.0f, -3.2f, 0.0f});
  auto* particles = fountain->AddComponent<ParticleSystem>();
  particles->SetSortingLayer("Effects");
  particles->SetStartColor({1.0f, 0.7f, 0.3f, 1.0f});
  // With lifetimes averaging 1.1 seconds, 40 a second keeps about 44 particles alive, besides the
  // opening burst of 30.
  particles->SetEmissionRate(40.0f);
  particles->AddBurst(0.0f, 30);
  particles->SetLifetime(0.8f, 1.4f);
  particles->SetStartSpeed(2.0f, 4.0f);
  particles->SetSpreadAngle(50.0f);
  particles->SetGravity({0.0f, -4.0f});
  particles->SetStartSize(0.2f, 0.4f);
  particles->SetSizeOverLife({1.0f, 0.4f});

  // The interface: a button that recolours the fountain and counts its presses.
  SceneObject* canvasObject = scene.CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->SetReferenceResolution({720.0f, 1280.0f});
  SceneObject* buttonObject = scene.CreateObject("Button Colour", canvasObject);
  buttonObject->GetTransform().SetLocalPosition({0.0f, -520.0f, 0.0f});
  auto* image = buttonObject->AddComponent<UiImage>();
  image->SetSprite(Sprite::Load("engine-test/button"));
  // Must follow SetSprite, since the size is taken from the picture.
  image->SetNativeSize();
  auto* button = buttonObject->AddComponent<UiButton>();
  // A child of the button, so a press that lands on the text still goes to the button.
  SceneObject* textObject = scene.CreateObject("Button Text", buttonObject);
  auto* text = textObject->AddComponent<UiText>();
  text->SetText("Colour: 0");
  text->SetFontSize(40.0f);
  text->SetSize({280.0f, 80.0f});
  // The handler holds plain pointers to the text and the particle system, so both must live as
  // long as the button can be pressed. The count lives inside the lambda, which is why it is
  // mutable.
  button->SetOnClick([text, particles, presses = 0]() mutable {
    ++presses;
    text->SetText("Colour: " + std::to_string(presses));
    const Color colours[] = {{1.0f, 0.7f, 0.3f, 1.0f}, {0.4f, 0.8f, 1.0f, 1.0f}, {0.7f, 1.0f, 0.4f, 1.0f}};
    // The count has already gone up, so the first press picks entry 1. Entry 0 is the fountain's
    // starting colour and comes back on the third press (3 % 3 = 0).
    particles->SetStartColor(colours[presses % 3]);
  });
}

}  // namespace engine
