#pragma once
#include <string>
#include <string_view>

namespace game {

// The manual page dodgeroom(6) in troff: its options come from the same table as --help,
// so the two never drift apart.
std::string manual_page(std::string_view version, std::string_view date);

}  // namespace game
