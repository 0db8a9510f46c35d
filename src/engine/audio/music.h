// Music from note data: a small text score. The build renders each score through
// FluidSynth and a General MIDI sound font into an Ogg Vorbis file (tools/music), which
// the game streams; this reader is shared by both.
//
// The score format (one statement a line; '#' after a blank or at the start of a line
// begins a comment):
//
//   title Be Happy
//   tempo 120                 beats (quarter notes) a minute, 20..400
//   meter 4                   beats a bar, 1..16 (default 4)
//   tail 2                    seconds left to ring out after the last bar (default 2)
//
//   channel 1 program 73 volume 100 pan 64 reverb 40 chorus 0
//   channel 10 drums volume 90
//       A MIDI channel 1..16 and its General MIDI program 0..127 (0 = Acoustic Grand
//       Piano); "drums" plays the percussion kit (channel 10 is the usual one). The
//       options are controller values 0..127 and may be left out.
//
//   pattern lead channel 1 vel 96 gate 0.9
//     C5:1/2 D5 E5 G5:1 | A5+C6:2 r:1 G5@110:1 |
//     ( E5:1/2 G5 )*4 |
//   end
//       Notes follow one another: each token starts where the previous one ended.
//       A token is a pitch (C4 is middle C, MIDI 60; sharps '#', flats 'b'; on a drum
//       channel also a drum name: kick, rim, snare, clap, hat, pedalhat, openhat,
//       lowtom, midtom, hitom, crash, ride, splash, tamb, cowbell, shaker, claves,
//       triangle and a few more listed in music.cpp), several pitches joined by
//       '+' (a chord), or 'r' (a rest). ':LEN' gives the length in beats (1, 0.5, 3/4,
//       1.5) and stays in force for the tokens after it; '@VEL' gives one note's
//       velocity 1..127 (else the pattern's "vel", default 90). '|' checks that a bar
//       ends there. '( ... )*N' plays the bracketed tokens N times. "gate" is the part
//       of each length a note is held (default 0.9). A pattern lasts whole bars.
//
//   pattern beat channel 10 grid 1/4
//     kick  x...x...|x...x..x
//     hat   ..x...x.|..x.o.x.
//   end
//       A grid pattern: each line is one pitch or drum and each character one step of
//       the grid's length in beats: 'x' a hit, 'X' an accent, 'o' a soft hit, '.' or
//       '-' nothing, '|' a bar check. Every line must have the same number of steps.
//
//   section verse bars 8
//     lead
//     bass -12
//     beat
//   end
//       Patterns played together. A pattern shorter than the section repeats to fill
//       it; "bars N" sets the length (else the longest pattern's). '+N' or '-N' after a
//       name transposes it by semitones (not on drum channels).
//
//   song intro verse*2 chorus verse chorus*2
//       The sections in order; NAME*K plays one K times. Several song lines add up.
//
// A score that breaks a rule is rejected with one line naming the place and the rule.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::music {

/// One note of a score, in beats from the start of the piece.
struct Note {
  double start = 0.0;
  double length = 0.0;  ///< how long it is held
  int channel = 0;      ///< MIDI channel 0..15 (shown to writers as 1..16)
  int key = 60;         ///< MIDI key 0..127
  int velocity = 90;    ///< 1..127
};

/// How a MIDI channel is set up before the first note.
struct ChannelSetup {
  int channel = 0;  ///< 0..15
  int program = 0;  ///< General MIDI program 0..127
  bool drums = false;
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  int chorus = 0;
};

/// A parsed piece: everything needed to render it.
struct Score {
  std::string title;
  double tempo = 120.0;  ///< beats a minute
  int beatsPerBar = 4;
  double tail = 2.0;  ///< seconds after the last bar
  double lengthBeats = 0.0;
  std::vector<ChannelSetup> channels;
  std::vector<Note> notes;  ///< sorted by start

  /// Seconds from the start to a beat.
  double BeatToSeconds(double beat) const { return beat * 60.0 / tempo; }
  /// The whole length in seconds, ring-out tail included.
  double Seconds() const { return BeatToSeconds(lengthBeats) + tail; }
};

/// The outcome of reading a score: the score, or one line saying what is wrong.
struct ParseResult {
  std::optional<Score> score;
  std::string error;  ///< "where:line: what", empty on success
  /// True when the score was read.
  explicit operator bool() const { return score.has_value(); }
};

/// Reads a score from text; `sourceName` starts every error line (a file name).
ParseResult ParseScore(std::string_view text, std::string_view sourceName = "score");
/// Reads a score from a file; an unreadable file is an error like any other.
ParseResult LoadScore(const std::filesystem::path& file);

}  // namespace engine::music
