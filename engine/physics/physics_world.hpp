#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/physics/kinematic_collision_3d.hpp"

class btCollisionObject;

namespace engine {

class SceneTree;
class Shape3D;
class CollisionObject3D;
class CollisionShape3D;
class Node3D;
class PhysicsBody3D;
class Area3D;

// What a query looks at: bodies on the mask's layers, not the excluded ones.
struct QueryFilter {
  uint32_t mask = 0xFFFFFFFFu;
  std::vector<const CollisionObject3D*> exclude;
  bool collide_with_bodies = true;
  bool collide_with_areas = false;
};

struct RayHit {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  CollisionObject3D* collider = nullptr;
  float fraction = 1.0f;  // of the way from the start to the end
};

// The collision world of one scene tree (Bullet's collision world; nothing here is
// simulated). It provides itself on the tree, and at the start of every physics step it
// brings its objects up to date with their nodes and updates the areas' overlaps.
// It must not outlive the tree; objects that outlive it simply leave it.
class PhysicsWorld : public LifetimeOwner {
 public:
  explicit PhysicsWorld(SceneTree& tree);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Brings every object up to date with its node's global transform and shapes. Runs at
  // the start of every physics step; call it after moving things outside a step.
  void sync();
  // Recomputes every area's overlaps and reports the changes.
  void update_areas();

  std::optional<RayHit> intersect_ray(glm::vec3 from, glm::vec3 to, const QueryFilter& filter = {});
  // The objects that a shape placed at transform overlaps.
  std::vector<CollisionObject3D*> intersect_shape(const Shape3D& shape, const glm::mat4& transform,
                                                  const QueryFilter& filter = {});
  // The first contact of a convex shape swept from transform by motion.
  std::optional<RayHit> cast_shape(const Shape3D& shape, const glm::mat4& transform,
                                   glm::vec3 motion, const QueryFilter& filter = {});

  // The motion of a body (see PhysicsBody3D::move_and_collide), in two ways; the body is
  // not moved, but first brought up to date with its node (sync_object: its global
  // transform is asked for). The first way is for a body of one sphere that overlaps
  // nothing, the common case of a ball, which has nothing to report but the travel and the
  // collision: false, with nothing found, for any other body. The general way is for a body
  // that the first has refused, and does not bring it up to date again.
  bool test_free_motion(PhysicsBody3D& body, const glm::vec3& motion, glm::vec3& travel,
                        std::optional<KinematicCollision3D>& collision);
  struct MotionResult {
    glm::vec3 travel{0.0f};
    std::optional<KinematicCollision3D> collision;
    // What the body was pushed out of first, one record per object.
    std::vector<KinematicCollision3D> recovered;
  };
  MotionResult test_general_motion(PhysicsBody3D& body, const glm::vec3& motion,
                                   bool recovery_as_collision);

  // Used by collision objects.
  void add_object(CollisionObject3D* object);
  void remove_object(CollisionObject3D* object);
  void mark_dirty(CollisionObject3D* object);
  // Brings one object up to date now.
  void sync_object(CollisionObject3D& object);
  // Follows a move of the object's node by travel (world space) made by the physics itself,
  // which gave the node the global stamp stamp.
  void move_object(CollisionObject3D& object, const glm::vec3& travel, uint64_t stamp);
  size_t object_count() const { return _objects.size(); }

 private:
  struct Bullet;
  struct Penetration;
  using Candidates = std::vector<btCollisionObject*>;
  void flush_dirty();
  // sync_object for an object whose node has the global stamp stamp.
  void sync_object(CollisionObject3D& object, uint64_t stamp);
  void rebuild_shapes(CollisionObject3D& object);
  // Into the broad phase (the sphere grid for one sphere, else Bullet's) and out of it.
  void attach(CollisionObject3D& object);
  void detach(CollisionObject3D& object);
  // Follows the object's body transform.
  void place(CollisionObject3D& object);
  // What the filter accepts near the body at offset and along its motion from there.
  void gather(PhysicsBody3D& body, const glm::vec3& offset, const glm::vec3& motion,
              const QueryFilter& filter, Candidates& out);
  std::vector<Penetration> penetrations(PhysicsBody3D& body, const glm::vec3& offset,
                                        const Candidates& near);
  std::optional<RayHit> sweep_body(PhysicsBody3D& body, const glm::vec3& offset,
                                   const glm::vec3& motion, const Candidates& near);
  // The move of a body of one sphere that overlaps nothing, the common case of a ball: one
  // pass over what lies along the move finds its first contact. False, with nothing found,
  // when the sphere overlaps something and must be pushed out the general way first.
  bool sweep_free_sphere(PhysicsBody3D& body, const glm::vec3& motion, std::optional<RayHit>& hit);
  // The travel of a move by motion after a push out by offset, stopped short of hit, and
  // the collision with it.
  static void end_motion(const PhysicsBody3D& body, const glm::vec3& motion,
                         const glm::vec3& offset, const std::optional<RayHit>& hit,
                         glm::vec3& travel, std::optional<KinematicCollision3D>& collision);

  SceneTree& _tree;
  std::unique_ptr<Bullet> _bt;
  // Each object with its nearest Node3D above (no node changes its parent but by leaving the
  // tree, which takes it out of the world), and what the object was last brought up to date
  // from: while all of that stays as it was, the step's pass need not look at the object's
  // own state, only at its node's fields and its shape node's.
  struct Member {
    CollisionObject3D* object;
    const Node3D* parent;
    uint64_t parent_stamp = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // Its one shape node and where that was (none for an object without shapes).
    const CollisionShape3D* shape_node = nullptr;
    // False until it is first brought up to date, and for an object of several shapes,
    // which is always looked at.
    bool seen = false;
    glm::vec3 shape_position{0.0f};
    glm::quat shape_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t shape_changes = 0;  // Shape3D::changes() when its shapes were as built
  };
  // Whether nothing the member was brought up to date from has changed since.
  static bool unchanged(const Member& m, uint64_t parent_stamp);
  // Notes what the object has just been brought up to date from.
  void remember(CollisionObject3D& o);
  std::vector<Member> _objects;
  std::vector<Area3D*> _areas;
  std::vector<CollisionObject3D*> _dirty;
};

}  // namespace engine
