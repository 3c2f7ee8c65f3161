/*
 * Turns a shape name and a size name into a room's measurements, and answers two questions about a
 * footprint: what its bounding box is and whether a point lies inside. The base shapes are shared
 * constants, so scaling works on a copy. In the footprint's vectors y holds the world's z.
 */
#include "game/arena/room_presets.hpp"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

namespace game {

const RoomPreset& RoomPresets::get_shape(std::string_view shape_name) {
  if (shape_name == "Corridor") return CORRIDOR;
  if (shape_name == "Octagon") return OCTAGON;
  return CLASSIC;
}

RoomPreset RoomPresets::get_preset(std::string_view shape_name, std::string_view size_name) {
  double scale = 1.0;
  for (const auto& [name, s] : SIZE_SCALES)
    if (name == size_name) scale = s;
  return scaled(get_shape(shape_name), scale);
}

RoomPreset RoomPresets::scaled(const RoomPreset& base, double scale) {
  RoomPreset out = base;
  for (glm::vec2& v : out.footprint) v = glm::vec2(v.x * scale, v.y * scale);
  // Large turns Classic's height of 5.0 into 6.5 and its half extent of 9.0 into 11.7.
  out.height = base.height * scale;
  out.characteristic_half_extent = base.characteristic_half_extent * scale;
  return out;
}

FootprintRect RoomPresets::footprint_bounds(std::span<const glm::vec2> footprint, double scale) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  double min_x = INF, min_z = INF, max_x = -INF, max_z = -INF;
  for (const glm::vec2& v : footprint) {
    const double x = v.x * scale, z = v.y * scale;
    min_x = std::min(min_x, x);
    min_z = std::min(min_z, z);
    max_x = std::max(max_x, x);
    max_z = std::max(max_z, z);
  }
  return FootprintRect{glm::vec2(min_x, min_z), glm::vec2(max_x - min_x, max_z - min_z)};
}

bool RoomPresets::contains(glm::vec2 point, std::span<const glm::vec2> footprint, float margin) {
  if (footprint.size() < 3) return false;
  for (size_t i = 0; i < footprint.size(); ++i) {
    const glm::vec2 a = footprint[i];
    const glm::vec2 edge = footprint[(i + 1) % footprint.size()] - a;
    const float length = glm::length(edge);
    // A repeated point gives an edge without direction, and the division below would be 0 / 0.
    if (length <= 0.0f) continue;
    // Inside lies to the left of every edge, (x right, z up).
    const float left = (edge.x * (point.y - a.y) - edge.y * (point.x - a.x)) / length;
    // left is the distance from the edge's line: in Classic, (9.5, 0) is 0.5 from the edge at x =
    // 10, so margin 0.4 passes and 0.6 fails.
    if (left < margin) return false;
  }
  return true;
}

}  // namespace game
