/*
 * Forks a child that opens a hidden GL window and writes the driver's name into a pipe, while the
 * parent reads the other end without blocking. Start makes the pipe and the process, Poll gathers
 * bytes until the pipe closes or time runs out, and Stop reaps the child and resets the handles.
 * One probe thus lasts from Start to the Poll that returns true, or to destruction.
 */
#include "engine/backend/sdl/internal/gl_probe.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::backend {
namespace {

constexpr double kTimeoutSeconds = 10.0;

// In the child: open a hidden GL window, write the driver's name, and leave at once
// (no exit handlers: they belong to the parent).
[[noreturn]] void Child(int fd) {
  std::string name;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = context ? reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    const GLubyte* text = getString ? getString(GL_RENDERER) : nullptr;
    if (text) name = reinterpret_cast<const char*>(text);
  }
  // A write may take only part of the bytes, so the loop advances by what went through; an empty
  // name writes nothing and the parent just sees the pipe close.
  const char* p = name.data();
  std::size_t left = name.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  _exit(0);
}

}  // namespace

GlProbe::~GlProbe() { Stop(); }

bool GlProbe::Start() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    Child(fds[1]);
  }
  // The parent must drop its own write end, because read reports end of file only once no process
  // holds one.
  close(fds[1]);
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_ = pid;
  fd_ = fds[0];
  started_ = SDL_GetPerformanceCounter();
  return true;
}

bool GlProbe::Poll(std::string& glRenderer) {
  if (pid_ <= 0) return false;
  char buffer[256];
  while (true) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      read_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) break;  // the child is done
    if (errno == EINTR) continue;
    // An empty pipe (EAGAIN) lands here, as does any other read error, and both are retried on
    // later calls until the timeout.
    const double waited = static_cast<double>(SDL_GetPerformanceCounter() - started_) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
    if (waited < kTimeoutSeconds) return false;
    read_.clear();  // hung: no answer
    break;
  }
  glRenderer = read_;
  Stop();
  return true;
}

void GlProbe::Stop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (pid_ > 0) {
    int status = 0;
    // Zero means the child has not exited yet, so it is killed first and the blocking wait that
    // follows is short; either way no zombie stays behind.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  pid_ = -1;
}

}  // namespace engine::backend
