// Weak references: slot and generation in the table of the engine a component was made under.
#include <memory>
#include <optional>

#include "core_fixture.h"
#include "engine/core/scene_object.h"

namespace coretest {
namespace {

// A component on an object of the engine's active scene.
Host* MakeHost(engine::Engine& engine) { return engine.scenes.Active().CreateObject("host")->AddComponent<Host>(); }

// Deletes the component at once, so that its slot is free for the next one.
void DestroyNow(engine::Engine& engine, Host* host) {
  host->Object().Destroy();
  engine.RunFrame();
}

TEST(RefTest, ANewComponentInTheFreedSlotIsNotTheOldOne) {
  engine::Engine engine;
  Host* first = MakeHost(engine);
  const engine::Ref<Host> ref(first);
  const engine::ComponentHandle old = engine::HandleOf(first);
  DestroyNow(engine, first);
  Host* second = MakeHost(engine);
  const engine::ComponentHandle reused = engine::HandleOf(second);
  ASSERT_EQ(reused.slot, old.slot) << "the freed slot is taken again";
  EXPECT_NE(reused.generation, old.generation);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(engine::Ref<Host>(second).Get(), second);
}

TEST(RefTest, NoComponentOfAnEngineOutlivesIt) {
  std::optional<engine::Ref<Host>> kept;
  {
    engine::Engine first;
    kept = MakeHost(first);
    ASSERT_TRUE(*kept);
  }
  // Most likely at the same address and in the same slot as the first engine's.
  engine::Engine second;
  Host* host = MakeHost(second);
  EXPECT_EQ(second.components.Count(), 1u) << "the first engine's components are not in this table";
  EXPECT_EQ(kept->Get(), nullptr);
  EXPECT_EQ(engine::Ref<Host>(host).Get(), host);
}

TEST(RefTest, TwoEnginesAtOnceKeepTheirOwnComponents) {
  auto outer = std::make_unique<engine::Engine>();
  Host* outerHost = MakeHost(*outer);
  const engine::Ref<Host> outerRef(outerHost);
  {
    engine::Engine inner;  // now the current one
    Host* innerHost = MakeHost(inner);
    const engine::Ref<Host> innerRef(innerHost);
    EXPECT_EQ(outerRef.Get(), outerHost) << "a live engine that is not current still answers";
    EXPECT_EQ(innerRef.Get(), innerHost);
    EXPECT_EQ(outer->components.Count(), 1u);
    EXPECT_EQ(inner.components.Count(), 1u);
  }
  EXPECT_EQ(outerRef.Get(), outerHost);
  outer.reset();
  EXPECT_EQ(outerRef.Get(), nullptr);
}

}  // namespace
}  // namespace coretest
