#pragma once
#include <atomic>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

class btConvexShape;

namespace engine {

// A collision shape's geometry, shared by the CollisionShape3D nodes that hold it.
// Changing it changes every holder; take duplicate() first to change one alone.
class Shape3D {
 public:
  virtual ~Shape3D() = default;
  virtual std::shared_ptr<Shape3D> duplicate() const = 0;
  // Grows with every change, so holders know when to rebuild.
  uint64_t version() const { return _version; }
  // Grows with every change of any shape: while it stays, no version has changed.
  static uint64_t changes() { return _changes.load(std::memory_order_relaxed); }
  virtual std::unique_ptr<btConvexShape> make_bullet_shape() const = 0;

 protected:
  void changed() {
    ++_version;
    _changes.fetch_add(1, std::memory_order_relaxed);
  }

 private:
  uint64_t _version = 0;
  static std::atomic<uint64_t> _changes;
};

class BoxShape3D : public Shape3D {
 public:
  explicit BoxShape3D(glm::vec3 size = glm::vec3(1.0f)) : _size(size) {}
  glm::vec3 size() const { return _size; }
  void set_size(glm::vec3 size);
  std::shared_ptr<Shape3D> duplicate() const override;
  std::unique_ptr<btConvexShape> make_bullet_shape() const override;

 private:
  glm::vec3 _size;
};

class SphereShape3D : public Shape3D {
 public:
  explicit SphereShape3D(float radius = 0.5f) : _radius(radius) {}
  float radius() const { return _radius; }
  void set_radius(float radius);
  std::shared_ptr<Shape3D> duplicate() const override;
  std::unique_ptr<btConvexShape> make_bullet_shape() const override;

 private:
  float _radius;
};

// The shapes given by a radius and a height, upright along local y.
class RoundShape3D : public Shape3D {
 public:
  RoundShape3D(float radius, float height) : _radius(radius), _height(height) {}
  float radius() const { return _radius; }
  float height() const { return _height; }
  void set_radius(float radius);
  void set_height(float height);

 private:
  float _radius, _height;
};

// The height includes both hemispherical caps.
class CapsuleShape3D : public RoundShape3D {
 public:
  explicit CapsuleShape3D(float radius = 0.5f, float height = 2.0f)
      : RoundShape3D(radius, height) {}
  std::shared_ptr<Shape3D> duplicate() const override;
  std::unique_ptr<btConvexShape> make_bullet_shape() const override;
};

class CylinderShape3D : public RoundShape3D {
 public:
  explicit CylinderShape3D(float radius = 0.5f, float height = 2.0f)
      : RoundShape3D(radius, height) {}
  std::shared_ptr<Shape3D> duplicate() const override;
  std::unique_ptr<btConvexShape> make_bullet_shape() const override;
};

}  // namespace engine
