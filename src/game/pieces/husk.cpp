#include "game/pieces/husk.h"

#include "engine/core/scene_object.h"
#include "game/grid/grid.h"
#include "game/pieces/gem.h"
#include "game/ports/sound.h"

namespace Game {

void CHusk::OnTriggerEnter(const engine::Collision& coll) {
  if (coll.other == nullptr || coll.otherCollider == nullptr || coll.other->Tag() != CGem::TAG) return;
  // A gem reported by two husks in the same step was taken by the first.
  if (!coll.other->ActiveInHierarchy()) return;
  if (Grid == nullptr) return;
  PlaySound(CSoundPort::GEM);
  Grid->StartRoutine(Grid->CoGemHitHusk(this, coll.otherCollider, Value));
  Grid->SetStarsCounter(Grid->StarsCounter() + Value);
}

}  // namespace Game
