// Shared pieces of the core tests: an engine per test and a component that records its
// life-cycle calls into a shared journal.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace coretest {

using Journal = std::vector<std::string>;

/// Writes "<tag>.<call>" for every life-cycle call; optional hooks run inside the calls.
class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onAwake;

  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* call) { journal_.push_back(tag_ + "." + call); }
  Journal& journal_;
  std::string tag_;
};

/// A bare component to hang routines, timed calls and tweens on.
class Host : public engine::Component {};

/// Entries of the journal that contain `part` (one call, say).
inline Journal Only(const Journal& journal, const std::string& part) {
  Journal out;
  for (const auto& line : journal) {
    if (line.find(part) != std::string::npos) out.push_back(line);
  }
  return out;
}

/// Entries of the components whose tag starts with `tag`.
inline Journal From(const Journal& journal, const std::string& tag) {
  Journal out;
  for (const auto& line : journal) {
    if (line.rfind(tag, 0) == 0) out.push_back(line);
  }
  return out;
}

/// A test with its own engine; frames are the simulated 1/60 s ones.
class CoreTest : public ::testing::Test {
 protected:
  Journal j;  // before the engine: components still write to it while the engine shuts down
  engine::Engine engine;
  engine::Scene& Active() { return engine.scenes.Active(); }
  engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent = nullptr) {
    return Active().CreateObject(name, parent);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame();
  }
};

}  // namespace coretest
