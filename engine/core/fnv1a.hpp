#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

// The 64-bit FNV-1a hash, fed piece by piece: a checksum of a file's bytes, or a digest of
// the game's state that two runs compare.
class Fnv1a {
 public:
  void add_bytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      _hash ^= bytes[i];
      _hash *= PRIME;
    }
  }
  void add(std::string_view text) { add_bytes(text.data(), text.size()); }
  // A number by its bytes, so that two reals hash alike only when they are the same bits.
  template <class T>
  void add_value(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    add_bytes(bytes, sizeof(T));
  }
  uint64_t value() const { return _hash; }

 private:
  static constexpr uint64_t PRIME = 0x100000001b3ULL;
  uint64_t _hash = 0xcbf29ce484222325ULL;
};

}  // namespace engine
