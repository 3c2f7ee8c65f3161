/*
 * Reports the broken invariant on stderr and aborts, so control never returns to the caller.
 */
#include "engine/core/assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {

void assertion_failed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "dodgeroom: %s:%d: %s (%s does not hold)\n", file, line, message, condition);
  std::abort();
}

}  // namespace engine
