// The game's sound effects, synthesised at start-up (no sample files to ship).
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

class CSoundManager;

/// A bubble popping: a quick rising "blip" with a wet click. Named as CSoundPort::POP.
std::shared_ptr<engine::AudioClip> MakePopClip();
/// The crossbow's release: a low string twang with a thwack of wood. Named as CSoundPort::SHOOT.
std::shared_ptr<engine::AudioClip> MakeShootClip();
/// One creak of the crossbow's wood and rope as it is pulled. Named as CSoundPort::CROSSBOW.
std::shared_ptr<engine::AudioClip> MakeCrossbowClip();
/// Air rushing past a tossed shooter. Named as CSoundPort::WHOOSH.
std::shared_ptr<engine::AudioClip> MakeWhooshClip();
/// A bright two-note chime of a gem landing in a husk. Named as CSoundPort::GEM.
std::shared_ptr<engine::AudioClip> MakeGemClip();
/// The soft glassy click of gems touching. Named as CSoundPort::COLLIDE.
std::shared_ptr<engine::AudioClip> MakeCollideClip();
/// Poison taking a bubble: low gulps over a hiss. Named as CSoundPort::POISON.
std::shared_ptr<engine::AudioClip> MakePoisonClip();

/// A drop of paint landing on a bubble: a round rising plink with a tiny splash. Named as CSoundPort::DRIP.
std::shared_ptr<engine::AudioClip> MakeDripClip();

/// Gives the manager every clip.
void LoadSoundEffects(CSoundManager& rManager);
