#include "engine/physics/shape_3d.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

std::atomic<uint64_t> Shape3D::_changes{0};

namespace {
// Bullet rounds flat-sided shapes by their margin; a small one keeps corners sharp
// while leaving the distance algorithms some room.
constexpr float FLAT_SHAPE_MARGIN = 0.005f;
constexpr float MIN_EXTENT = 0.001f;
}  // namespace

void BoxShape3D::set_size(glm::vec3 size) {
  _size = size;
  changed();
}

std::shared_ptr<Shape3D> BoxShape3D::duplicate() const {
  return std::make_shared<BoxShape3D>(_size);
}

std::unique_ptr<btConvexShape> BoxShape3D::make_bullet_shape() const {
  const glm::vec3 half = glm::max(_size * 0.5f, glm::vec3(MIN_EXTENT));
  auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  // The margin lies inside the given size, so the box keeps its extents.
  shape->setMargin(std::min({FLAT_SHAPE_MARGIN, half.x, half.y, half.z}));
  return shape;
}

void SphereShape3D::set_radius(float radius) {
  _radius = radius;
  changed();
}

std::shared_ptr<Shape3D> SphereShape3D::duplicate() const {
  return std::make_shared<SphereShape3D>(_radius);
}

std::unique_ptr<btConvexShape> SphereShape3D::make_bullet_shape() const {
  return std::make_unique<btSphereShape>(std::max(_radius, MIN_EXTENT));
}

void RoundShape3D::set_radius(float radius) {
  _radius = radius;
  changed();
}

void RoundShape3D::set_height(float height) {
  _height = height;
  changed();
}

std::shared_ptr<Shape3D> CapsuleShape3D::duplicate() const {
  return std::make_shared<CapsuleShape3D>(radius(), height());
}

std::unique_ptr<btConvexShape> CapsuleShape3D::make_bullet_shape() const {
  const float r = std::max(radius(), MIN_EXTENT);
  // Bullet's height is the distance between the cap centres.
  return std::make_unique<btCapsuleShape>(r, std::max(height() - 2.0f * r, 0.0f));
}

std::shared_ptr<Shape3D> CylinderShape3D::duplicate() const {
  return std::make_shared<CylinderShape3D>(radius(), height());
}

std::unique_ptr<btConvexShape> CylinderShape3D::make_bullet_shape() const {
  const float r = std::max(radius(), MIN_EXTENT);
  const float half = std::max(height() * 0.5f, MIN_EXTENT);
  auto shape = std::make_unique<btCylinderShape>(btVector3(r, half, r));
  shape->setMargin(std::min({FLAT_SHAPE_MARGIN, r, half}));
  return shape;
}

}  // namespace engine
