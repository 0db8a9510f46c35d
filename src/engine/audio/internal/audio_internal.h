// Links between clips, sources and the device that stay inside src/engine/audio.
#pragma once

#include <cstdint>

namespace engine::audio_detail {

/// A clip is being destroyed: every open device drops the buffer it made for it.
void ForgetClip(std::uint64_t clipId);

}  // namespace engine::audio_detail
