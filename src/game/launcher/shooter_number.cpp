/*
 * Writes the count into a text label, which must be linked before the first call.
 */
#include "game/launcher/shooter_number.h"

#include <string>

#include "engine/render/sprite_renderer.h"

namespace Game {

void CShooterNumber::SetNumber(std::int32_t nNumber) { label->SetText(std::to_string(nNumber)); }

void CShooterNumber::OnPointerUp(const engine::PointerEvent& sEvent) { (void)sEvent; }

}  // namespace Game
