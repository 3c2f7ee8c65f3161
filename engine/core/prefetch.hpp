#pragma once
// Asking the memory for lines of the cache ahead of their use: a hint, which changes nothing.
#include <cstddef>
#include <utility>

namespace engine {

constexpr size_t CACHE_LINE = 64;

// The line of at. The empty statement after the hint keeps a function that does nothing
// but prefetch from being taken for one without effect, whose calls may be left out.
inline void prefetch(const void* at) {
  __builtin_prefetch(at);
  asm volatile("" : : "r"(at));
}

// Every line that the bytes [from, from + BYTES) lie on, one hint each, without a loop
// (a loop that only prefetches may be left out in the same way).
template <size_t BYTES>
inline void prefetch_span(const void* from) {
  const char* at = static_cast<const char*>(from);
  [at]<size_t... line>(std::index_sequence<line...>) {
    (prefetch(at + line * CACHE_LINE), ...);
  }(std::make_index_sequence<(BYTES + CACHE_LINE - 1) / CACHE_LINE>());
  prefetch(at + BYTES - 1);
}

}  // namespace engine
