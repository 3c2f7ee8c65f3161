#pragma once
// The plain way to fly balls with Bullet, kept as the yardstick of the game's own ball step:
// a default collision world holding the room's boxes and one sphere per ball, and for each
// ball in each step one convexSweepTest along its motion, stopping at the first contact and
// reflecting its velocity there.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "tests/support/ball_arena.hpp"

namespace bench_support {

class PlainBallWorld {
 public:
  // The same room and the same balls, at the same places and velocities, as the arena's.
  explicit PlainBallWorld(const testing_support::BallArena& arena) {
    for (const testing_support::WalledRoom::Box& box : arena.room.boxes()) {
      _boxes.push_back(std::make_unique<btBoxShape>(btVector3(box.size.x, box.size.y, box.size.z) * 0.5f));
      auto& wall = _objects.emplace_back(std::make_unique<btCollisionObject>());
      wall->setCollisionShape(_boxes.back().get());
      wall->setWorldTransform(btTransform(
          btQuaternion(box.rotation.x, box.rotation.y, box.rotation.z, box.rotation.w),
          btVector3(box.at.x, box.at.y, box.at.z)));
      _world.addCollisionObject(wall.get());
    }
    for (const game::Ball* ball : arena.balls) {
      const glm::vec3 at = ball->global_position(), v = ball->travel_velocity;
      auto& object = _objects.emplace_back(std::make_unique<btCollisionObject>());
      object->setCollisionShape(&_sphere);
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
      _world.addCollisionObject(object.get());
      _balls.push_back({object.get(), btVector3(v.x, v.y, v.z)});
    }
  }

  ~PlainBallWorld() {
    for (auto& object : _objects) _world.removeCollisionObject(object.get());
  }
  PlainBallWorld(const PlainBallWorld&) = delete;
  PlainBallWorld& operator=(const PlainBallWorld&) = delete;

  void step(float delta) {
    for (Ball& ball : _balls) {
      btTransform from = ball.object->getWorldTransform(), to = from;
      const btVector3 motion = ball.velocity * delta;
      to.setOrigin(from.getOrigin() + motion);
      Closest hit(ball.object);
      _world.convexSweepTest(&_sphere, from, to, hit);
      btVector3 travel = motion;
      if (hit.hasHit()) {
        const btScalar length = motion.length();
        travel *= btMax(length * hit.m_closestHitFraction - MARGIN, btScalar(0)) / length;
        const btVector3 n = hit.m_hitNormalWorld.normalized();
        ball.velocity -= 2 * ball.velocity.dot(n) * n;
      }
      from.setOrigin(from.getOrigin() + travel);
      ball.object->setWorldTransform(from);
      _world.updateSingleAabb(ball.object);
    }
  }

 private:
  static constexpr btScalar MARGIN = 0.001f;
  struct Ball {
    btCollisionObject* object;
    btVector3 velocity;
  };
  // The closest contact of anything but the ball itself.
  struct Closest : btCollisionWorld::ClosestConvexResultCallback {
    explicit Closest(const btCollisionObject* s)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
  };

  btDefaultCollisionConfiguration _config;
  btCollisionDispatcher _dispatcher{&_config};
  btDbvtBroadphase _broadphase;
  btCollisionWorld _world{&_dispatcher, &_broadphase, &_config};
  btSphereShape _sphere{game::Ball::RADIUS};
  std::vector<std::unique_ptr<btBoxShape>> _boxes;
  std::vector<std::unique_ptr<btCollisionObject>> _objects;
  std::vector<Ball> _balls;
};

}  // namespace bench_support
