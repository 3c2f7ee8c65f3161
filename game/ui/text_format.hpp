#pragma once
#include <cstdio>
#include <string>

namespace game {

// A text from a printf format ("%s", "%d", "%.1f", ...); strings go in as c_str().
template <class... A>
std::string format_text(const char* format, A... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  if (length <= 0) return {};
  std::string out(static_cast<size_t>(length), '\0');
  std::snprintf(out.data(), out.size() + 1, format, args...);
  return out;
}

}  // namespace game
