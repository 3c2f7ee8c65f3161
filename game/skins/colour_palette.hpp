#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.hpp"

namespace game {

// The kinds of colour vision the game has a palette for, in the Options screen's order.
enum class ColourVision { DEFAULT, DEUTERANOPIA, PROTANOPIA, TRITANOPIA };

// The colours that carry meaning in play: the waves' tints, the ring's three looks and the
// HUD's warnings. The palettes for a colour vision deficiency keep every two tints apart
// as that eye sees them, and make each warning brighter than what it warns against.
struct ColourPalette {
  // One per wave in turn; empty: the golden-ratio hues of the default look.
  std::vector<engine::Color> generation_tints;
  engine::Color ring_dormant;
  engine::Color ring_warning;
  engine::Color ring_fire;
  engine::Color countdown;
  engine::Color hit_flash;

  static const ColourPalette& of(ColourVision vision);
  // "Default", "Deuteranopia", ..., as on the screen and in the settings file.
  static const char* name(ColourVision vision);
  static const std::vector<const char*>& names();
  static ColourVision next(ColourVision vision);
  // The vision of that name; none for a name it does not know.
  static std::optional<ColourVision> named(const std::string& name);
};

}  // namespace game
