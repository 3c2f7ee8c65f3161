#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace game {

// A room: its floor plan and scalars. Lengths in metres; footprint points are (x, z).
struct RoomPreset {
  // The closed polygon, counter-clockwise seen with x right and z up. The spawner stands
  // on edge 0, the escape door on edge n / 2.
  std::vector<glm::vec2> footprint;
  double height = 0.0;  // the ceiling's underside; the floor's top is at y = 0
  // Shrinks the footprint's bounding box to the bots' area.
  double spawn_scale = 1.0;
  // Over the Classic shape's 9.0, the third-person camera's scale.
  double characteristic_half_extent = 0.0;
  double camera_far_multiplier = 1.0;

  bool operator==(const RoomPreset&) const = default;
};

// An axis-aligned rectangle of the (x, z) plane.
struct FootprintRect {
  glm::vec2 position;  // the minimum corner
  glm::vec2 size;
  glm::vec2 end() const { return position + size; }
};

}  // namespace game
