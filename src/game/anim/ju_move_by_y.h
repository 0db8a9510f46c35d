// One-shot vertical move of an object by an offset.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/tween/tweens.h"

namespace engine {
class SceneObject;
}

namespace Game {

/// Moves the object's world y by fMoveYFrom at once, waits fDelay, moves it by fMoveYTo
/// more over fTime on the given curve, then removes itself (the object stays).
class CJuMoveByY : public engine::Component {
 public:
  /// Adds the animator to rTarget and starts it.
  static void CreateComponent(engine::SceneObject* rTarget, float fDelay, float fTime, float fMoveYFrom, float fMoveYTo,
                              engine::Ease ease);

  /// Ended early (its object was deactivated or recycled): it goes as well.
  void OnDisable() override;

 private:
  engine::Routine CoRun(float fDelay, float fTime, float fMoveYFrom, float fMoveYTo, engine::Ease ease);
};

}  // namespace Game
