// One-shot turn of an object about its z axis.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/tween/tweens.h"

namespace engine {
class SceneObject;
}

namespace Game {

/// Sets the object's local z rotation to fRotateFrom at once, waits fDelay, turns it by
/// fRotateTo degrees more over fTime with a bounce at the end, then removes itself.
class CJuRotate : public engine::Component {
 public:
  /// Adds the animator to rTarget and starts it.
  static void CreateComponent(engine::SceneObject* rTarget, float fDelay, float fTime, float fRotateFrom,
                              float fRotateTo);

  /// Ended early (its object was deactivated or recycled): it goes as well.
  void OnDisable() override;

 private:
  engine::Routine CoRun(float fDelay, float fTime, float fRotateFrom, float fRotateTo);
};

}  // namespace Game
