// One-shot fade of an object's opacity.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/tween/tweens.h"

namespace engine {
class SceneObject;
}

namespace Game {

/// Sets the object's alpha to fAlphaFrom at once, waits fDelay, fades linearly to fAlphaTo
/// over fTime, then removes itself (the object stays).
class CJuAlpha : public engine::Component {
 public:
  /// Adds the animator to rTarget and starts it.
  static void CreateComponent(engine::SceneObject* rTarget, float fDelay, float fTime, float fAlphaFrom,
                              float fAlphaTo);

  /// Ended early (its object was deactivated or recycled): it goes as well.
  void OnDisable() override;

 private:
  engine::Routine CoRun(float fDelay, float fTime, float fAlphaFrom, float fAlphaTo);
};

}  // namespace Game
