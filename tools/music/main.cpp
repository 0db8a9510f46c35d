// hexpop-music: renders a note file to raw PCM for the build's Ogg Vorbis encoder.
//
//   hexpop-music SCORE.notes OUT.pcm [--sound-font FILE.sf2]
#include <cstdio>
#include <string>

#include "score_render.h"

int main(int argc, char** argv) {
  std::string score;
  std::string out;
  std::string soundFont = engine::music::DefaultSoundFont().string();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // As the last word, with no file after it, the option fails this test and ends in the error
    // branch below.
    if (arg == "--sound-font" && i + 1 < argc) {
      soundFont = argv[++i];
    } else if (!arg.starts_with("-") && score.empty()) {
      // Plain words fill the score first and the output second; a third one is refused like an
      // unknown option.
      score = arg;
    } else if (!arg.starts_with("-") && out.empty()) {
      out = arg;
    } else {
      std::fprintf(stderr, "hexpop-music: unknown option '%s'\n", arg.c_str());
      return 2;
    }
  }
  if (score.empty() || out.empty()) {
    std::fputs("usage: hexpop-music SCORE.notes OUT.pcm [--sound-font FILE.sf2]\n", stderr);
    return 2;
  }
  // From here on a failure returns 1, for a score that cannot be loaded or rendered; 2 is kept for
  // a wrong command line.
  const engine::music::ParseResult parsed = engine::music::LoadScore(score);
  if (!parsed) {
    std::fprintf(stderr, "hexpop-music: %s\n", parsed.error.c_str());
    return 1;
  }
  std::string error;
  if (!engine::music::RenderScore(*parsed.score, soundFont, out, error)) {
    std::fprintf(stderr, "hexpop-music: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
