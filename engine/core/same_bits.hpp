#pragma once
#include <cstring>

namespace engine {

// Whether two values are the same bits: the same bits make the same value, and a NaN that
// stays as it is counts as unchanged.
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace engine
