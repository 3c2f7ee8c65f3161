#pragma once
#include <memory>

namespace engine {

// A reference to a node that may be gone: it reads as null once its node is destroyed.
// T is a Node (or anything with life()); it may be incomplete where the handle is declared.
template <class T>
class NodeRef {
 public:
  NodeRef() = default;
  NodeRef(T* node) : _node(node) {  // NOLINT: a plain pointer converts, as for a pointer
    if (node) _life = node->life();
  }

  T* get() const { return _life.expired() ? nullptr : _node; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Whether it was made for this node, gone or not (a freed node is never dereferenced).
  bool refers_to(const T* node) const { return node && _node == node; }
  void reset() { *this = NodeRef(); }

 private:
  T* _node = nullptr;
  std::weak_ptr<const bool> _life;
};

}  // namespace engine
