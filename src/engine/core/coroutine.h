// C++20 coroutines from whichever header the standard library has: <coroutine>, or only
// <experimental/coroutine> in older libc++ (clang 14, as Emscripten 3.1 ships it). The
// engine names them through engine::coro.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine {
namespace coro = std;
}  // namespace engine
#else
#include <experimental/coroutine>
namespace engine {
namespace coro = std::experimental;
}  // namespace engine
#endif
