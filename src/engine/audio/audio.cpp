#include "engine/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Every Audio alive; a dying clip asks each of them to drop its buffer.
std::vector<Audio*>& LiveAudios() {
  static std::vector<Audio*> live;
  return live;
}

ALCdevice* AlDevice(void* p) { return static_cast<ALCdevice*>(p); }

}  // namespace

void audio_detail::ForgetClip(std::uint64_t clipId) {
  for (Audio* audio : LiveAudios()) audio->ForgetClip(clipId);
}

Audio::Audio(bool headless) {
  LiveAudios().push_back(this);
  if (headless) return;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log(LogLevel::Warning, "audio: no output device could be opened; playing silent");
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Log(LogLevel::Warning, "audio: the output device could not be set up; playing silent");
    return;
  }
  device_ = device;
  context_ = context;
  // Sources are not placed in space: the listener hears them all at full gain.
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  alDistanceModel(AL_NONE);
}

Audio::~Audio() {
  // Unhook from the running engine, so it never calls a subsystem that is gone.
  if (Engine::Exists()) {
    Engine& engine = Engine::Current();
    engine.RemoveSubsystem(this);
    if (engine.audio == this) engine.audio = nullptr;
  }
  // Copy: Detach removes the source from the list.
  for (AudioSource* source : std::vector<AudioSource*>(sources_)) source->Detach();
  sources_.clear();
  if (device_) {
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(AlDevice(device_));
  }
  buffers_.clear();
  auto& live = LiveAudios();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::string Audio::DeviceName() const {
  if (!device_) return "none";
  const ALCchar* name = alcGetString(AlDevice(device_), ALC_DEVICE_SPECIFIER);
  return name ? name : "unnamed";
}

int Audio::PlayCount(const std::string& clipName) const {
  auto it = soundsPlayed_.find(clipName);
  return it == soundsPlayed_.end() ? 0 : it->second;
}

void Audio::BeginFrame() {
  if (!device_) return;
  // By index: a stream's factory is outside code and could make or drop sources.
  for (std::size_t i = 0; i < sources_.size(); ++i) sources_[i]->FeedStream();
}

void Audio::Attach(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void Audio::Detach(AudioSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

unsigned int Audio::BufferFor(const AudioClip& clip) {
  if (!device_ || clip.IsStreamed()) return 0;
  if (auto it = buffers_.find(clip.Id()); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  if (clip.SampleFormat() == AudioClip::Format::Int16) {
    const auto& samples = clip.Int16Samples();
    alBufferData(buffer, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                 clip.SampleRate());
  } else {
    // 16-bit is the one format every device takes.
    const auto& samples = clip.FloatSamples();
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      pcm[i] = static_cast<std::int16_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
    }
    alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip.SampleRate());
  }
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[clip.Id()] = buffer;
  return buffer;
}

void Audio::ForgetClip(std::uint64_t clipId) {
  auto it = buffers_.find(clipId);
  if (it == buffers_.end()) return;
  // No source holds the buffer any more: a source keeps its clip alive while attached.
  if (device_) alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

}  // namespace engine
