/*
 * Turns the footprint polygon into inward-facing planes in (x, z), which both queries then read as
 * signed distances, so they hold for convex footprints. Open walls stay in the list, keeping their
 * flag, and each query skips them.
 */
#include "game/autoplay/room_bounds.hpp"

#include <limits>

namespace game {

RoomBounds::RoomBounds(const std::vector<glm::vec2>& footprint, float height, float thickness,
                       int open_edge)
    : _height(height) {
  if (footprint.size() < 3) return;
  glm::vec2 centroid(0.0f);
  for (const glm::vec2& v : footprint) centroid += v;
  centroid /= static_cast<float>(footprint.size());
  for (size_t i = 0; i < footprint.size(); ++i) {
    const glm::vec2 a = footprint[i];
    const glm::vec2 edge = footprint[(i + 1) % footprint.size()] - a;
    // A repeated corner gives an edge of length zero, which has no direction to normalize.
    if (glm::length(edge) <= 0.0f) continue;
    glm::vec2 normal = glm::normalize(glm::vec2(-edge.y, edge.x));
    // The centroid lies inside, so flipping toward it makes either winding work.
    if (glm::dot(normal, centroid - a) < 0.0f) normal = -normal;
    // An edge at x = -5 with normal (1, 0) and thickness 0.2 gets its face at -4.9.
    _walls.push_back(
        {normal, glm::dot(normal, a) + thickness * 0.5f, static_cast<int>(i) == open_edge});
  }
}

float RoomBounds::wall_distance(glm::vec2 p) const {
  float nearest = std::numeric_limits<float>::max();
  for (const Wall& w : _walls)
    if (!w.open) nearest = std::min(nearest, glm::dot(w.normal, p) - w.face);
  // With no standing wall this is the largest float.
  return nearest;
}

glm::vec2 RoomBounds::clamp_inside(glm::vec2 p, float margin) const {
  // Twice round: a push out of one wall can put the point behind its neighbour in a corner.
  for (int pass = 0; pass < 2; ++pass)
    for (const Wall& w : _walls) {
      const float depth = glm::dot(w.normal, p) - w.face - margin;
      // Depth is negative here, so subtracting moves p inward: 0.6 short means 0.6 along the
      // normal.
      if (!w.open && depth < 0.0f) p -= w.normal * depth;
    }
  return p;
}

}  // namespace game
