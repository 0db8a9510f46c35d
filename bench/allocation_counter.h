// Counts every heap allocation of the benchmark's process, to show what an operation costs
// the heap. Include it in exactly one file of a benchmark program: it replaces the global
// operators new and delete.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
/// Heap allocations made by the process so far.
inline std::size_t g_allocations = 0;
}  // namespace bench

// GCC matches the replaced operators against malloc and free by itself and warns wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++bench::g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
