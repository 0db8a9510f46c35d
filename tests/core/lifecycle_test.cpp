// Component life: the order of the calls and what happens when objects and components come
// and go in the middle of a frame.
#include "core_fixture.h"

namespace coretest {
namespace {

using engine::SceneObject;

class LifecycleTest : public CoreTest {};

// A fixed step is 0.02 s. After one frame 0.0167 s have built up, which is too little; after two
// it is 0.0333 s, enough for one step, and FixedUpdate then comes ahead of Update.
TEST_F(LifecycleTest, AwakeAndOnEnableAtAddStartBeforeFirstUpdate) {
  SceneObject* o = Make("a");
  o->AddComponent<Recorder>(j, "a");
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
  j.clear();
  engine.RunFrame();  // 1/60 s: no fixed step owed yet
  EXPECT_EQ(j, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
  j.clear();
  engine.RunFrame();  // 2/60 s: one fixed step
  EXPECT_EQ(j, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, NewSceneAwakesEverythingThenStartsInCreationOrder) {
  engine.scenes.Register("S", [this](engine::Scene& s) {
    for (const char* name : {"x", "y", "z"}) s.CreateObject(name)->AddComponent<Recorder>(j, name);
  });
  engine.scenes.Load("S");
  // The frame that switches scenes builds the new one and wakes its components, but their Start
  // waits for the next frame. That is why the journal holds no Start yet.
  engine.RunFrame();
  EXPECT_EQ(Only(j, "Awake"), (Journal{"x.Awake", "y.Awake", "z.Awake"}));
  EXPECT_TRUE(Only(j, "Start").empty());
  j.clear();
  engine.RunFrame();
  // Every Start comes before any Update.
  const Journal startsAndUpdates = [&] {
    Journal out;
    for (const auto& line : j) {
      // The dot in ".Update" keeps out FixedUpdate and LateUpdate, whose names also end in Update.
      if (line.find("Start") != std::string::npos || line.find(".Update") != std::string::npos) out.push_back(line);
    }
    return out;
  }();
  EXPECT_EQ(startsAndUpdates, (Journal{"x.Start", "y.Start", "z.Start", "x.Update", "y.Update", "z.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentNeitherStartsNorUpdatesUntilEnabled) {
  auto* r = Make("a")->AddComponent<Recorder>(j, "a");
  // Disabled before its first frame, so Start is still owed. It is made up for once, in the first
  // frame after enabling.
  r->SetEnabled(false);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  j.clear();
  Frames(3);
  EXPECT_TRUE(j.empty());
  r->SetEnabled(true);
  engine.RunFrame();
  ASSERT_FALSE(j.empty());
  // SetEnabled calls OnEnable itself, so this line stands ahead of whatever the frame adds.
  EXPECT_EQ(j.front(), "a.OnEnable");
  EXPECT_EQ(Only(j, "Start").size(), 1u);
  EXPECT_EQ(Only(j, ".Update").size(), 1u);
}

// A component is called when its object's own flag and those of its ancestors are all on.
// ActiveSelf reads the object's own flag, ActiveInHierarchy the combined result, and OnEnable or
// OnDisable follows a change of the combined result.
TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
  SceneObject* parent = Make("p");
  SceneObject* child = Make("c", parent);
  SceneObject* offChild = Make("off", parent);
  child->AddComponent<Recorder>(j, "c");
  offChild->SetActive(false);
  offChild->AddComponent<Recorder>(j, "off");
  j.clear();

  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(j, (Journal{"c.OnDisable"}));
  j.clear();
  Frames(2);
  EXPECT_TRUE(j.empty()) << "nothing below an inactive parent is called";

  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"c.OnEnable"})) << "a child inactive by itself stays off";
  EXPECT_FALSE(offChild->ActiveInHierarchy());

  // Re-parenting under an inactive object deactivates too.
  j.clear();
  SceneObject* sleeper = Make("sleeper");
  sleeper->SetActive(false);
  // The child's own flag is untouched; the inactive new parent alone turns it off, and OnDisable
  // comes from within SetParent.
  child->GetTransform().SetParent(&sleeper->GetTransform());
  EXPECT_EQ(j, (Journal{"c.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentThatDestroysItsObjectInUpdate) {
  SceneObject* o = Make("a");
  auto* first = o->AddComponent<Recorder>(j, "a1");
  o->AddComponent<Recorder>(j, "a2");
  Make("b")->AddComponent<Recorder>(j, "b");
  // The raw pointer must not be used once the frame has deleted the component. The Ref can still
  // be asked, and reads as empty.
  engine::Ref<Recorder> ref(first);
  // a2 sits on the same object, so it is turned off before its own turn in the pass. That is why
  // the expected calls hold a2.Start but no a2.Update.
  first->onUpdate = [](Recorder& self) { self.Object().Destroy(); };
  j.clear();
  engine.RunFrame();
  // Off at once (both components), the rest of the frame goes on, deletion at its end.
  EXPECT_EQ(From(j, "a"), (Journal{"a1.Start", "a2.Start", "a1.Update", "a1.OnDisable", "a2.OnDisable", "a1.OnDestroy",
                                   "a2.OnDestroy"}));
  EXPECT_EQ(From(j, "b.").size(), 3u);  // Start, Update, LateUpdate
  EXPECT_FALSE(ref);
  EXPECT_EQ(Active().Objects().size(), 1u);
  EXPECT_EQ(Active().Objects()[0]->Name(), "b");
}

// Destroying works in two stages. At once, the parent and child are marked, the child's component
// is disabled and Refs to it read as empty; the objects stay in the scene's list until the end of
// the frame, when OnDestroy is called and they are removed. With no frame run before that, Start
// never comes.
TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAtTheEndOfTheFrame) {
  SceneObject* parent = Make("p");
  SceneObject* child = Make("c", parent);
  child->AddComponent<Recorder>(j, "c");
  engine::Ref<Recorder> ref(child->GetComponent<Recorder>());
  parent->Destroy();
  EXPECT_TRUE(child->IsDestroyed());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_FALSE(ref) << "a destroyed component reads as gone at once";
  EXPECT_EQ(Active().Objects().size(), 2u) << "still there until the frame ends";
  engine.RunFrame();
  EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_TRUE(Active().Objects().empty());
}

TEST_F(LifecycleTest, ObjectsAndComponentsMadeDuringAPassWaitForTheirStart) {
  SceneObject* o = Make("a");
  auto* r = o->AddComponent<Recorder>(j, "a");
  int made = 0;
  r->onUpdate = [&](Recorder& self) {
    // Makes the two additions in the first Update and no more. Without this the second frame would
    // add another pair, and the counts of one below would fail.
    if (made++ > 0) return;
    self.Object().AddComponent<Recorder>(j, "late");
    self.GetTransform().Object().GetScene().CreateObject("new")->AddComponent<Recorder>(j, "new");
  };
  engine.RunFrame();
  // The search is case-sensitive, so "late" does not pick up "a.LateUpdate". The new component
  // gets no LateUpdate in this frame either, although that pass comes after the Update that made
  // it.
  EXPECT_EQ(Only(j, "late"), (Journal{"late.Awake", "late.OnEnable"}));
  EXPECT_EQ(Only(j, "new"), (Journal{"new.Awake", "new.OnEnable"}));
  j.clear();
  engine.RunFrame();
  EXPECT_EQ(Only(j, "late.Start").size(), 1u);
  EXPECT_EQ(Only(j, "new.Start").size(), 1u);
  EXPECT_EQ(Only(j, "late.Update").size(), 1u);
}

TEST_F(LifecycleTest, RemoveComponentFromItsOwnUpdate) {
  SceneObject* o = Make("a");
  auto* r = o->AddComponent<Recorder>(j, "a");
  auto* other = o->AddComponent<Recorder>(j, "b");
  // Removal in the middle of the Update pass must not upset the walk over the components: "b",
  // next on the same object, still gets its turn, while the removed one gets no LateUpdate.
  r->onUpdate = [](Recorder& self) { self.Object().RemoveComponent(&self); };
  j.clear();
  engine.RunFrame();
  EXPECT_EQ(Only(j, "a."), (Journal{"a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(Only(j, "b.Update").size(), 1u) << "the next component still runs";
  ASSERT_EQ(o->Components().size(), 1u);
  EXPECT_EQ(o->Components()[0].get(), other);
  EXPECT_EQ(o->GetComponent<Recorder>(), other);
}

TEST_F(LifecycleTest, DestroyingALaterObjectDuringAPassSkipsIt) {
  SceneObject* a = Make("a");
  SceneObject* b = Make("b");
  // "b" was created after "a", so its turn in the Update pass is still to come when it is
  // destroyed.
  a->AddComponent<Recorder>(j, "a")->onUpdate = [b](Recorder&) { b->Destroy(); };
  b->AddComponent<Recorder>(j, "b");
  j.clear();
  engine.RunFrame();
  EXPECT_TRUE(Only(j, "b.Update").empty());
  EXPECT_EQ(Only(j, "b.OnDestroy").size(), 1u);
}

TEST_F(LifecycleTest, SceneUnloadDisablesThenDestroysEveryComponent) {
  engine.scenes.Register("S", [](engine::Scene&) {});
  Make("a")->AddComponent<Recorder>(j, "a");
  SceneObject* off = Make("off");
  off->AddComponent<Recorder>(j, "off");
  // This calls OnDisable before the journal is cleared. The unload must not disable the component
  // a second time, so OnDestroy is all that is expected for it.
  off->SetActive(false);
  j.clear();
  engine.scenes.Load("S");
  engine.RunFrame();
  EXPECT_EQ(Only(j, "On"), (Journal{"a.OnDisable", "a.OnDestroy", "off.OnDestroy"}));
  EXPECT_EQ(Active().Name(), "S");
}

// Components with some of the hooks only, to see which ones the passes call.
class UpdateOnly : public engine::Component {
 public:
  explicit UpdateOnly(Journal& journal) : journal_(journal) {}
  // Writes the object's name, not a tag, so two such components on one object leave identical
  // lines.
  void Update() override { journal_.push_back(Object().Name() + ".Update"); }

 protected:
  Journal& journal_;
};
// Has Update through its base and LateUpdate of its own, to show that inherited overrides count as
// well.
class UpdateAndLate : public UpdateOnly {
 public:
  using UpdateOnly::UpdateOnly;
  void LateUpdate() override { journal_.push_back(Object().Name() + ".LateUpdate"); }
};
class StartOnly : public engine::Component {
 public:
  explicit StartOnly(Journal& journal) : journal_(journal) {}
  void Start() override { journal_.push_back(Object().Name() + ".Start"); }

 private:
  Journal& journal_;
};
// The override is private, so code outside the class cannot name it to find out whether it exists.
class PrivateFixed : public engine::Component {
 private:
  void FixedUpdate() override {}
};

// The hooks form a bit mask worked out from the type: a component that overrides nothing gives 0,
// and two overrides give their bits joined. For PrivateFixed just the FixedUpdate bit is looked
// at.
TEST_F(LifecycleTest, HooksAreReadFromTheTypeAndItsBases) {
  using C = engine::Component;
  EXPECT_EQ(C::HooksOf<Host>(), 0);
  EXPECT_EQ(C::HooksOf<UpdateOnly>(), C::kUpdateHook);
  EXPECT_EQ(C::HooksOf<UpdateAndLate>(), C::kUpdateHook | C::kLateUpdateHook);
  EXPECT_EQ(C::HooksOf<StartOnly>(), C::kStartHook);
  EXPECT_EQ(C::HooksOf<Recorder>(), C::kAllHooks);
  // An override that cannot be named from outside is taken to be there.
  EXPECT_EQ(C::HooksOf<PrivateFixed>() & C::kFixedUpdateHook, C::kFixedUpdateHook);
}

TEST_F(LifecycleTest, EachHookIsCalledForTheComponentsThatHaveIt) {
  Make("u")->AddComponent<UpdateAndLate>(j);  // Update from its base, LateUpdate of its own
  Make("s")->AddComponent<StartOnly>(j);
  Make("h")->AddComponent<Host>();
  Frames(2);
  // The Start of "s" comes ahead of the Update of "u" although "u" is the older object, because
  // the Start pass goes first. It is not repeated in the second frame, and the Host leaves no
  // trace.
  EXPECT_EQ(j, (Journal{"s.Start", "u.Update", "u.LateUpdate", "u.Update", "u.LateUpdate"}));
}

TEST_F(LifecycleTest, PassesKeepObjectOrderWhateverTheOrderComponentsCameIn) {
  SceneObject* a = Make("a");
  SceneObject* b = Make("b");
  SceneObject* c = Make("c");
  c->AddComponent<UpdateOnly>(j);
  b->AddComponent<UpdateOnly>(j);
  // Runs a frame with "c" and "b" already in the passes, so the components added next must be
  // sorted into an order that is in use.
  engine.RunFrame();
  a->AddComponent<UpdateOnly>(j);  // an older object, a later component
  SceneObject* m = Make("m");
  m->AddComponent<UpdateOnly>(j);
  engine.scenes.MarkPersistent(m);  // the persistent scene comes after the active one
  b->AddComponent<UpdateAndLate>(j);
  SceneObject* d = Make("d");
  d->AddComponent<UpdateOnly>(j);
  j.clear();
  engine.RunFrame();
  // Objects go by age within a scene, whatever the age of their components: "a" leads though its
  // component came late. "b" appears twice for its two components. "m" is older than "d" but comes
  // after it, having moved to the persistent scene.
  EXPECT_EQ(j, (Journal{"a.Update", "b.Update", "b.Update", "c.Update", "d.Update", "m.Update", "b.LateUpdate"}));

  // Removed components and destroyed objects leave the passes; the rest keep their order.
  b->RemoveComponent(b->GetComponent<UpdateAndLate>());
  a->Destroy();
  // Lets the removal and the destruction finish; the journal is then cleared so that the last
  // check sees an ordinary frame.
  engine.RunFrame();
  j.clear();
  engine.RunFrame();
  EXPECT_EQ(j, (Journal{"b.Update", "c.Update", "d.Update", "m.Update"}));
}

TEST_F(LifecycleTest, TheKeptActiveStateFollowsFlagsParentsAndDestruction) {
  SceneObject* g = Make("g");
  SceneObject* p = Make("p", g);
  SceneObject* c = Make("c", p);
  SceneObject* r = Make("r");
  c->AddComponent<Recorder>(j, "c");
  // Checks the object's state, the component's state and the calls since the previous step, then
  // empties the journal so that steps do not mix. It needs the component to exist, which holds
  // after the Destroy below because no frame runs in this test.
  auto expect = [&](bool active, const Journal& calls, const char* step) {
    EXPECT_EQ(c->ActiveInHierarchy(), active) << step;
    EXPECT_EQ(c->GetComponent<Recorder>()->IsActiveAndEnabled(), active) << step;
    EXPECT_EQ(j, calls) << step;
    j.clear();
  };
  expect(true, {"c.Awake", "c.OnEnable"}, "made under active parents");
  g->SetActive(false);
  expect(false, {"c.OnDisable"}, "grandparent off");
  // Two flags are now off above "c". Turning the grandparent on again leaves the parent's flag, so
  // no call is due.
  p->SetActive(false);
  g->SetActive(true);
  expect(false, {}, "grandparent on, parent still off");
  p->SetActive(true);
  expect(true, {"c.OnEnable"}, "parent on");
  r->SetActive(false);
  p->GetTransform().SetParent(&r->GetTransform());
  expect(false, {"c.OnDisable"}, "parent moved under an inactive root");
  r->SetActive(true);
  expect(true, {"c.OnEnable"}, "that root on");
  // Both the old and the new place are active, so the move itself must cause neither OnDisable nor
  // OnEnable. Switching off the old root afterwards no longer reaches "c".
  p->GetTransform().SetParent(nullptr);
  r->SetActive(false);
  expect(true, {}, "parent at the root, the old root off");
  p->Destroy();
  expect(false, {"c.OnDisable"}, "parent destroyed");
  // Flipping the flag of a destroyed object must not wake its subtree, or "c" would get an
  // OnEnable while waiting to be deleted.
  p->SetActive(false);
  p->SetActive(true);
  expect(false, {}, "a destroyed subtree stays off");
}

TEST_F(LifecycleTest, TypeNameDropsTheNamespace) {
  auto* r = Make("a")->AddComponent<Recorder>(j, "a");
  // The class is coretest::Recorder; the part before the last colons is left out.
  EXPECT_EQ(r->TypeName(), "Recorder");
  EXPECT_EQ(Make("b")->ToString(), "b (SceneObject)");
}

}  // namespace
}  // namespace coretest
