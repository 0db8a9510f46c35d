// One-shot uniform scale of an object in x and y.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/tween/tweens.h"

namespace engine {
class SceneObject;
}

namespace Game {

/// Sets the object's local x and y scale to fScaleFrom at once (z kept), waits fDelay,
/// scales to fScaleTo over fTime on the given curve, then removes itself.
class CJuScale : public engine::Component {
 public:
  /// Adds the animator to rTarget and starts it.
  static void CreateComponent(engine::SceneObject* rTarget, float fDelay, float fTime, float fScaleFrom, float fScaleTo,
                              engine::Ease ease);

  /// Ended early (its object was deactivated or recycled): it goes as well.
  void OnDisable() override;

 private:
  engine::Routine CoRun(float fDelay, float fTime, float fScaleFrom, float fScaleTo, engine::Ease ease);

  float fScaleZ = 1.0f;  // the object's z scale when the animator was attached
};

}  // namespace Game
