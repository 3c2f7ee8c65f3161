#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/resources/config_file.hpp"

// A fuzz target runs one input through a file reader and aborts when a rule of the reader
// breaks. Built for libFuzzer (DODGEROOM_LIBFUZZER, see scripts/fuzz.sh) it is the fuzzer's
// entry point; otherwise it is a plain function that the corpus replay test calls.
#ifdef DODGEROOM_LIBFUZZER
#define FUZZ_TARGET(name)                                                        \
  void fuzz_##name(const uint8_t* data, size_t size);                            \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {      \
    fuzz_##name(data, size);                                                     \
    return 0;                                                                    \
  }                                                                              \
  void fuzz_##name(const uint8_t* data, size_t size)
#else
#define FUZZ_TARGET(name) void fuzz_##name(const uint8_t* data, size_t size)
#endif

#define FUZZ_CHECK(condition)                                                        \
  do {                                                                               \
    if (!(condition)) {                                                              \
      std::fprintf(stderr, "%s:%d: broken: %s (input %s)\n", __FILE__, __LINE__,     \
                   #condition, fuzz::current_input);                                 \
      std::abort();                                                                  \
    }                                                                                \
  } while (false)

namespace fuzz {

// The corpus file being replayed, for the message of a broken check.
inline const char* current_input = "from libFuzzer";

// Reads the input as a settings file; one that reads must write back a text that reads
// again to the same content. False (with nothing read) for input that does not read.
inline bool read_config(const uint8_t* data, size_t size, engine::ConfigFile& out) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!out.parse(text)) {
    FUZZ_CHECK(out.sections().empty());
    return false;
  }
  const std::string written = out.to_text();
  engine::ConfigFile again;
  FUZZ_CHECK(again.parse(written));
  FUZZ_CHECK(again.to_text() == written);
  return true;
}

}  // namespace fuzz
