#pragma once
// A closed room of static boxes for the ball tests and benchmarks: a floor and a ceiling
// over the footprint's bounding box and a 1 m thick wall centred on every edge, as the
// arena's room builder lays them out.
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/node3d.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/static_body_3d.hpp"

namespace testing_support {

struct WalledRoom {
  static constexpr float WALL_THICKNESS = 1.0f;
  std::vector<glm::vec2> footprint;  // (x, z), counter-clockwise
  float height = 5.0f;

  // Distance of p inside the walls' inner faces, the least over every edge, floor and ceiling.
  float clearance(const glm::vec3& p) const {
    float least = std::min(p.y, height - p.y);
    for (size_t i = 0; i < footprint.size(); ++i) {
      const glm::vec2 a = footprint[i], b = footprint[(i + 1) % footprint.size()];
      const glm::vec2 e = glm::normalize(b - a);
      const glm::vec2 inward(-e.y, e.x);
      least = std::min(least, glm::dot(glm::vec2(p.x, p.z) - a, inward) - WALL_THICKNESS / 2);
    }
    return least;
  }

  struct Box {
    glm::vec3 at, size;
    glm::quat rotation;
  };
  std::vector<Box> boxes() const {
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec2& v : footprint) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    const glm::vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    std::vector<Box> out{
        {{centre.x, -0.5f, centre.y}, {size.x, 1.0f, size.y}, glm::quat(1, 0, 0, 0)},
        {{centre.x, height + 0.5f, centre.y}, {size.x, 1.0f, size.y}, glm::quat(1, 0, 0, 0)}};
    for (size_t i = 0; i < footprint.size(); ++i) {
      const glm::vec2 a = footprint[i], b = footprint[(i + 1) % footprint.size()];
      const float length = glm::length(b - a);
      const glm::vec3 e(glm::normalize(glm::vec3(b.x - a.x, 0, b.y - a.y)));
      const glm::mat3 basis(e, glm::vec3(0, 1, 0), glm::vec3(-e.z, 0, e.x));
      const glm::vec2 m = (a + b) * 0.5f;
      out.push_back(
          {{m.x, height / 2, m.y}, {length, height, WALL_THICKNESS}, glm::quat_cast(basis)});
    }
    return out;
  }

  void build(engine::Node& parent) const {
    for (const Box& box : boxes()) add_box(parent, box.at, box.size, box.rotation);
  }

  static void add_box(engine::Node& parent, glm::vec3 at, glm::vec3 size, glm::quat rotation) {
    auto* body = parent.emplace_child<engine::StaticBody3D>();
    body->position = at;
    body->rotation = rotation;
    body->emplace_child<engine::CollisionShape3D>("Shape",
                                                  std::make_shared<engine::BoxShape3D>(size));
  }
};

}  // namespace testing_support
