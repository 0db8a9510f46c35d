// The note-data format: what it means, what it refuses, rendering through FluidSynth (the
// build's renderer) and decoding the rendered Ogg Vorbis tracks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/music.h"
#include "engine/audio/vorbis.h"
#include "engine/core/random.h"
#include "music/score_render.h"

namespace engine::music {
namespace {

// The score most tests here share. Each pass of verse is two 4-beat bars: tune fills both, and
// beat is 8 steps of half a beat, so it plays twice. Played twice and followed by a one-bar lift,
// that makes 8 + 8 + 4 = 20 beats.
constexpr const char* kScore = R"(
title Test Piece   # a comment
tempo 120
meter 4
tail 1
channel 1 program 73 volume 90
channel 10 drums

pattern tune channel 1 vel 80 gate 0.5   # sharps are not comments: F#4
  C4:1 D4 r:2 | ( E4:1/2 G4@100 )*2 C4+E4+G4:2 |  # a comment after a bar line
end
pattern beat channel 10 grid 1/2
  kick  x.x.x.x.
  hat   .X.o....
end
section verse
  tune
  beat
end
section lift bars 1
  tune +12
end
song verse*2 lift
)";

// Parses text that is meant to be valid. A failure is recorded with the parser's message and an
// empty Score comes back, so the caller's own checks fail instead of a missing score being
// dereferenced.
Score Parsed(const char* text = kScore) {
  ParseResult r = ParseScore(text, "test");
  EXPECT_TRUE(r) << r.error;
  return r ? *r.score : Score{};
}

// Picks one channel's notes that start in the half-open span from..to, in score order. The 1e-9
// slack keeps a start that rounding put just under a bar line in the bar it opens. Channels count
// from 0 here but from 1 in the text, so drum channel 10 is 9.
std::vector<Note> On(const Score& s, int channel, double from, double to) {
  std::vector<Note> found;
  for (const Note& n : s.notes) {
    if (n.channel == channel && n.start >= from - 1e-9 && n.start < to - 1e-9) found.push_back(n);
  }
  return found;
}

TEST(ScoreTest, ReadsNotesInSequenceWithRepeatsChordsAndGrids) {
  const Score s = Parsed();
  EXPECT_EQ(s.title, "Test Piece");
  EXPECT_EQ(s.tempo, 120.0);
  ASSERT_EQ(s.channels.size(), 2u);
  EXPECT_EQ(s.channels[0].program, 73);
  EXPECT_TRUE(s.channels[1].drums);
  // verse (2 bars) twice, then one bar of lift.
  EXPECT_DOUBLE_EQ(s.lengthBeats, 20.0);
  // 20 beats at 120 a minute last 10 seconds, and the tail adds 1.
  EXPECT_DOUBLE_EQ(s.Seconds(), 11.0);

  const auto bars = On(s, 0, 0.0, 8.0);
  ASSERT_EQ(bars.size(), 9u);  // C D, E G E G, three in the chord
  EXPECT_EQ(bars[0].key, 60);
  EXPECT_DOUBLE_EQ(bars[1].start, 1.0);   // lengths carry on: D4 is one beat too
  EXPECT_DOUBLE_EQ(bars[1].length, 0.5);  // held for the gate
  EXPECT_DOUBLE_EQ(bars[2].start, 4.0);   // after the two-beat rest
  // A velocity given with @ holds for that note alone: the G has 100, and the E that follows in
  // the repeat is back at the pattern's 80. Lengths, by contrast, carry on to the next note.
  EXPECT_EQ(bars[3].velocity, 100);
  EXPECT_EQ(bars[4].velocity, 80);
  EXPECT_DOUBLE_EQ(bars[5].start, 5.5);  // the repeat
  for (int i = 6; i < 9; ++i) EXPECT_DOUBLE_EQ(bars[i].start, 6.0);

  // Drums: a grid of half beats, one hat accented and one soft.
  const auto beat = On(s, 9, 0.0, 4.0);
  // Four kicks and two hats: the eight steps cover exactly these four beats, so the pattern's
  // second pass falls outside the span.
  ASSERT_EQ(beat.size(), 6u);
  int accents = 0, soft = 0;
  for (const Note& n : beat) {
    // The conditional picks which counter to increment. Key 42 is the hat, and 90 only has to lie
    // between the velocities of an accented and a soft step.
    if (n.key == 42) (n.velocity > 90 ? accents : soft)++;
  }
  EXPECT_EQ(accents, 1);
  EXPECT_EQ(soft, 1);

  // Second pass of the verse starts at beat 8; the lift plays the first bar an octave up.
  EXPECT_EQ(On(s, 0, 8.0, 16.0).size(), 9u);
  const auto lift = On(s, 0, 16.0, 20.0);
  ASSERT_EQ(lift.size(), 2u);  // cut off at the section's one bar
  // C4 is 60, and the section's +12 raises it to 72.
  EXPECT_EQ(lift[0].key, 72);
}

// Keys follow 12 * (octave + 1) + semitone, so c#-1 is 1 and G9 is 127, the top of the MIDI range.
// Flats and sharps may cross a white key or an octave: Cb4 is 59 and E#4 is 65.
TEST(ScoreTest, ReadsNoteNamesWithSharpsFlatsAndOctaves) {
  const Score s = Parsed(R"(
channel 1 program 0   # sharps below are notes, not comments
channel 10 drums
pattern p channel 1
  C4 F#4 Bb3 c#-1 | G9 Cb4 E#4 A0 |
end
pattern d channel 10
  kick snare C#3 hat:1 |
end
section s
  p
  d
end
song s
)");
  std::vector<int> keys;
  for (const Note& n : On(s, 0, 0.0, 8.0)) keys.push_back(n.key);
  EXPECT_EQ(keys, (std::vector<int>{60, 66, 58, 1, 127, 59, 65, 21}));
  keys.clear();
  // Only the first bar is read, since the one-bar drum pattern plays again under the second bar of
  // p. A drum line takes names and plain pitches alike: C#3 is 49.
  for (const Note& n : On(s, 9, 0.0, 4.0)) keys.push_back(n.key);
  EXPECT_EQ(keys, (std::vector<int>{36, 38, 49, 42}));
}

// The longest pattern sets the section's length, here 16 beats, and the 4-beat one is played four
// times to match it.
TEST(ScoreTest, AShortPatternRepeatsToFillItsSection) {
  const Score s = Parsed(R"(
channel 1 program 0
pattern one channel 1
  C4:4 |
end
pattern four channel 1
  E4:16 |
end
section s
  one
  four
end
song s
)");
  int c4 = 0;
  for (const Note& n : s.notes) c4 += n.key == 60;
  EXPECT_EQ(c4, 4);
  EXPECT_DOUBLE_EQ(s.lengthBeats, 16.0);
}

TEST(ScoreTest, RejectsBadInputWithOneLineSayingWhereAndWhy) {
  // Both channels are set up before each body, so a case fails for its own mistake and not for an
  // undeclared channel.
  const char* head = "channel 1 program 0\nchannel 10 drums\n";
  struct Case {
    std::string body;
    int line;  // counted from the first line of the body
    const char* says;
  };
  // The line expected is where the mistake shows: a pattern without an end is reported at its
  // opening line, an incomplete last bar at the end line, and a bad transposition at the section's
  // line. In the last case 256 * 256 * 256 is over 16 million notes, so the limit on notes has to
  // stop the expansion before the bar line is checked.
  const Case cases[] = {
      {"tempo fast\n", 1, "tempo must be a number"},
      {"tempo 1000\n", 1, "tempo must be a number from 20 to 400"},
      {"volume 3\n", 1, "unknown statement 'volume'"},
      {"channel 2 program 200\n", 1, "program must be a whole number from 0 to 127"},
      {"channel 1 program 3\n", 1, "channel 1 is set up twice"},
      {"pattern p channel 3\nC4:4\nend\n", 1, "uses channel 3"},
      {"pattern p channel 1\nH4:4\nend\n", 2, "unknown pitch 'H4'"},
      {"pattern p channel 1\nC4:3 |\nend\n", 2, "bar 1 of pattern 'p' ends after 3 beats instead of 4"},
      {"pattern p channel 1\nC4:3\nend\n", 3, "not a whole number of 4-beat bars"},
      {"pattern p channel 1\nC4@0:4\nend\n", 2, "velocity in 'C4@0:4' must be 1..127"},
      {"pattern p channel 1\nC4:0\nend\n", 2, "length in 'C4:0'"},
      {"pattern p channel 1\n( C4:1 D4\nend\n", 3, "never closed"},
      {"pattern p channel 1\nC4:1 )*2\nend\n", 2, "never opened"},
      {"pattern p channel 1\nC4:4\n", 1, "pattern 'p' has no 'end'"},
      {"pattern p channel 10 grid 1/4\nkick x...x...\nsnare ..x.\nend\n", 3, "has 4 steps, the first had 8"},
      {"pattern p channel 10 grid 1/4\nkick x..z\nend\n", 2, "unknown grid step 'z'"},
      {"pattern p channel 10 grid 1/4\nkick x...x...x...x...\nend\nsection s\np +2\nend\nsong s\n", 5,
       "drum channel and cannot be transposed"},
      {"pattern p channel 1\nC4:4\nend\nsection s\nq\nend\nsong s\n", 5, "pattern 'q', which is not defined"},
      {"pattern p channel 1\nC4:4\nend\nsection s\np\nend\nsong s t\n", 7, "section 't', which is not defined"},
      {"pattern p channel 1\nC4:4\nend\nsection s\np\nend\n", 6, "no 'song' line"},
      {"pattern p channel 1\nC9:4\nend\nsection s\np +12\nend\nsong s\n", 5, "leaves the MIDI range"},
      {"end\n", 1, "'end' without"},
      {"pattern p channel 1\n( ( ( C4:1/64 )*256 )*256 )*256 |\nend\n", 2, "too many notes"},
  };
  for (const Case& c : cases) {
    const ParseResult r = ParseScore(head + c.body, "tune.notes");
    ASSERT_FALSE(r) << c.body;
    const std::string where = "tune.notes:" + std::to_string(c.line + 2) + ": ";
    // A search from the back limited to position 0 matches only at the start, so the message must
    // open with the file and line.
    EXPECT_EQ(r.error.rfind(where, 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(ScoreTest, NeverCrashesOnDamagedText) {
  const std::string good = kScore;
  // Every cut of a good score, and random bytes, give a score or an error line.
  for (std::size_t n = 0; n < good.size(); n += 3) {
    // Lengths go up in threes from 0, so the empty text is tried too, and cuts fall inside words,
    // groups and patterns.
    const ParseResult r = ParseScore(good.substr(0, n), "cut");
    EXPECT_TRUE(r || !r.error.empty());
  }
  // The fixed seed gives the same damaged texts on every run, so a failure can be repeated.
  Random random(99);
  const std::string alphabet = "CDEFGAB#b0123456789:/@()*|+-rx. \n\tpatternsectionsongendchannel";
  for (int i = 0; i < 300; ++i) {
    std::string text = good;
    for (int k = 0; k < 8; ++k) {
      // Up to eight characters change, as a place may be hit twice. Passing size() as the upper
      // bound relies on Range leaving that bound out.
      text[static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size())))] =
          alphabet[static_cast<std::size_t>(random.Range(0, static_cast<int>(alphabet.size())))];
    }
    const ParseResult r = ParseScore(text, "noise");
    EXPECT_TRUE(r || r.error.rfind("noise:", 0) == 0) << r.error;
  }
}

TEST(ScoreTest, AMissingFileIsAnError) {
  const ParseResult r = LoadScore("/nonexistent/tune.notes");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("cannot read"), std::string::npos);
}

// Root mean square over both channels of at most the given number of frames, stopping early when
// the stream ends. Read counts frames, each two floats in the buffer, hence the doubled sizes. The
// frames really read go to total, and an empty stream gives 0.
float StreamRms(AudioStream& stream, std::size_t frames, std::size_t* total = nullptr) {
  std::vector<float> buffer(4096 * 2);
  double sum = 0.0;
  std::size_t seen = 0;
  while (seen < frames) {
    const std::size_t got = stream.Read(buffer.data(), std::min<std::size_t>(4096, frames - seen));
    if (got == 0) break;
    for (std::size_t i = 0; i < got * 2; ++i) sum += static_cast<double>(buffer[i]) * buffer[i];
    seen += got;
  }
  if (total) *total = seen;
  return seen ? static_cast<float>(std::sqrt(sum / (seen * 2.0))) : 0.0f;
}

TEST(MusicStreamTest, RendersTheScoreAndEndsOnTime) {
  const char* text = R"(
tempo 240
tail 0.25
channel 1 program 0
channel 10 drums
pattern p channel 1
  C4+E4+G4:2 G4:1 E4 |
end
pattern d channel 10 grid 1
  kick x.x.
end
section s
  p
  d
end
song s
)";
  auto score = std::make_shared<const Score>(Parsed(text));
  // Four beats at 240 a minute last 1 second, and the tail adds 0.25.
  ASSERT_DOUBLE_EQ(score->Seconds(), 1.25);
  MusicStream stream(score, DefaultSoundFont());
  EXPECT_EQ(stream.Channels(), 2);
  std::size_t frames = 0;
  // Ten seconds are asked for, so the count of 55125 frames comes from the stream's own end and
  // not from the limit.
  const float rms = StreamRms(stream, 44100 * 10, &frames);
  EXPECT_EQ(frames, static_cast<std::size_t>(1.25 * 44100));
  EXPECT_GT(rms, 0.01f);
  EXPECT_LT(rms, 0.7f);
  float out[2];
  EXPECT_EQ(stream.Read(out, 1), 0u);

  // What the build hands the encoder: the same frames as 16-bit stereo PCM.
  const std::filesystem::path pcm = std::filesystem::temp_directory_path() / "hexpop_render_test.pcm";
  std::string error;
  ASSERT_TRUE(RenderScore(*score, DefaultSoundFont(), pcm, error)) << error;
  // Two channels of two bytes make 4 bytes a frame, 220500 in all.
  EXPECT_EQ(std::filesystem::file_size(pcm), static_cast<std::uintmax_t>(1.25 * 44100) * 4);
  std::filesystem::remove(pcm);
}

// RMS of the frames from `from` to `to` seconds of a score rendered from its start.
float WindowRms(const char* text, double from, double to) {
  auto score = std::make_shared<const Score>(Parsed(text));
  MusicStream stream(score, DefaultSoundFont());
  std::vector<float> skip(static_cast<std::size_t>(from * 44100) * 2);
  // The start is rendered and thrown away to bring the synthesizer to the right moment. One call
  // has to deliver the whole span, since its result is not looked at.
  stream.Read(skip.data(), skip.size() / 2);
  return StreamRms(stream, static_cast<std::size_t>((to - from) * 44100));
}

TEST(MusicStreamTest, AShortNoteDoesNotCutOffALongOneOnTheSameKey) {
  // Two patterns on one organ channel strike the same key; the short one ends first.
  const char* both = R"(
tempo 60
tail 0
channel 1 program 19 reverb 0
pattern long channel 1 gate 1
  C4:4 |
end
pattern short channel 1 gate 1
  C4:1/4 r:15/4 |
end
section s
  long
  short
end
song s
)";
  const char* shortOnly = R"(
tempo 60
tail 0
channel 1 program 19 reverb 0
pattern short channel 1 gate 1
  C4:1/4 r:15/4 |
end
section s
  short
end
song s
)";
  // At 60 beats a minute the short note ends after 0.25 seconds and the long one after 4, so only
  // the long one can sound between 2 and 2.5. Releasing the key at the short note's end would
  // leave this span silent.
  EXPECT_GT(WindowRms(both, 2.0, 2.5), 0.02f);
  // The control: without the long note the span is nearly silent, so the sound above is not the
  // short note ringing on.
  EXPECT_LT(WindowRms(shortOnly, 2.0, 2.5), 0.002f);
}

TEST(MusicStreamTest, AMissingSoundFontOrAnUnwritableFileIsReported) {
  const Score score = Parsed();
  std::string error;
  const std::filesystem::path pcm = std::filesystem::temp_directory_path() / "hexpop_render_none.pcm";
  EXPECT_FALSE(RenderScore(score, "/nonexistent/font.sf2", pcm, error));
  EXPECT_NE(error.find("sound font not found"), std::string::npos) << error;
  // A failed render must not leave an output file behind.
  EXPECT_FALSE(std::filesystem::exists(pcm));
  EXPECT_FALSE(RenderScore(score, DefaultSoundFont(), "/nonexistent/dir/out.pcm", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

// --- The rendered tracks, as the game plays them -------------------------------------

TEST(VorbisClipTest, ARenderedTrackDecodesWholeAtItsScoresLengthWithSound) {
  const ParseResult parsed = LoadScore(std::filesystem::path(HEXPOP_SOURCE_DIR) / "assets/music/be_happy.notes");
  ASSERT_TRUE(parsed) << parsed.error;
  std::string error;
  auto clip = LoadVorbisClip("be_happy", std::filesystem::path(HEXPOP_BINARY_DIR) / "music/be_happy.ogg", &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_TRUE(clip->IsStreamed());
  EXPECT_EQ(clip->Frames(), 0u);  // nothing decoded up front
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 44100);
  // The track is measured against the score it was rendered from, rounded to the nearest frame, so
  // lost or padded frames at either end show up.
  const auto expected = static_cast<std::size_t>(std::llround(parsed.score->Seconds() * 44100));
  EXPECT_NEAR(clip->Length(), parsed.score->Seconds(), 1.0 / 44100);

  // Read in pieces that do not match the decoder's own, as the streaming source does.
  auto stream = clip->OpenStream();
  std::vector<float> buffer(1234 * 2);
  std::size_t frames = 0;
  double sum = 0.0;
  float peak = 0.0f;
  // The step adds got after the body has used it, and the loop ends at the first read that gives
  // no frames.
  for (std::size_t got; (got = stream->Read(buffer.data(), 1234)) > 0; frames += got) {
    for (std::size_t i = 0; i < got * 2; ++i) {
      sum += static_cast<double>(buffer[i]) * buffer[i];
      peak = std::max(peak, std::abs(buffer[i]));
    }
  }
  EXPECT_EQ(frames, expected);
  EXPECT_GT(std::sqrt(sum / (frames * 2.0)), 0.02);
  EXPECT_LE(peak, 1.0f);
  EXPECT_EQ(stream->Read(buffer.data(), 1), 0u);
}

// A pipe under a track's name is refused unopened: opening it would wait for a writer.
TEST(VorbisClipTest, AMissingOrForeignFileIsOneErrorLine) {
  const std::filesystem::path foreign = std::filesystem::temp_directory_path() / "hexpop_not_vorbis.ogg";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // loader reads it. The .ogg name does not help: the content decides.
  std::ofstream(foreign) << "RIFF....WAVEfmt not an ogg file";
  const std::filesystem::path pipe =
      std::filesystem::temp_directory_path() / ("hexpop_pipe_" + std::to_string(::getpid()) + ".ogg");
  // mkfifo fails when the path already exists, so a leftover from an earlier process with the same
  // id has to go first.
  std::filesystem::remove(pipe);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path file;
    const char* message;
  };
  for (const Case& c : {Case{"/nonexistent/track.ogg", "music file not found"}, Case{foreign, "not an Ogg Vorbis file"},
                        Case{pipe, "it is not a regular file"}}) {
    std::string error;
    // A failed check here does not leave the test, so the two files are still removed after the
    // loop.
    EXPECT_FALSE(LoadVorbisClip("x", c.file, &error)) << c.file;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  std::filesystem::remove(foreign);
  std::filesystem::remove(pipe);
}

}  // namespace
}  // namespace engine::music
