// The scene-object helpers.
#include <gtest/gtest.h>

#include "base/extension_methods.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// Exercises the scene-object helpers on objects made in a live engine's active scene. The fixture
// builds a new engine for each test, so objects from one test are not found by another. The empty
// component here only gives the lookup a type to find.
struct CThing : engine::Component {};

class ExtensionMethodsTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  SceneObject* Make(const std::string& name) { return engine.scenes.Active().CreateObject(name); }
};

// Both an object without the component and a null object give null, so callers need one check.
TEST_F(ExtensionMethodsTest, GetComponentWithCheckAcceptsNone) {
  SceneObject* o = Make("o");
  EXPECT_EQ(CExtensionMethods::GetComponentWithCheck<CThing>(o), nullptr);
  CThing* thing = o->AddComponent<CThing>();
  EXPECT_EQ(CExtensionMethods::GetComponentWithCheck<CThing>(o), thing);
  EXPECT_EQ(CExtensionMethods::GetComponentWithCheck<CThing>(nullptr), nullptr);
}

TEST_F(ExtensionMethodsTest, FindWithCheckSearchesEveryLoadedSceneForAnActiveObject) {
  SceneObject* here = Make("here");
  SceneObject* kept = Make("kept");
  engine.scenes.MarkPersistent(kept);
  SceneObject* off = Make("off");
  off->SetActive(false);
  // The first argument may be null, and an object marked persistent must still be found.
  EXPECT_EQ(CExtensionMethods::FindWithCheck(nullptr, "kept"), kept);
  EXPECT_EQ(CExtensionMethods::FindWithCheck(here, "here"), here);
  EXPECT_EQ(CExtensionMethods::FindWithCheck(here, "off"), nullptr);
  EXPECT_EQ(CExtensionMethods::FindWithCheck(here, "nowhere"), nullptr);
}

TEST_F(ExtensionMethodsTest, SettersChangeOnlyTheWorldCoordinatesTheyName) {
  SceneObject* parent = Make("parent");
  parent->GetTransform().SetLocalPosition({10, 20, 0});
  // A quarter turn makes a world x step a local y step, so a setter that wrote local coordinates
  // would be caught.
  parent->GetTransform().SetLocalRotation(90.0f);
  SceneObject* o = Make("o");
  o->GetTransform().SetParent(&parent->GetTransform(), false);
  o->GetTransform().SetLocalPosition({1, 2, 3});
  const Vec3 start = o->GetTransform().Position();

  // Positions pass through the parent's rotation and back, so rounding rules out exact comparison.
  auto near = [](Vec3 a, Vec3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
  };
  CExtensionMethods::SetX(o, -4.0f);
  EXPECT_TRUE(near(o->GetTransform().Position(), {-4.0f, start.y, start.z}));
  CExtensionMethods::SetY(o, 6.0f);
  EXPECT_TRUE(near(o->GetTransform().Position(), {-4.0f, 6.0f, start.z}));
  CExtensionMethods::SetXY(o, 1.0f, 2.0f);
  EXPECT_TRUE(near(o->GetTransform().Position(), {1.0f, 2.0f, start.z}));
  CExtensionMethods::SetX(nullptr, 1.0f);  // nothing happens
}

TEST_F(ExtensionMethodsTest, SetParentKeepsTheWorldPose) {
  SceneObject* parent = Make("parent");
  parent->GetTransform().SetLocalPosition({3, 0, 0});
  SceneObject* o = Make("o");
  o->GetTransform().SetLocalPosition({1, 1, 0});
  CExtensionMethods::SetParent(o, parent);
  EXPECT_EQ(o->Parent(), parent);
  EXPECT_EQ(o->GetTransform().Position(), (Vec3{1, 1, 0}));
  // World x 1 under a parent at x 3 is local x -2.
  EXPECT_EQ(o->GetTransform().LocalPosition(), (Vec3{-2, 1, 0}));
  // A null parent detaches the object.
  CExtensionMethods::SetParent(o, nullptr);
  EXPECT_EQ(o->Parent(), nullptr);
}

}  // namespace
