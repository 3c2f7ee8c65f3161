#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/physics/static_body_3d.hpp"
#include "engine/render/color.hpp"
#include "engine/render/material.hpp"
#include "game/actors/ball.hpp"

namespace engine {
class CollisionShape3D;
}  // namespace engine

namespace game {

// The glass door that stands in place of one wall in the door level. Every ball that hits
// it counts, cracks the glass and plays its own sound; once shattered it is gone: not
// drawn, not solid.
class EscapeDoor : public engine::StaticBody3D, public BallImpactReceiver {
 public:
  static constexpr const char* CRACK_TEXTURE = "assets/vfx/glass_crack.png";
  static constexpr float CRACK_EDGE_MARGIN = 0.15f;
  static constexpr float CRACK_MIN_SIZE = 1.4f;
  static constexpr float CRACK_MAX_SIZE = 2.2f;
  static constexpr engine::Color GLASS_COLOR{0.6f, 0.78f, 0.85f, 0.35f};

  explicit EscapeDoor(std::string name = "EscapeDoor");

  // Half the door's width and height in its local x and y; the builder sets it.
  glm::vec2 half_extents{1.0f, 1.0f};
  engine::CollisionShape3D* collision_shape = nullptr;

  bool on_ball_impact(Ball& ball, const engine::KinematicCollision3D& collision) override;
  // Opens the doorway. The door objective calls it once.
  void shatter();
  bool is_shattered() const { return _shattered; }

  // Where a crack's centre goes for a hit at a local point: on the mid-plane, kept inside
  // the door's outline less the margin.
  static glm::vec3 crack_center(glm::vec3 local_point, glm::vec2 half_extents);

 protected:
  void _enter_tree() override;

 private:
  void _add_crack(glm::vec3 local_point);

  bool _shattered = false;
  std::shared_ptr<engine::StandardMaterial> _crack_material;
};

}  // namespace game
