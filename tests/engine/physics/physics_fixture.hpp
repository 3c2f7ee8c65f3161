/*
 * Gives each physics test a fresh scene tree with its own world. A body gets its position and its
 * shape child before it is attached to the tree, so it enters complete; tests then query the world
 * directly or run a frame with step() first.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/character_body_3d.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/static_body_3d.hpp"

// A tree with its own physics world and helpers to put bodies in it.
class PhysicsFixture : public ::testing::Test {
 protected:
  engine::SceneTree tree;
  // Built from the tree, so it must stay declared after it: members are constructed in this order
  // and destroyed in reverse.
  engine::PhysicsWorld world{tree};

  template <class Body>
  Body* add_body(glm::vec3 position, std::shared_ptr<engine::Shape3D> shape,
                 engine::Node* parent = nullptr) {
    auto body = std::make_unique<Body>();
    body->position = position;
    body->template emplace_child<engine::CollisionShape3D>("Shape", std::move(shape));
    // Ownership moves to the parent node; callers get a borrowed pointer.
    return static_cast<Body*>((parent ? parent : &tree.root())->add_child(std::move(body)));
  }
  engine::StaticBody3D* add_box(glm::vec3 position, glm::vec3 size) {
    return add_body<engine::StaticBody3D>(position, std::make_shared<engine::BoxShape3D>(size));
  }
  engine::CharacterBody3D* add_ball(glm::vec3 position, float radius) {
    return add_body<engine::CharacterBody3D>(position,
                                             std::make_shared<engine::SphereShape3D>(radius));
  }
  static engine::CollisionShape3D* shape_of(engine::Node* body) {
    return body->get_node<engine::CollisionShape3D>("Shape");
  }
  void step() { tree.frame(1.0 / 60.0); }
};
