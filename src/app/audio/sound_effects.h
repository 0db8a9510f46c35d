// The game's sound effects, synthesised at start-up (no sample files to ship).
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

class CSoundManager;

/// A bubble popping: a quick rising "blip" with a wet click. Clip name "Pop".
std::shared_ptr<engine::AudioClip> MakePopClip();
/// The crossbow's release: a low string twang with a thwack of wood. Clip name "Shoot".
std::shared_ptr<engine::AudioClip> MakeShootClip();
/// One creak of the crossbow's wood and rope as it is pulled. Clip name "Crossbow".
std::shared_ptr<engine::AudioClip> MakeCrossbowClip();
/// Air rushing past a tossed shooter. Clip name "Whoosh".
std::shared_ptr<engine::AudioClip> MakeWhooshClip();
/// A bright two-note chime of a gem landing in a husk. Clip name "Gem".
std::shared_ptr<engine::AudioClip> MakeGemClip();
/// The soft glassy click of gems touching. Clip name "Collide".
std::shared_ptr<engine::AudioClip> MakeCollideClip();
/// Poison taking a bubble: low gulps over a hiss. Clip name "Poison".
std::shared_ptr<engine::AudioClip> MakePoisonClip();

/// A drop of paint landing on a bubble: a round rising plink with a tiny splash. Clip name "Drip".
std::shared_ptr<engine::AudioClip> MakeDripClip();

/// Gives the manager every clip.
void LoadSoundEffects(CSoundManager& rManager);
