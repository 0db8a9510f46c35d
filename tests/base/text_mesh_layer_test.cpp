// The text-label layer helper: it places a world label on its layer when its object is made.
#include <gtest/gtest.h>

#include "base/text_mesh_layer.h"
#include "engine/engine.h"

namespace {

class TextMeshLayerTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::SceneObject* Make(const std::string& szName) { return engine.scenes.Active().CreateObject(szName); }
};

TEST_F(TextMeshLayerTest, PutsTheLabelOnItsLayerAtOrderFiveWhenMade) {
  // Given the label, or finding it on its own object; a label elsewhere is left alone.
  engine::SceneObject* rOwner = Make("owner");
  auto* rOther = Make("other")->AddComponent<engine::TextLabel>();
  rOther->SetSortingOrder(9);
  auto* rGiven = rOwner->AddComponent<engine::TextLabel>();
  rGiven->SetSortingOrder(11);
  rOwner->AddComponent<CTextMeshLayer>(rGiven, "Effects");
  EXPECT_EQ(rGiven->SortingLayer(), "Effects");
  EXPECT_EQ(rGiven->SortingOrder(), 5);

  engine::SceneObject* rFinds = Make("finds");
  auto* rOwn = rFinds->AddComponent<engine::TextLabel>();
  auto* rLayer = rFinds->AddComponent<CTextMeshLayer>(nullptr, "Foreground");
  EXPECT_EQ(rLayer->meshRenderer, rOwn);
  EXPECT_EQ(rOwn->SortingLayer(), "Foreground");
  EXPECT_EQ(rOwn->SortingOrder(), 5);

  EXPECT_EQ(rOther->SortingLayer(), "Default");
  EXPECT_EQ(rOther->SortingOrder(), 9);
  // With no label at all it does nothing.
  EXPECT_EQ(Make("bare")->AddComponent<CTextMeshLayer>(nullptr, "Effects")->meshRenderer, nullptr);
}

}  // namespace
