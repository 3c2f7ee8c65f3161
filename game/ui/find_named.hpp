#pragma once
#include <string_view>

#include "engine/core/node.hpp"

namespace game {

// A node whose names are its own: a lookup from outside finds the node itself but nothing
// inside it, so two panels may each hold a "BackButton" without being confused.
class NameScope {
 public:
  virtual ~NameScope() = default;
};

// The first node named `name` of type T below `root`, depth first, not entering another
// name scope; null when none. Screens find their controls this way, so the builder may
// nest them as it likes.
template <class T>
T* find_named(const engine::Node& root, std::string_view name) {
  for (size_t i = 0; i < root.child_count(); ++i) {
    engine::Node* c = root.child(i);
    if (c->name() == name)
      if (auto* t = dynamic_cast<T*>(c)) return t;
    if (dynamic_cast<const NameScope*>(c)) continue;
    if (auto* t = find_named<T>(*c, name)) return t;
  }
  return nullptr;
}

}  // namespace game
