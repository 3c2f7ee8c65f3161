#pragma once
#include <memory>

namespace engine {

// Something whose death ends the connections and callbacks made on its behalf.
// Holders keep a weak reference and check it before every call.
class LifetimeOwner {
 public:
  LifetimeOwner() : _life(std::make_shared<bool>(true)) {}
  LifetimeOwner(const LifetimeOwner&) = delete;
  LifetimeOwner& operator=(const LifetimeOwner&) = delete;
  virtual ~LifetimeOwner() = default;

  std::weak_ptr<const bool> life() const { return _life; }

 private:
  std::shared_ptr<bool> _life;
};

}  // namespace engine
