#pragma once
#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "game/arena/room_preset.hpp"

namespace game {

// The room shapes and sizes. Names are matched exactly; unknown ones fall back to the
// Classic shape and to scale 1.0.
class RoomPresets {
 public:
  static inline const RoomPreset CLASSIC{
      {{-10.0f, -10.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}, {-10.0f, 10.0f}}, 5.0, 0.9, 9.0, 1.0};
  static inline const RoomPreset CORRIDOR{
      {{-6.0f, -15.0f}, {6.0f, -15.0f}, {6.0f, 15.0f}, {-6.0f, 15.0f}}, 5.0, 0.85, 9.0, 0.7};
  // Circumradius 11 m, flat sides facing the axes; the coordinates are the table's own.
  static inline const RoomPreset OCTAGON{{{10.163f, 4.21f},
                                          {4.21f, 10.163f},
                                          {-4.21f, 10.163f},
                                          {-10.163f, 4.21f},
                                          {-10.163f, -4.21f},
                                          {-4.21f, -10.163f},
                                          {4.21f, -10.163f},
                                          {10.163f, -4.21f}},
                                         5.0,
                                         0.85,
                                         9.5,
                                         1.0};

  static constexpr std::array<std::pair<std::string_view, double>, 4> SIZE_SCALES{{
      {"Small", 0.7},
      {"Medium", 1.0},
      {"Large", 1.3},
      {"Huge", 1.6},
  }};

  // The unscaled shape: "Corridor", "Octagon", else Classic.
  static const RoomPreset& get_shape(std::string_view shape_name);
  // The shape scaled by the size's entry in SIZE_SCALES, or by 1.0 for an unknown size.
  static RoomPreset get_preset(std::string_view shape_name, std::string_view size_name = "Medium");
  // Lengths scaled; spawn_scale and camera_far_multiplier kept.
  static RoomPreset scaled(const RoomPreset& base, double scale);
  // The bounding box of the scaled footprint; an empty footprint gives an inverted one
  // (minimum +infinity, size -infinity).
  static FootprintRect footprint_bounds(std::span<const glm::vec2> footprint, double scale);
  // Whether the point lies inside a convex counter-clockwise footprint, at least margin
  // from each of its edges. Degenerate edges are skipped; fewer than three points hold none.
  static bool contains(glm::vec2 point, std::span<const glm::vec2> footprint, float margin);
};

}  // namespace game
