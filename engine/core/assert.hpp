#pragma once
// ENGINE_ASSERT(condition, message): an invariant the engine relies on and that no valid use
// can break (a count that must not go below zero, an index in range, a node where the tree
// must hold it). Debug builds, and the sanitized test build, stop at once with the file, the
// line and the message; release builds compile the check away without evaluating it. What
// may truly be absent in valid use is not asserted: it keeps its quiet skip.
#ifdef NDEBUG
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define ENGINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::engine::assertion_failed(#condition, message, __FILE__, __LINE__))
#endif

namespace engine {

[[noreturn]] void assertion_failed(const char* condition, const char* message, const char* file,
                                   int line);

}  // namespace engine
