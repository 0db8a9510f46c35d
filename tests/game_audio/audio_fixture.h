// A headless engine with silent audio, and short clips to play in it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"

inline std::shared_ptr<engine::AudioClip> QuietClip(const std::string& szName, double fSeconds) {
  return engine::AudioClip::FromInt16(szName, std::vector<std::int16_t>(static_cast<std::size_t>(fSeconds * 8000)), 1,
                                      8000);
}

class AudioWorld {
 public:
  AudioWorld() {
    m_sEngine.audio = &m_sAudio;
    m_sEngine.AddSubsystem(&m_sAudio);
  }
  engine::Engine m_sEngine;
  // After the engine, so it goes first and unhooks itself before the engine ends.
  engine::Audio m_sAudio{true};
};
