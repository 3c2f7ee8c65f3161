#pragma once

namespace engine {

// One visitor of a std::variant out of several lambdas.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Spelled out for the browser's compiler (clang 14), which deduces no aggregate's arguments.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace engine
