// The single-instance bases: what they find, what they make, what they log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lazy_singleton.h"
#include "base/singleton.h"

namespace {

using engine::LogLevel;

// Each case gets its own class: the "destroyed once, never again" flag lives per class.
class CRegistry : public CLazySingleton<CRegistry> {};
class CMadeManager : public CSingleton<CMadeManager> {};
class CPlacedManager : public CSingleton<CPlacedManager> {};
class CTwinManager : public CSingleton<CTwinManager> {};
// Once its case is over, Instance on this class gives null, and the same holds for CSceneManager.
// A second case sharing either class would pass or fail by run order, so a new case needs a new
// class.
class CQuitManager : public CSingleton<CQuitManager> {};
class CSceneManager : public CSingleton<CSceneManager> {};
namespace Deep {
class CNamed : public CSingleton<CNamed> {
 public:
  // Read by TypeNameOf in place of the class name. It differs from CNamed on purpose, so the test
  // can tell which of the two was used.
  static constexpr const char* kTypeName = "CNamedOwn";
};
}  // namespace Deep

struct Line {
  LogLevel level;
  std::string text;
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text arrives as a view, so it is copied into a string that can be kept after the call.
    // The sink holds this fixture's pointer, which is why TearDown has to clear it before the
    // fixture goes.
    engine::SetLogSink([this](LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
    engine.scenes.Register("Other", [](engine::Scene&) {});
  }
  void TearDown() override { engine::SetLogSink({}); }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Line& l : lines) out.push_back(l.text);
    return out;
  }
  // The frame after Load completes the switch: on return "Other" is active and the old scene's
  // objects are gone. "Other" is built empty, so a singleton found afterwards is either persistent
  // or added by the test.
  void ChangeScene() {
    engine.scenes.Load("Other");
    engine.RunFrame();
  }

  // Log lines in the order they came. Cases clear it between steps, so that a later check sees
  // just what the later calls logged.
  std::vector<Line> lines;
  engine::Engine engine;
};

TEST_F(SingletonTest, LazyInstanceIsNoneUntilOneIsActiveAndFollowsSceneChanges) {
  EXPECT_EQ(CRegistry::Instance(), nullptr);
  engine::SceneObject* o = engine.scenes.Active().CreateObject("registry");
  // Switched off before the component is added, so the first lookup with an object present still
  // has no active one to find.
  o->SetActive(false);
  CRegistry* first = o->AddComponent<CRegistry>();
  EXPECT_EQ(CRegistry::Instance(), nullptr) << "an inactive one is not found";
  o->SetActive(true);
  EXPECT_EQ(CRegistry::Instance(), first);
  // The repeated call covers the path where an instance is already known.
  EXPECT_EQ(CRegistry::Instance(), first);

  ChangeScene();
  EXPECT_EQ(CRegistry::Instance(), nullptr) << "the cached one went with its scene";
  CRegistry* second = engine.scenes.Active().CreateObject("registry")->AddComponent<CRegistry>();
  EXPECT_EQ(CRegistry::Instance(), second);
  EXPECT_TRUE(lines.empty()) << "the lazy base never logs";
}

TEST_F(SingletonTest, InstanceWithNoneMakesAPersistentObjectOnceAndLogsOnce) {
  CMadeManager* made = CMadeManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Name(), "(CSingleton) CMadeManager");
  // Living in the persistent scene is what lets the same pointer come back after ChangeScene
  // below.
  EXPECT_EQ(&made->Object().GetScene(), &engine.scenes.Persistent());
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "[CSingleton] An instance of CMadeManager is needed in the scene, so '(CSingleton) "
                         "CMadeManager (SceneObject)' was created to survive scene loads."}));
  // With the creation message dropped, the empty check at the end proves that neither the repeated
  // call nor the one after the scene change logs again.
  lines.clear();
  EXPECT_EQ(CMadeManager::Instance(), made);
  ChangeScene();
  EXPECT_EQ(CMadeManager::Instance(), made);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SingletonTest, InstanceUsesTheOnePlacedInTheScene) {
  engine::SceneObject* o = engine.scenes.Active().CreateObject("Managers");
  CPlacedManager* placed = o->AddComponent<CPlacedManager>();
  EXPECT_EQ(CPlacedManager::Instance(), placed);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"[CSingleton] Using instance already created: Managers"}));
  lines.clear();
  EXPECT_EQ(CPlacedManager::Instance(), placed);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SingletonTest, TwoInstancesLogThatSomethingWentWrongAndOneIsReturned) {
  CTwinManager* a = engine.scenes.Active().CreateObject("a")->AddComponent<CTwinManager>();
  CTwinManager* b = engine.scenes.Active().CreateObject("b")->AddComponent<CTwinManager>();
  CTwinManager* got = CTwinManager::Instance();
  // Which of the two comes back is left open; the contract is one of them, plus a single log line.
  EXPECT_TRUE(got == a || got == b);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text,
            "[CSingleton] Something went really wrong  - there should never be more than 1 CSingleton! Reopenning "
            "the scene might fix it.");
  EXPECT_EQ(engine.scenes.FindAllActive<CTwinManager>().size(), 2u) << "nothing is made";
}

TEST_F(SingletonTest, AfterAnInstanceIsDestroyedInstanceIsNoneAndWarnsEveryTime) {
  CQuitManager* made = CQuitManager::Instance();
  ASSERT_NE(made, nullptr);
  made->Object().Destroy();
  // Destroy takes full effect at the end of the frame, so a frame runs before the lookups. The
  // clear after it removes the creation message, leaving the three warnings to be counted alone.
  engine.RunFrame();
  lines.clear();
  const std::string warning =
      "[CSingleton] Instance 'CQuitManager' already destroyed on application quit. Won't create again - returning "
      "null.";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CQuitManager::Instance(), nullptr);
  ASSERT_EQ(lines.size(), 3u);
  for (const Line& l : lines) {
    EXPECT_EQ(l.text, warning);
    EXPECT_EQ(l.level, LogLevel::Warning);
  }
  EXPECT_EQ(engine.scenes.FindFirstActive<CQuitManager>(), nullptr) << "not made again";
}

TEST_F(SingletonTest, OneFoundInASceneAndDestroyedWithItIsNeverRemade) {
  engine.scenes.Active().CreateObject("placed")->AddComponent<CSceneManager>();
  // This lookup makes the base take up the placed instance before its scene goes. Afterwards the
  // base neither finds nor makes another, unlike an Instance call on a class that has had none
  // yet.
  ASSERT_NE(CSceneManager::Instance(), nullptr);
  ChangeScene();
  EXPECT_EQ(CSceneManager::Instance(), nullptr);
  EXPECT_EQ(engine.scenes.FindFirstActive<CSceneManager>(), nullptr);
}

TEST_F(SingletonTest, TheTypeNameIsTheClassNameOrTheOneTheClassGives) {
  EXPECT_EQ(TypeNameOf<CMadeManager>(), "CMadeManager");
  EXPECT_EQ(TypeNameOf<Deep::CNamed>(), "CNamedOwn");
  ASSERT_NE(Deep::CNamed::Instance(), nullptr);
  EXPECT_EQ(Deep::CNamed::Instance()->Object().Name(), "(CSingleton) CNamedOwn");
}

}  // namespace
