// What the drawing keeps belongs to its engine: an engine made after another, or beside it,
// starts with none of the other's drawables, cameras, canvases, animators, layers or pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/engine.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

// One of each registered kind, a layer set of its own and a picture read, in the current engine.
void Fill(Engine& engine, const char* onlyLayer) {
  SortingLayers::Define({onlyLayer});
  SceneObject* object = engine.scenes.Active().CreateObject("all");
  object->AddComponent<SpriteRenderer>(Sprite::Load("engine-test/ball"));
  object->AddComponent<Camera>();
  object->AddComponent<Canvas>();
  object->AddComponent<Animator>();
}

TEST(EngineStateTest, ANewEngineStartsWithNothingOfTheLastOne) {
  Sprite firstBall;
  {
    Engine first;
    Fill(first, "Only");
    EXPECT_EQ(Drawable::All().size(), 1u);
    EXPECT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Canvas::All().size(), 1u);
    EXPECT_EQ(Animator::All().size(), 1u);
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Only"}));
    firstBall = Sprite::Load("engine-test/ball");
    EXPECT_EQ(Sprite::Load("engine-test/ball"), firstBall) << "shared within an engine";
  }
  Engine second;
  EXPECT_EQ(Drawable::All().size(), 0u);
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Canvas::All().size(), 0u);
  EXPECT_EQ(Animator::All().size(), 0u);
  EXPECT_EQ(SortingLayers::Names(), SortingLayers::DefaultNames());
  EXPECT_NE(Sprite::Load("engine-test/ball"), firstBall) << "read again, not the first engine's";
}

TEST(EngineStateTest, TwoEnginesAtOnceKeepTheirOwn) {
  auto outer = std::make_unique<Engine>();
  Fill(*outer, "Outer");
  {
    Engine inner;  // the current one from here
    EXPECT_EQ(Drawable::All().size(), 0u);
    EXPECT_EQ(SortingLayers::Names(), SortingLayers::DefaultNames());
    Fill(inner, "Inner");
    EXPECT_EQ(Drawable::All().size(), 1u);
  }
  // The inner engine's components left its own registries, not the outer one's.
  EXPECT_EQ(Drawable::All().size(), 1u);
  EXPECT_EQ(Animator::All().size(), 1u);
  EXPECT_NE(Camera::Main(), nullptr);
  EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Outer"}));
}

}  // namespace
