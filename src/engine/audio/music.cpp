/*
 * Turns the text of a music score into a Score whose notes are timed in beats and sorted by start.
 * The parser goes line by line: an open pattern or section takes every line up to its 'end',
 * otherwise the first word picks the statement. Patterns are expanded and checked as they are
 * read, while section and song lines just store names that are resolved once the whole text is in.
 * Channels must therefore be set up above the patterns that use them, but a song may name sections
 * defined further down. The first problem ends the parse and becomes a single error line.
 */
#include "engine/audio/music.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace engine::music {

// ---------------------------------------------------------------------------------
// Reading scores
// ---------------------------------------------------------------------------------

namespace {

// Slack in beats for lengths that binary fractions cannot hold: twelve notes of 1/3 may not add up
// to exactly 4.
constexpr double kEpsilon = 1e-6;
// Far more than any piece needs; stops a runaway repeat from eating all memory.
constexpr std::size_t kMaxNotes = 500000;

// A parse failure carries its line; ParseScore turns it into the one error line.
struct Failure {
  int line;
  std::string message;
};

// Times are in beats from the start of the pattern. The length already has the gate applied, so it
// can be shorter than the time until the next note.
struct PatternNote {
  double start;
  double length;
  int key;
  int velocity;
};

// The channel is 0-based here, though scores count from 1. The length is set at 'end' and is then
// above zero, which Assemble relies on when it repeats a pattern to fill a section.
struct Pattern {
  std::string name;
  int line = 0;
  int channel = 0;
  bool drums = false;
  double length = 0.0;
  std::vector<PatternNote> notes;
};

// The pattern is kept by name and looked up in Assemble; the line is stored so that an error found
// that late can still point to its place.
struct SectionEntry {
  std::string pattern;
  int transpose = 0;
  int line = 0;
};

struct Section {
  std::string name;
  int line = 0;
  double bars = 0.0;  // 0: as long as its longest pattern
  std::vector<SectionEntry> entries;
};

struct SongEntry {
  std::string section;
  int times = 1;
  int line = 0;
};

// General MIDI percussion keys by the names a score may use.
const std::map<std::string, int, std::less<>>& DrumNames() {
  // std::less<> lets find() take a string_view without building a std::string for it.
  static const std::map<std::string, int, std::less<>> names = {
      {"kick", 36},    {"rim", 37},      {"snare", 38},        {"clap", 39},    {"snare2", 40},  {"lowtom", 45},
      {"hat", 42},     {"pedalhat", 44}, {"openhat", 46},      {"midtom", 47},  {"hitom", 50},   {"crash", 49},
      {"ride", 51},    {"china", 52},    {"bell", 53},         {"tamb", 54},    {"splash", 55},  {"cowbell", 56},
      {"bongohi", 60}, {"bongolo", 61},  {"congahi", 62},      {"congalo", 64}, {"timbale", 65}, {"agogo", 67},
      {"cabasa", 69},  {"shaker", 70},   {"whistle", 71},      {"guiro", 73},   {"claves", 75},  {"woodhi", 76},
      {"woodlo", 77},  {"triangle", 81}, {"mutetriangle", 80}, {"jingle", 83},  {"chimes", 84},
  };
  return names;
}

// A comment starts with '#' at the start of a line or after a blank, so F#5 is a note.
std::string_view StripComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  }
  return line;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// "3", "0.5", "3/4", "1.5": a positive or zero length.
std::optional<double> ParseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto slash = text.find('/');
  if (slash != std::string_view::npos) {
    auto num = ParseNumber(text.substr(0, slash));
    auto den = ParseNumber(text.substr(slash + 1));
    // The last test turns away "1/2/3", which the recursion alone would read as 1 / (2/3).
    if (!num || !den || *den == 0.0 || text.substr(slash + 1).find('/') != std::string_view::npos) {
      return std::nullopt;
    }
    return *num / *den;
  }
  double value = 0.0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number must use up the whole text, so "3x" is refused rather than read as 3.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
#else
  // Libraries without floating-point from_chars (the web build's). strtod also reads forms
  // from_chars does not (a leading plus, space, hex, "inf"), so those are turned away first.
  const std::string copy(text);
  if (copy.empty() || copy.find_first_not_of("0123456789.eE+-") != std::string::npos || copy.front() == '+') {
    return std::nullopt;
  }
  char* end = nullptr;
  value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
#endif
  return value;
}

// from_chars takes no leading plus, so one is skipped here for values such as the transposition
// "+5". A lone "+" leaves nothing to read and fails, as does a number too large for an int.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const char* begin = text.data();
  if (!text.empty() && text.front() == '+') ++begin;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

// Unreadable, overflowing and out-of-range text all end in the same Failure, so callers can use
// the returned value without checking it again.
int IntIn(std::string_view text, int lo, int hi, std::string_view what, int line) {
  auto v = ParseInt(text);
  if (!v || *v < lo || *v > hi) {
    throw Failure{line, std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                            std::to_string(hi) + ", not " + Quote(text)};
  }
  return *v;
}

double NumberIn(std::string_view text, double lo, double hi, std::string_view what, int line) {
  auto v = ParseNumber(text);
  if (!v || *v < lo || *v > hi) {
    std::ostringstream msg;
    msg << what << " must be a number from " << lo << " to " << hi << ", not " << Quote(text);
    throw Failure{line, msg.str()};
  }
  return *v;
}

// Rounds to three decimals for messages, so 2.6666667 is shown as 2.667.
std::string Beats(double beats) {
  std::ostringstream out;
  out << std::round(beats * 1000.0) / 1000.0;
  return out.str();
}

// One pitch: a note name with octave (C4 = 60), or on a drum channel a drum name.
std::optional<int> ParsePitch(std::string_view text, bool drums) {
  if (drums) {
    if (auto it = DrumNames().find(text); it != DrumNames().end()) return it->second;
  }
  if (text.empty()) return std::nullopt;
  static constexpr std::array<int, 7> kSemitones = {9, 11, 0, 2, 4, 5, 7};  // A..G
  // Clearing bit 0x20 makes an ASCII letter upper case, so "bb3" reads as B, one flat, octave 3.
  const char letter = static_cast<char>(text.front() & ~0x20);
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int key = kSemitones[static_cast<std::size_t>(letter - 'A')];
  std::size_t i = 1;
  for (; i < text.size() && (text[i] == '#' || text[i] == 'b'); ++i) key += text[i] == '#' ? 1 : -1;
  auto octave = ParseInt(text.substr(i));
  // ParseInt would accept a plus sign, so "C+4" has to be refused here.
  if (!octave || text.substr(i).starts_with('+')) return std::nullopt;
  // C4 is 0 + (4 + 1) * 12 = 60 and Bb3 is 11 - 1 + 48 = 58. Octave -1 is allowed: "C-1" is key 0,
  // the lowest.
  key += (*octave + 1) * 12;
  if (key < 0 || key > 127) return std::nullopt;
  return key;
}

// Holds the state of one parse. Run moves the finished score out of it, so a Parser serves for a
// single text.
class Parser {
 public:
  Score Run(std::string_view text) {
    int lineNo = 0;
    int lastLine = 1;  // the last line with a statement, where a missing song is reported
    std::size_t pos = 0;
    // The <= gives an empty text one pass as an empty first line; the break below ends the loop
    // after the last line.
    while (pos <= text.size()) {
      const std::size_t eol = std::min(text.find('\n', pos), text.size());
      std::string_view line = text.substr(pos, eol - pos);
      pos = eol + 1;
      ++lineNo;
      line = StripComment(line);
      if (line.find_first_not_of(" \t\r") != std::string_view::npos) lastLine = lineNo;
      Statement(line, lineNo);
      if (eol == text.size()) break;
    }
    if (pattern_) throw Failure{pattern_->line, "pattern " + Quote(pattern_->name) + " has no 'end'"};
    if (section_) throw Failure{section_->line, "section " + Quote(section_->name) + " has no 'end'"};
    return Assemble(lastLine);
  }

 private:
  void Statement(std::string_view line, int lineNo) {
    const auto words = Words(line);
    if (words.empty()) return;
    // An open pattern is asked first, so statement words mean nothing inside it: with a missing
    // 'end', a following 'section' line is read as notes and fails as an unknown pitch.
    if (pattern_) {
      if (words[0] == "end" && words.size() == 1) return EndPattern(lineNo);
      return grid_ > 0.0 ? GridLine(words, lineNo) : NoteLine(words, lineNo);
    }
    if (section_) {
      if (words[0] == "end" && words.size() == 1) {
        // A section without patterns is allowed when it has 'bars': it is that many bars of
        // silence.
        if (section_->entries.empty() && section_->bars <= 0.0) {
          throw Failure{lineNo, "section " + Quote(section_->name) + " plays nothing and has no 'bars'"};
        }
        sections_.push_back(std::move(*section_));
        // Moving from the optional's value does not empty the optional; without the reset the next
        // line would still go to this section.
        section_.reset();
        return;
      }
      return SectionLine(words, lineNo);
    }
    const std::string& word = words[0];
    if (word == "title") {
      // Taken from the line rather than from the words, to keep the spacing inside the title. The
      // trimming also removes the '\r' of a CRLF file.
      const auto start = line.find("title") + 5;
      auto rest = line.substr(start);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
      score_.title = std::string(rest);
    } else if (word == "tempo") {
      Expect(words, 2, "tempo BEATS_A_MINUTE", lineNo);
      score_.tempo = NumberIn(words[1], 20.0, 400.0, "tempo", lineNo);
    } else if (word == "meter") {
      Expect(words, 2, "meter BEATS_A_BAR", lineNo);
      // Finished patterns were checked against the bar length in force when they were read, so it
      // must not change after them.
      if (!patterns_.empty()) throw Failure{lineNo, "'meter' must come before the first pattern"};
      score_.beatsPerBar = IntIn(words[1], 1, 16, "meter", lineNo);
    } else if (word == "tail") {
      Expect(words, 2, "tail SECONDS", lineNo);
      score_.tail = NumberIn(words[1], 0.0, 30.0, "tail", lineNo);
    } else if (word == "channel") {
      ChannelLine(words, lineNo);
    } else if (word == "pattern") {
      PatternLine(words, lineNo);
    } else if (word == "section") {
      SectionStart(words, lineNo);
    } else if (word == "song") {
      SongLine(words, lineNo);
    } else if (word == "end") {
      throw Failure{lineNo, "'end' without a pattern or section to close"};
    } else {
      throw Failure{lineNo, "unknown statement " + Quote(word) +
                                " (expected title, tempo, meter, tail, channel, pattern, section or song)"};
    }
  }

  static void Expect(const std::vector<std::string>& words, std::size_t count, std::string_view form, int line) {
    if (words.size() != count) throw Failure{line, "expected '" + std::string(form) + "'"};
  }

  void ChannelLine(const std::vector<std::string>& words, int line) {
    if (words.size() < 3) throw Failure{line, "expected 'channel N program P' or 'channel N drums'"};
    ChannelSetup setup;
    // Scores number channels 1 to 16; from here on they are 0 to 15.
    setup.channel = IntIn(words[1], 1, 16, "channel", line) - 1;
    for (const auto& c : score_.channels) {
      if (c.channel == setup.channel) throw Failure{line, "channel " + words[1] + " is set up twice"};
    }
    bool hasSound = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
      const std::string& key = words[i];
      if (key == "drums") {
        setup.drums = true;
        hasSound = true;
        continue;
      }
      if (i + 1 >= words.size()) throw Failure{line, "channel option " + Quote(key) + " needs a value"};
      // Steps over the value as well, so the next turn of the loop starts at an option name.
      const std::string& value = words[++i];
      if (key == "program") {
        setup.program = IntIn(value, 0, 127, "program", line);
        hasSound = true;
      } else if (key == "volume") {
        setup.volume = IntIn(value, 0, 127, "volume", line);
      } else if (key == "pan") {
        setup.pan = IntIn(value, 0, 127, "pan", line);
      } else if (key == "reverb") {
        setup.reverb = IntIn(value, 0, 127, "reverb", line);
      } else if (key == "chorus") {
        setup.chorus = IntIn(value, 0, 127, "chorus", line);
      } else {
        throw Failure{
            line, "unknown channel option " + Quote(key) + " (expected program, drums, volume, pan, reverb or chorus)"};
      }
    }
    if (!hasSound) throw Failure{line, "channel " + words[1] + " needs a 'program P' or 'drums'"};
    score_.channels.push_back(setup);
  }

  void PatternLine(const std::vector<std::string>& words, int line) {
    if (words.size() < 4 || words[2] != "channel") throw Failure{line, "expected 'pattern NAME channel N ...'"};
    if (FindPattern(words[1])) throw Failure{line, "pattern " + Quote(words[1]) + " is defined twice"};
    Pattern p;
    p.name = words[1];
    p.line = line;
    p.channel = IntIn(words[3], 1, 16, "channel", line) - 1;
    // The setup must already be there, because its drum flag decides how the pitches on the
    // following lines are read.
    const ChannelSetup* setup = FindChannel(p.channel);
    if (!setup) {
      throw Failure{line, "pattern " + Quote(p.name) + " uses channel " + words[3] + ", which no 'channel " + words[3] +
                              "' line above sets up"};
    }
    p.drums = setup->drums;
    // Options last for one pattern, so each starts again from these defaults. A grid_ of 0 means
    // the pattern is written in note lines; the lower limit of 1/64 keeps a given grid from being
    // taken for that.
    velocity_ = 90;
    gate_ = 0.9;
    grid_ = 0.0;
    for (std::size_t i = 4; i < words.size(); i += 2) {
      if (i + 1 >= words.size()) throw Failure{line, "pattern option " + Quote(words[i]) + " needs a value"};
      const std::string& key = words[i];
      const std::string& value = words[i + 1];
      if (key == "vel") {
        velocity_ = IntIn(value, 1, 127, "vel", line);
      } else if (key == "gate") {
        gate_ = NumberIn(value, 0.05, 1.0, "gate", line);
      } else if (key == "grid") {
        grid_ = NumberIn(value, 1.0 / 64.0, 16.0, "grid", line);
      } else {
        throw Failure{line, "unknown pattern option " + Quote(key) + " (expected vel, gate or grid)"};
      }
    }
    pattern_ = std::move(p);
    // The last note length must not carry over from the pattern before, and a gridSteps_ of -1
    // means no grid line has set the step count yet.
    cursor_ = 0.0;
    length_ = 1.0;
    groups_.clear();
    gridSteps_ = -1;
  }

  void CheckBar(double at, int line) const {
    const double bar = score_.beatsPerBar;
    // Adding the slack before fmod lets a position just below a bar line count as on it, where
    // fmod would otherwise give nearly a whole bar. With 4 beats a bar, a '|' at beat 7.5 gives
    // 3.5 and is reported as bar 2 ending after 3.5 beats.
    const double into = std::fmod(at + kEpsilon, bar) - kEpsilon;
    if (std::abs(into) > kEpsilon) {
      const int barNo = static_cast<int>(std::floor((at + kEpsilon) / bar)) + 1;
      throw Failure{line, "bar " + std::to_string(barNo) + " of pattern " + Quote(pattern_->name) + " ends after " +
                              Beats(into) + " beats instead of " + std::to_string(score_.beatsPerBar)};
    }
  }

  // Splits "(C4" and "G4)*2" so brackets may touch the notes.
  static std::vector<std::string> NoteTokens(const std::vector<std::string>& words) {
    std::vector<std::string> tokens;
    for (std::string w : words) {
      while (w.size() > 1 && w.front() == '(') {
        tokens.emplace_back("(");
        w.erase(0, 1);
      }
      // A word that starts with ")*" is already a token of its own, hence the test for a position
      // above 0.
      const auto close = w.find(")*");
      if (close != std::string::npos && close > 0) {
        tokens.push_back(w.substr(0, close));
        w.erase(0, close);
      }
      tokens.push_back(w);
    }
    return tokens;
  }

  void NoteLine(const std::vector<std::string>& words, int line) {
    for (const std::string& token : NoteTokens(words)) {
      if (token == "|") {
        CheckBar(cursor_, line);
      } else if (token == "(") {
        // Remembers where the repeat begins, both in the note list and in time. The stack outlives
        // the line, so a repeat may be closed on a later line, and repeats may be nested.
        groups_.push_back({pattern_->notes.size(), cursor_});
      } else if (token.starts_with(")")) {
        if (groups_.empty()) throw Failure{line, Quote(token) + " closes a repeat that was never opened"};
        if (!token.starts_with(")*")) throw Failure{line, "a repeat ends with ')*N', not " + Quote(token)};
        const int times = IntIn(std::string_view(token).substr(2), 1, 256, "repeat count", line);
        const auto [first, from] = groups_.back();
        groups_.pop_back();
        const double span = cursor_ - from;
        const std::size_t end = pattern_->notes.size();
        // Counted before anything is copied. With 10 notes before the repeat, 4 inside it and a
        // count of 3, the pattern would hold 10 + 4 * 3 = 22.
        if (first + (end - first) * static_cast<std::size_t>(times) > kMaxNotes) {
          throw Failure{line, "the repeats of pattern " + Quote(pattern_->name) + " make too many notes"};
        }
        // The notes are there once already, so times - 1 copies are added. For "(C4:1 D4)*3" at
        // beat 0 the span is 2: copies go to beats 2 and 4, and the cursor ends at 6. An inner
        // repeat is written out before the outer one closes, so the outer copies include it.
        for (int k = 1; k < times; ++k) {
          for (std::size_t i = first; i < end; ++i) {
            // Has to be a copy, not a reference: push_back may move the vector's storage.
            PatternNote n = pattern_->notes[i];
            n.start += span * k;
            pattern_->notes.push_back(n);
          }
        }
        cursor_ = from + span * times;
      } else {
        NoteToken(token, line);
      }
    }
  }

  // Reads "PITCH+PITCH:LENGTH@VELOCITY", with the suffixes optional and in either order. The
  // pitches joined by '+' form a chord, and "r" is a rest, which adds no note but still takes up
  // its time.
  void NoteToken(const std::string& token, int line) {
    const std::size_t cut = token.find_first_of(":@");
    const std::string head = token.substr(0, cut);
    int velocity = velocity_;
    std::size_t i = cut;
    while (i != std::string::npos && i < token.size()) {
      const std::size_t next = token.find_first_of(":@", i + 1);
      const std::string value = token.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
      if (token[i] == ':') {
        auto len = ParseNumber(value);
        if (!len || *len <= 0.0 || *len > 64.0) {
          throw Failure{line, "length in " + Quote(token) + " must be a number of beats above 0 (1, 1/2, 0.75)"};
        }
        // Stays in force for the notes after this one, until another ':' or the end of the
        // pattern. A velocity given with '@' holds for this token alone.
        length_ = *len;
      } else {
        auto vel = ParseInt(value);
        if (!vel || *vel < 1 || *vel > 127) throw Failure{line, "velocity in " + Quote(token) + " must be 1..127"};
        velocity = *vel;
      }
      i = next;
    }
    if (head.empty()) throw Failure{line, "note " + Quote(token) + " has no pitch"};
    if (head != "r") {
      std::size_t from = 0;
      // The <= gives a trailing plus, as in "C4+", one more turn with an empty name, which is then
      // reported as an unknown pitch.
      while (from <= head.size()) {
        const std::size_t plus = head.find('+', from);
        const std::string name = head.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        auto key = ParsePitch(name, pattern_->drums);
        if (!key) {
          throw Failure{line, "unknown pitch " + Quote(name) + " in " + Quote(token) +
                                  (pattern_->drums ? " (a note like C4, F#5, Bb3, or a drum name like kick)"
                                                   : " (a note like C4, F#5, Bb3; C4 is middle C)")};
        }
        // With the default gate, "C4+E4:1/2" adds two notes at the same beat, each sounding 0.5 *
        // 0.9 = 0.45 beats.
        pattern_->notes.push_back({cursor_, length_ * gate_, *key, velocity});
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
    }
    // Moves on by the written length, not the gated one, so the gate leaves a gap between notes
    // without shifting them.
    cursor_ += length_;
  }

  // One row of a step grid: a pitch or drum, then one character a step. Every row starts again at
  // beat 0, so the rows of a pattern sound together rather than one after another. Blanks between
  // steps are free, and a '|' checks the bar without taking a step.
  void GridLine(const std::vector<std::string>& words, int line) {
    auto key = ParsePitch(words[0], pattern_->drums);
    if (!key) throw Failure{line, "unknown pitch or drum " + Quote(words[0]) + " at the start of a grid line"};
    if (words.size() < 2) throw Failure{line, "grid line " + Quote(words[0]) + " has no steps"};
    int step = 0;
    for (std::size_t w = 1; w < words.size(); ++w) {
      for (char c : words[w]) {
        // Multiplied out from the step number instead of summed, so rounding does not build up
        // along the row.
        const double at = step * grid_;
        if (c == '|') {
          CheckBar(at, line);
          continue;
        }
        int velocity = 0;
        if (c == 'x') {
          velocity = velocity_;
        } else if (c == 'X') {
          velocity = std::min(127, velocity_ + 30);
        } else if (c == 'o') {
          // The default velocity of 90 gives 90 * 11 / 20 = 49. The lower limit of 1 matters
          // because 0 stands for no hit below.
          velocity = std::max(1, velocity_ * 11 / 20);
        } else if (c != '.' && c != '-') {
          throw Failure{line, "unknown grid step " + Quote(std::string(1, c)) + " (x hit, X accent, o soft, . none)"};
        }
        if (velocity > 0) pattern_->notes.push_back({at, grid_ * gate_, *key, velocity});
        ++step;
      }
    }
    // The first row sets the count, and the others must match it, since the pattern's length is
    // taken from its rows.
    if (gridSteps_ >= 0 && step != gridSteps_) {
      throw Failure{line, "grid line " + Quote(words[0]) + " has " + std::to_string(step) + " steps, the first had " +
                              std::to_string(gridSteps_)};
    }
    gridSteps_ = step;
    // Set, not added to, because the rows overlap in time: 16 steps of 1/4 beat make 4 beats
    // however many rows there are.
    cursor_ = step * grid_;
  }

  void EndPattern(int line) {
    if (!groups_.empty()) throw Failure{line, "pattern " + Quote(pattern_->name) + " has a '(' repeat never closed"};
    // A pattern of length zero must not get through: Assemble steps forward by this length and
    // would never reach the end of the section.
    if (cursor_ <= kEpsilon) throw Failure{line, "pattern " + Quote(pattern_->name) + " is empty"};
    const double bars = cursor_ / score_.beatsPerBar;
    // With 4 beats a bar, a pattern of 6 beats is 1.5 bars and is refused; whole bars keep
    // repeated patterns in line with the bar.
    if (std::abs(bars - std::round(bars)) > kEpsilon) {
      throw Failure{line, "pattern " + Quote(pattern_->name) + " lasts " + Beats(cursor_) +
                              " beats, not a whole number of " + std::to_string(score_.beatsPerBar) + "-beat bars"};
    }
    pattern_->length = cursor_;
    patterns_.push_back(std::move(*pattern_));
    pattern_.reset();
  }

  void SectionStart(const std::vector<std::string>& words, int line) {
    if (words.size() != 2 && !(words.size() == 4 && words[2] == "bars")) {
      throw Failure{line, "expected 'section NAME' or 'section NAME bars N'"};
    }
    for (const auto& s : sections_) {
      if (s.name == words[1]) throw Failure{line, "section " + Quote(words[1]) + " is defined twice"};
    }
    Section s;
    s.name = words[1];
    s.line = line;
    if (words.size() == 4) s.bars = IntIn(words[3], 1, 1000, "bars", line);
    section_ = std::move(s);
  }

  void SectionLine(const std::vector<std::string>& words, int line) {
    if (words.size() > 2) throw Failure{line, "expected one pattern a line: 'NAME' or 'NAME +N'"};
    SectionEntry e{words[0], 0, line};
    if (words.size() == 2) {
      if (words[1].empty() || (words[1][0] != '+' && words[1][0] != '-')) {
        throw Failure{line, "transposition must be '+N' or '-N' semitones, not " + Quote(words[1])};
      }
      // The sign was required above, so a bare number is reported as a missing sign rather than
      // taken as a shift upwards.
      e.transpose = IntIn(words[1], -48, 48, "transposition", line);
    }
    section_->entries.push_back(e);
  }

  // Adds to what earlier song lines gave, so a long song can be spread over several lines.
  // "verse*2" is stored as one entry played twice.
  void SongLine(const std::vector<std::string>& words, int line) {
    if (words.size() < 2) throw Failure{line, "expected 'song SECTION SECTION*2 ...'"};
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& w = words[i];
      const auto star = w.find('*');
      SongEntry e{w.substr(0, star), 1, line};
      if (star != std::string::npos)
        e.times = IntIn(std::string_view(w).substr(star + 1), 1, 100, "repeat count", line);
      song_.push_back(e);
    }
  }

  // This and the two lookups below return a pointer into a vector, valid until the next element is
  // added to it.
  const ChannelSetup* FindChannel(int channel) const {
    for (const auto& c : score_.channels) {
      if (c.channel == channel) return &c;
    }
    return nullptr;
  }
  const Pattern* FindPattern(const std::string& name) const {
    for (const auto& p : patterns_) {
      if (p.name == name) return &p;
    }
    return nullptr;
  }
  const Section* FindSection(const std::string& name) const {
    for (const auto& s : sections_) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }

  // Resolves the names and lays the sections end to end. The first loop proves that each pattern
  // named in a section exists and that its transposed keys stay in range, which is why the second
  // loop uses FindPattern's result and the keys unchecked.
  Score Assemble(int lastLine) {
    if (song_.empty()) throw Failure{lastLine, "no 'song' line: nothing to play"};
    // Check every section once, whether or not the song uses it.
    for (const Section& s : sections_) {
      for (const SectionEntry& e : s.entries) {
        const Pattern* p = FindPattern(e.pattern);
        if (!p)
          throw Failure{e.line,
                        "section " + Quote(s.name) + " names pattern " + Quote(e.pattern) + ", which is not defined"};
        // On a drum channel the key picks the instrument, so shifting it would change the drum
        // rather than the pitch.
        if (e.transpose != 0 && p->drums) {
          throw Failure{e.line, "pattern " + Quote(p->name) + " is on a drum channel and cannot be transposed"};
        }
        for (const PatternNote& n : p->notes) {
          if (n.key + e.transpose < 0 || n.key + e.transpose > 127) {
            throw Failure{e.line, "transposing " + Quote(p->name) + " by " + std::to_string(e.transpose) +
                                      " leaves the MIDI range 0..127"};
          }
        }
      }
    }
    double cursor = 0.0;
    for (const SongEntry& entry : song_) {
      const Section* s = FindSection(entry.section);
      if (!s) throw Failure{entry.line, "song names section " + Quote(entry.section) + ", which is not defined"};
      // Without 'bars' this is 0, and the longest pattern in the section sets the length instead.
      double length = s->bars * score_.beatsPerBar;
      if (length <= 0.0) {
        for (const SectionEntry& e : s->entries) length = std::max(length, FindPattern(e.pattern)->length);
      }
      for (int k = 0; k < entry.times; ++k) {
        for (const SectionEntry& e : s->entries) {
          const Pattern& p = *FindPattern(e.pattern);
          // A shorter pattern starts over until the section is full: in an 8-beat section, one of
          // 4 beats is laid at beats 0 and 4. The slack prevents an extra round when the sum of
          // lengths falls just short of the end.
          for (double from = 0.0; from < length - kEpsilon; from += p.length) {
            for (const PatternNote& n : p.notes) {
              const double at = from + n.start;
              if (at >= length - kEpsilon) continue;  // the section cuts a longer pattern short
              if (score_.notes.size() >= kMaxNotes) throw Failure{entry.line, "the song makes too many notes"};
              score_.notes.push_back(
                  {cursor + at, std::min(n.length, length - at), p.channel, n.key + e.transpose, n.velocity});
            }
          }
        }
        // Moves on by the full section even if it added no notes, so a silent section takes up its
        // bars.
        cursor += length;
      }
    }
    score_.lengthBeats = cursor;
    // The notes were added pattern by pattern and so are out of time order. The stable sort keeps
    // notes with the same start in the order the section lists its patterns.
    std::stable_sort(score_.notes.begin(), score_.notes.end(),
                     [](const Note& a, const Note& b) { return a.start < b.start; });
    // A member is not moved out by a plain return, so without std::move the whole note list would
    // be copied.
    return std::move(score_);
  }

  Score score_;
  std::vector<Pattern> patterns_;
  std::vector<Section> sections_;
  std::vector<SongEntry> song_;
  // The pattern or section being read.
  std::optional<Pattern> pattern_;
  std::optional<Section> section_;
  double cursor_ = 0.0;
  double length_ = 1.0;
  double gate_ = 0.9;
  double grid_ = 0.0;
  int velocity_ = 90;
  int gridSteps_ = -1;
  std::vector<std::pair<std::size_t, double>> groups_;  // open repeats: first note, start beat
};

}  // namespace

// The score is assigned after Run has succeeded, so on a Failure it keeps its default value and
// just the error is set, as "source:line: message". Exceptions of other types pass through to the
// caller.
ParseResult ParseScore(std::string_view text, std::string_view sourceName) {
  ParseResult result;
  try {
    Parser parser;
    result.score = parser.Run(text);
  } catch (const Failure& f) {
    result.error = std::string(sourceName) + ":" + std::to_string(f.line) + ": " + f.message;
  }
  return result;
}

ParseResult LoadScore(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ParseResult result;
    result.error = file.string() + ": cannot read the music file";
    return result;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScore(text.str(), file.string());
}

}  // namespace engine::music
