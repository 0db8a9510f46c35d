#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/engine.h"

namespace engine {

namespace {

constexpr int kStreamBuffers = 4;
// A quarter of a second a chunk: a full queue rides out a one-second stall.
constexpr int kChunksPerSecond = 4;
// Decoding done in one frame: at least a sixteenth of a second of sound (four times what
// a 60 Hz frame plays), or twice what the last frame took, so a slow frame catches up.
constexpr int kFeedsPerSecond = 16;

double UnscaledNow() { return Engine::Exists() ? Engine::Current().time.UnscaledNow() : 0.0; }

}  // namespace

AudioSource::~AudioSource() { Release(); }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  if (voice_) alSourcei(voice_, AL_BUFFER, 0);  // let the old clip's buffer go
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) alSourcef(voice_, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float pitch) {
  Resync();
  pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 8.0f) : 1.0f;
  if (voice_) alSourcef(voice_, AL_PITCH, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  Resync();
  loop_ = loop;
  // A stream loops by reopening itself, never through the device.
  if (voice_) alSourcei(voice_, AL_LOOPING, loop_ && clip_ && !clip_->IsStreamed() ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play() {
  if (!clip_ || !IsActiveAndEnabled()) return;
  Stop();
  Audio* audio = GetAudio();
  if (audio) audio->CountPlay(clip_->Name());
  playing_ = true;
  silentPosition_ = 0.0;
  silentSince_ = UnscaledNow();

  if (audio_ && audio_ != audio) Release();
  if (!audio || !audio->HasDevice() || !AcquireVoice(*audio)) return;
  ApplyVoiceSettings();
  if (clip_->IsStreamed()) {
    StartStream();
    return;  // the voice starts once the first chunk is queued
  }
  const unsigned int buffer = audio->BufferFor(*clip_);
  if (buffer == 0) {
    Release();  // run silent rather than not at all
    return;
  }
  alSourcei(voice_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcePlay(voice_);
}

void AudioSource::Stop() {
  if (playing_) Resync();
  playing_ = false;
  if (!voice_) return;
  alSourceStop(voice_);
  if (stream_ || !streamBuffers_.empty()) {
    alSourcei(voice_, AL_BUFFER, 0);  // unqueues every chunk
    stream_.reset();
  }
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip_) return false;
  if (!voice_) return loop_ || ClipPosition() < clip_->Length();
  ALint state = AL_STOPPED;
  alGetSourcei(voice_, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING || state == AL_PAUSED) return true;
  // A stream that ran dry for a moment is still playing: the next feed restarts it.
  return stream_ && !streamEnded_;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Release(); }

double AudioSource::ClipPosition() const {
  double position = silentPosition_ + (UnscaledNow() - silentSince_) * pitch_;
  const double length = clip_ ? clip_->Length() : 0.0;
  if (loop_ && length > 0.0) position = std::fmod(position, length);
  return position;
}

void AudioSource::Resync() {
  silentPosition_ = ClipPosition();
  silentSince_ = UnscaledNow();
}

bool AudioSource::AcquireVoice(Audio& audio) {
  if (voice_) return true;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) return false;
  voice_ = source;
  audio_ = &audio;
  audio.Attach(this);
  // Not placed in space: heard at the listener's position at full gain.
  alSourcei(voice_, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(voice_, AL_POSITION, 0.0f, 0.0f, 0.0f);
  return true;
}

void AudioSource::ApplyVoiceSettings() {
  alSourcef(voice_, AL_GAIN, volume_);
  alSourcef(voice_, AL_PITCH, pitch_);
  alSourcei(voice_, AL_LOOPING, loop_ && !clip_->IsStreamed() ? AL_TRUE : AL_FALSE);
}

void AudioSource::Release() {
  if (voice_) {
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, 0);
    alDeleteSources(1, &voice_);
    voice_ = 0;
  }
  if (!streamBuffers_.empty()) {
    alDeleteBuffers(static_cast<ALsizei>(streamBuffers_.size()), streamBuffers_.data());
    streamBuffers_.clear();
    freeBuffers_.clear();
  }
  stream_.reset();
  if (audio_) {
    audio_->Detach(this);
    audio_ = nullptr;
  }
}

void AudioSource::Detach() {
  playing_ = false;
  Release();
}

void AudioSource::StartStream() {
  // Opening is cheap (a decoder reads its file at its first Read): the decoding waits for
  // the frames that follow.
  stream_ = clip_->OpenStream();
  streamEnded_ = false;
  chunkFilled_ = 0;
  if (streamBuffers_.empty()) {
    streamBuffers_.resize(kStreamBuffers);
    alGetError();
    alGenBuffers(kStreamBuffers, streamBuffers_.data());
    if (alGetError() != AL_NO_ERROR) {
      streamBuffers_.clear();
      stream_.reset();
      return;
    }
  }
  freeBuffers_ = streamBuffers_;
}

void AudioSource::FillChunks() {
  if (!stream_ || streamEnded_) return;
  const int channels = stream_->Channels();
  const int rate = stream_->SampleRate();
  const std::size_t chunk = static_cast<std::size_t>(std::max(1, rate / kChunksPerSecond));
  const double delta = Engine::Exists() ? Engine::Current().time.UnscaledDelta() : 0.0;
  std::size_t budget = static_cast<std::size_t>(std::max(rate / kFeedsPerSecond, static_cast<int>(2.0 * delta * rate)));
  floatChunk_.resize(chunk * static_cast<std::size_t>(channels));
  while (budget > 0 && !freeBuffers_.empty() && !streamEnded_) {
    const std::size_t want = std::min(budget, chunk - chunkFilled_);
    std::size_t got = stream_->Read(floatChunk_.data() + chunkFilled_ * channels, want);
    while (got < want && loop_) {
      // Looping: carry on from a fresh stream in the same chunk, so there is no gap.
      stream_ = clip_->OpenStream();
      if (stream_->Channels() != channels || stream_->SampleRate() != rate) break;
      const std::size_t more = stream_->Read(floatChunk_.data() + (chunkFilled_ + got) * channels, want - got);
      if (more == 0) break;
      got += more;
    }
    if (got < want) streamEnded_ = true;
    budget -= want;
    chunkFilled_ += got;
    if (chunkFilled_ < chunk && !streamEnded_) break;  // the rest next frame
    if (chunkFilled_ == 0) break;
    pcmChunk_.resize(chunkFilled_ * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < pcmChunk_.size(); ++i) {
      pcmChunk_[i] = static_cast<short>(std::clamp(floatChunk_[i], -1.0f, 1.0f) * 32767.0f);
    }
    const ALuint buffer = freeBuffers_.back();
    freeBuffers_.pop_back();
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, pcmChunk_.data(), static_cast<ALsizei>(pcmChunk_.size() * sizeof(short)), rate);
    alSourceQueueBuffers(voice_, 1, &buffer);
    chunkFilled_ = 0;
  }
}

void AudioSource::FeedStream() {
  if (!voice_ || !stream_ || !playing_) return;
  ALint processed = 0;
  alGetSourcei(voice_, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(voice_, 1, &buffer);
    freeBuffers_.push_back(buffer);
  }
  FillChunks();
  ALint state = AL_STOPPED;
  ALint queued = 0;
  alGetSourcei(voice_, AL_SOURCE_STATE, &state);
  alGetSourcei(voice_, AL_BUFFERS_QUEUED, &queued);
  if (state != AL_PLAYING && state != AL_PAUSED) {
    if (queued > 0) {
      alSourcePlay(voice_);  // the first chunk is ready, or it ran dry during a long frame
    } else if (streamEnded_) {
      stream_.reset();  // played to the end
    }
  }
}

}  // namespace engine
