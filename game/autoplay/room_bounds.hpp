#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace game {

// The inside of a room as the autoplayer sees it: one plane per wall at the wall's inner
// face, the floor's top and the ceiling's underside. A wall may stand open (the shattered
// escape door), and then nothing stops anything there.
class RoomBounds {
 public:
  struct Wall {
    glm::vec2 normal{0.0f};  // inward, unit, in the (x, z) plane
    float face = 0.0f;       // dot(normal, p) of a point on the inner face
    bool open = false;
  };

  RoomBounds() = default;
  // Walls of `thickness` standing on the footprint's edges (either winding); `open_edge`
  // is the index of an edge without its wall, or -1.
  RoomBounds(const std::vector<glm::vec2>& footprint, float height, float thickness,
             int open_edge = -1);

  const std::vector<Wall>& walls() const { return _walls; }
  float height() const { return _height; }

  // How far inside the nearest standing wall's face p lies (negative outside it).
  float wall_distance(glm::vec2 p) const;
  // p moved inside every standing wall by at least `margin`, as a body sliding along the
  // walls would end.
  glm::vec2 clamp_inside(glm::vec2 p, float margin) const;

 private:
  std::vector<Wall> _walls;
  float _height = 0.0f;
};

}  // namespace game
