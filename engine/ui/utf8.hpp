#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// Reads the code point at `i` and moves `i` past it; malformed bytes read as U+FFFD.
char32_t utf8_next(std::string_view s, size_t& i);

}  // namespace engine
