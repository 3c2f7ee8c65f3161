/*
 * Decodes UTF-8 text one code point per call; the caller must keep the index below the size.
 */
#include "engine/ui/utf8.hpp"

namespace engine {

char32_t utf8_next(std::string_view s, size_t& i) {
  constexpr char32_t BAD = 0xFFFD;
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return BAD;
  }
  for (int k = 0; k < extra; ++k) {
    // The offending byte stays unread, so the next call starts on it: C3 41 gives U+FFFD, then A.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return BAD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace engine
