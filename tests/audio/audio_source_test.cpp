// Sources on the silent path (no device) and, where OpenAL's null output exists, on a device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace engine {
namespace {

// Makes a mono clip of constant value 0.25 with seconds * rate samples: 0.5 s at the default rate
// is 500. The low default rate keeps the buffers small, and the silent tests need only the length.
std::shared_ptr<AudioClip> Beep(const std::string& name, double seconds, int rate = 1000) {
  return AudioClip::FromFloat(name, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.25f), 1, rate);
}

// Fixture for playback without a device: the Audio is built with true, registered with the engine
// as a subsystem, and one source is placed in the active scene. Time passes only when a test runs
// engine frames, so durations can be counted in frames.
class SilentSourceTest : public ::testing::Test {
 protected:
  SilentSourceTest() {
    engine_.audio = &audio_;
    engine_.AddSubsystem(&audio_);
    object_ = engine_.scenes.Active().CreateObject("Speaker");
    source_ = object_->AddComponent<AudioSource>();
  }
  // Frames until the source stops, at most `limit`.
  int FramesPlaying(int limit = 10000) {
    // The limit keeps a source that never stops from hanging the test; the count then comes back
    // equal to the limit.
    int frames = 0;
    while (source_->IsPlaying() && frames < limit) {
      engine_.RunFrame();
      ++frames;
    }
    return frames;
  }

  Engine engine_;
  Audio audio_{true};
  SceneObject* object_ = nullptr;
  AudioSource* source_ = nullptr;
};

TEST_F(SilentSourceTest, PlayingLastsTheClipLengthOverThePitch) {
  struct Case {
    double length;
    float pitch;
    int frames;  // at 60 frames a second
  };
  // The expected count is length / pitch * 60: 1.0 s at pitch 1.25 lasts 0.8 s, which is 48
  // frames.
  for (const Case c : {Case{0.5, 1.0f, 30}, Case{0.5, 2.0f, 15}, Case{0.5, 0.5f, 60}, Case{1.0, 1.25f, 48}}) {
    source_->SetClip(Beep("Beep", c.length));
    source_->SetPitch(c.pitch);
    source_->Play();
    EXPECT_TRUE(source_->IsPlaying());
    // One frame of slack allows for rounding at the frame where the clip ends.
    EXPECT_NEAR(FramesPlaying(), c.frames, 1) << "length " << c.length << " pitch " << c.pitch;
  }
  EXPECT_FALSE(audio_.HasDevice());
  EXPECT_FALSE(source_->IsAudible());
}

TEST_F(SilentSourceTest, LoopingPlaysUntilStoppedAndIgnoresTheTimeScale) {
  source_->SetClip(Beep("Loop", 0.2));
  source_->SetLoop(true);
  source_->Play();
  // Three seconds is fifteen times the 0.2 s clip, so only looping can keep it playing.
  engine_.RunFor(3.0f);
  EXPECT_TRUE(source_->IsPlaying());
  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());

  // A paused game (time scale 0) does not hold sounds: they follow real time.
  source_->SetLoop(false);
  source_->Play();
  engine_.time.SetScale(0.0f);
  // 0.25 s is just longer than the clip, so it must have ended if real time counts.
  engine_.RunFor(0.25f);
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(SilentSourceTest, TurningLoopOffLetsTheCurrentPassFinish) {
  source_->SetClip(Beep("Loop", 0.5));
  source_->SetLoop(true);
  source_->Play();
  engine_.RunFor(1.2f);  // 0.2 s into the third pass
  source_->SetLoop(false);
  // 0.3 s of the third pass remain, which is 18 frames at 60 a second.
  EXPECT_NEAR(FramesPlaying(), 18, 1);
}

TEST_F(SilentSourceTest, DisablingOrANewClipStopsIt) {
  source_->SetClip(Beep("Beep", 1.0));
  source_->Play();
  object_->SetActive(false);
  EXPECT_FALSE(source_->IsPlaying());
  source_->Play();  // an inactive source does not start
  EXPECT_FALSE(source_->IsPlaying());
  // The object has to be active again, or the next Play would not start and the clip change would
  // prove nothing.
  object_->SetActive(true);

  source_->Play();
  source_->SetClip(Beep("Other", 1.0));
  EXPECT_FALSE(source_->IsPlaying());
}

TEST_F(SilentSourceTest, CountsPlaysByClipName) {
  auto pop = Beep("Pop", 0.1);
  source_->SetClip(pop);
  // No frame runs between these calls, so a restart of a sound that is still playing counts as a
  // play of its own.
  for (int i = 0; i < 3; ++i) source_->Play();
  source_->SetClip(Beep("Gem", 0.1));
  source_->Play();
  source_->SetClip(nullptr);
  source_->Play();  // nothing to play: not counted
  EXPECT_EQ(audio_.PlayCount("Pop"), 3);
  EXPECT_EQ(audio_.PlayCount("Gem"), 1);
  EXPECT_EQ(audio_.PlayCount("Shoot"), 0);
  // Four plays under two names give two entries: one for each clip name, not for each play.
  EXPECT_EQ(audio_.SoundsPlayed().size(), 2u);
}

TEST_F(SilentSourceTest, VolumeAndPitchStayInRange) {
  source_->SetVolume(1.7f);
  EXPECT_EQ(source_->Volume(), 1.0f);
  source_->SetVolume(-0.2f);
  EXPECT_EQ(source_->Volume(), 0.0f);
  source_->SetPitch(0.0f);  // would never end
  // Length over pitch has no finite value at zero, so the setter must put something positive in
  // its place. The test leaves the exact minimum open.
  EXPECT_GT(source_->Pitch(), 0.0f);
}

TEST_F(SilentSourceTest, AStreamedClipIsNotRenderedWhenSilent) {
  int opened = 0;
  // The opener may return null because it must never be called here; the counter would show it if
  // it were.
  auto clip = AudioClip::Streamed("Music", 2, 44100, 0.5, [&opened]() -> std::unique_ptr<AudioStream> {
    ++opened;
    return nullptr;
  });
  source_->SetClip(clip);
  source_->Play();
  // The end comes from the declared 0.5 s alone: 30 frames, with no samples decoded.
  EXPECT_NEAR(FramesPlaying(), 30, 1);
  EXPECT_EQ(opened, 0);
}

TEST(AudioClipTest, ChecksItsShapeAndReadsBack) {
  // Each call breaks one rule: three channels, three samples that do not divide into stereo
  // frames, a sample rate of zero, and a missing stream opener.
  EXPECT_THROW(AudioClip::FromFloat("x", {0.0f, 0.0f, 0.0f}, 3, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromFloat("x", {0.0f, 0.0f, 0.0f}, 2, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromInt16("x", {0, 0}, 1, 0), std::invalid_argument);
  EXPECT_THROW(AudioClip::Streamed("x", 2, 44100, 1.0, nullptr), std::invalid_argument);

  // Four interleaved samples make two stereo frames, and at a rate of 2 they last one second.
  auto clip = AudioClip::FromInt16("Stereo", {16384, -16384, 0, 32767}, 2, 2);
  EXPECT_EQ(clip->Frames(), 2u);
  EXPECT_DOUBLE_EQ(clip->Length(), 1.0);
  // Arguments are frame, then channel: the right sample of frame 0 is -16384 / 32768 = -0.5.
  EXPECT_FLOAT_EQ(clip->SampleAt(0, 1), -0.5f);
  // A frame past the end reads as silence.
  EXPECT_EQ(clip->SampleAt(5, 0), 0.0f);

  auto stream = clip->OpenStream();
  float out[8] = {};
  // Asking for four frames when two exist gives a short read; the next read returns 0, which marks
  // the end.
  EXPECT_EQ(stream->Read(out, 4), 2u);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_EQ(stream->Read(out, 4), 0u);
}

// --- On a device -------------------------------------------------------------------

// Counts what a streamed clip's source asks for.
class CountingStream final : public AudioStream {
 public:
  // The counter belongs to the test and is only added to, so it sums the frames over all streams
  // that share it and must outlive them.
  CountingStream(std::size_t total, std::size_t* read) : total_(total), read_(read) {}
  int SampleRate() const override { return 44100; }
  int Channels() const override { return 2; }
  std::size_t Read(float* out, std::size_t frames) override {
    // Limits the read to what is left. Sizes are in frames, so the stereo fill below writes n * 2
    // floats.
    const std::size_t n = std::min(frames, total_ - position_);
    std::fill(out, out + n * 2, 0.1f);
    position_ += n;
    *read_ += n;
    return n;
  }

 private:
  std::size_t total_;
  std::size_t position_ = 0;
  std::size_t* read_;
};

// Fixture for playback through a real OpenAL device with null output. Audio is created in SetUp
// rather than with the members, because the driver variable must be set before the device opens.
// Tests here depend on real time, unlike the silent ones.
class DeviceSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // OpenAL Soft's null output mixes in real time without a sound card.
    setenv("ALSOFT_DRIVERS", "null", 1);
    audio_ = std::make_unique<Audio>(false);
    // TearDown still runs after a skip, and then removes a subsystem that was never added.
    if (!audio_->HasDevice()) GTEST_SKIP() << "OpenAL's null output is not available";
    engine_.audio = audio_.get();
    engine_.AddSubsystem(audio_.get());
    source_ = engine_.scenes.Active().CreateObject("Speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    // The engine must let go of the Audio before it is destroyed, since it holds plain pointers to
    // it.
    engine_.RemoveSubsystem(audio_.get());
    engine_.audio = nullptr;
    audio_.reset();
  }
  // Real frames, since the device plays in real time; false on timeout.
  bool RunUntilStopped(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (source_->IsPlaying()) {
      if (std::chrono::steady_clock::now() > until) return false;
      engine_.RunFrame();
      // Gives the device real time to play, without spinning through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  Engine engine_;
  std::unique_ptr<Audio> audio_;
  AudioSource* source_ = nullptr;
};

TEST_F(DeviceSourceTest, PlaysAClipToItsEnd) {
  source_->SetClip(Beep("Beep", 0.15, 22050));
  source_->Play();
  EXPECT_TRUE(source_->IsAudible());
  EXPECT_TRUE(source_->IsPlaying());
  EXPECT_TRUE(RunUntilStopped(3.0));
  EXPECT_EQ(audio_->PlayCount("Beep"), 1);
}

TEST_F(DeviceSourceTest, StreamsInChunksAndEnds) {
  std::size_t read = 0;
  std::size_t total = 44100 * 4;
  // The total is captured by reference, so changing it later sets the length of the next stream
  // opened.
  auto clip = AudioClip::Streamed("Stream", 2, 44100, 4.0, [&]() -> std::unique_ptr<AudioStream> {
    return std::make_unique<CountingStream>(total, &read);
  });
  source_->SetClip(clip);
  source_->Play();
  // Play decodes nothing; each frame after it decodes a small share, far less than a
  // second, until the queue holds its second; then a chunk as each is played.
  EXPECT_EQ(read, 0u);
  engine_.RunFrame();
  EXPECT_GT(read, 0u);
  EXPECT_LE(read, 44100u / 8);
  for (int i = 0; i < 20; ++i) engine_.RunFrame();
  // These frames run without sleeping, so hardly any sound has been played and the queue stops at
  // exactly one second.
  EXPECT_EQ(read, 44100u);
  EXPECT_TRUE(source_->IsPlaying());
  // The timeout is the expected result: four seconds of sound cannot end within one.
  EXPECT_FALSE(RunUntilStopped(1.0));
  EXPECT_GT(read, 44100u);
  EXPECT_LT(read, total);
  source_->Stop();

  // A short stream plays out and ends by itself.
  read = 0;
  // 8820 frames are 0.2 s, while the clip still declares 4 s. Stopping within the 3 s limit shows
  // that the end of the stream decides, not the declared length.
  total = 44100 / 5;
  source_->Play();
  EXPECT_TRUE(RunUntilStopped(3.0));
  EXPECT_EQ(read, total);
}

TEST_F(DeviceSourceTest, ALoopingStreamRestartsFromAFreshStream) {
  int opened = 0;
  std::size_t read = 0;
  // One pass is only 0.1 s, so filling the queue ahead of playback takes several streams.
  auto clip = AudioClip::Streamed("Loop", 2, 44100, 0.1, [&]() -> std::unique_ptr<AudioStream> {
    ++opened;
    return std::make_unique<CountingStream>(4410, &read);
  });
  source_->SetClip(clip);
  source_->SetLoop(true);
  source_->Play();
  for (int i = 0; i < 4; ++i) engine_.RunFrame();
  EXPECT_GT(opened, 1);
  EXPECT_FALSE(RunUntilStopped(0.3));  // still going
  source_->Stop();
  EXPECT_FALSE(source_->IsPlaying());
}

}  // namespace
}  // namespace engine
