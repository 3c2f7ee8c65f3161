#include "game/skins/colour_palette.hpp"

#include <algorithm>

namespace game {
namespace {

constexpr engine::Color rgb(int hex) {
  return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, 1.0f};
}

constexpr engine::Color DORMANT{0.3f, 0.3f, 0.32f, 1.0f};

// The tints were searched for the widest smallest gap (CIELAB) between any two of them, in
// the simulated view of that deficiency and in full colour vision, among saturated colours
// bright enough to read in the room's light. The warnings move off the confused axis: for
// red-green deficiencies the warning is orange and the fire blue, for blue-yellow the
// warning is red and the fire teal.
const ColourPalette PALETTES[] = {
    {{},
     DORMANT,
     {1.0f, 0.15f, 0.1f, 1.0f},
     {0.2f, 1.0f, 0.3f, 1.0f},
     {1.0f, 0.82f, 0.35f, 1.0f},
     {0.95f, 0.08f, 0.05f, 1.0f}},
    {{rgb(0x666600), rgb(0x99FF99), rgb(0x006699), rgb(0x00FFFF), rgb(0xFFFF00), rgb(0x0066FF)},
     DORMANT,
     {1.0f, 0.5f, 0.0f, 1.0f},
     {0.2f, 0.55f, 1.0f, 1.0f},
     {1.0f, 0.85f, 0.2f, 1.0f},
     {1.0f, 0.55f, 0.0f, 1.0f}},
    {{rgb(0x00FFCC), rgb(0x996600), rgb(0xFF0066), rgb(0x00FF00), rgb(0xCC99FF), rgb(0x9900FF)},
     DORMANT,
     {1.0f, 0.6f, 0.0f, 1.0f},
     {0.2f, 0.55f, 1.0f, 1.0f},
     {1.0f, 0.85f, 0.2f, 1.0f},
     {1.0f, 0.6f, 0.0f, 1.0f}},
    {{rgb(0x996633), rgb(0xFFFF00), rgb(0x00CC00), rgb(0xFF0000), rgb(0xFF00CC), rgb(0x6633FF)},
     DORMANT,
     {1.0f, 0.1f, 0.25f, 1.0f},
     {0.0f, 0.85f, 0.8f, 1.0f},
     {1.0f, 0.55f, 0.65f, 1.0f},
     {1.0f, 0.1f, 0.3f, 1.0f}},
};

}  // namespace

const ColourPalette& ColourPalette::of(ColourVision vision) {
  return PALETTES[static_cast<size_t>(vision)];
}

const std::vector<const char*>& ColourPalette::names() {
  static const std::vector<const char*> NAMES{"Default", "Deuteranopia", "Protanopia",
                                              "Tritanopia"};
  return NAMES;
}

const char* ColourPalette::name(ColourVision vision) {
  return names()[static_cast<size_t>(vision)];
}

ColourVision ColourPalette::next(ColourVision vision) {
  return static_cast<ColourVision>((static_cast<size_t>(vision) + 1) % names().size());
}

std::optional<ColourVision> ColourPalette::named(const std::string& name) {
  const auto& all = names();
  const auto it = std::find(all.begin(), all.end(), name);
  if (it == all.end()) return std::nullopt;
  return static_cast<ColourVision>(it - all.begin());
}

}  // namespace game
