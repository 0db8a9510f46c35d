// Finding out which GL driver SDL opens, in a child process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace engine::backend {

/// Asks a child process for the GL_RENDERER string of the driver SDL opens on this display.
/// Starting a GL driver can take half a second, and a software one leaves its threads and
/// libraries behind; in a child none of that reaches the game, and the window draws
/// meanwhile.
class GlProbe {
 public:
  GlProbe() = default;
  /// Stops a probe still running.
  ~GlProbe();
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;

  /// Starts the child; call before this process opens the display. False when it cannot.
  bool Start();
  /// True once the answer is in: `glRenderer` is then the driver's name, empty when none
  /// opened (or the probe failed or took too long).
  bool Poll(std::string& glRenderer);
  /// True between Start and the answer.
  bool Running() const { return pid_ > 0; }

 private:
  void Stop();
  pid_t pid_ = -1;
  int fd_ = -1;
  std::uint64_t started_ = 0;
  std::string read_;
};

}  // namespace engine::backend
