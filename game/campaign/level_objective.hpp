#pragma once
#include <cstdio>
#include <string>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"

namespace game {

class GameState;

// The goal of a campaign round. It lives under the arena, keeps a one-line progress text in
// GameState.level_objective_status_text and reports its clear once.
class LevelObjective : public engine::Node {
 public:
  explicit LevelObjective(double target_value = 0.0, std::string name = "LevelObjective")
      : Node(std::move(name)), target_value(target_value) {}

  double target_value;
  // Emitted at most once in the objective's life.
  engine::Signal<> cleared;

  bool has_fired() const { return _fired; }
  // The target cut to a whole number, toward zero.
  int whole_target() const { return static_cast<int>(target_value); }

  // printf-style formatting of a status text.
  template <class... Args>
  static std::string format_status(const char* format, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
  }

 protected:
  void _emit_cleared_once();
  // The round's state; null outside a tree with the game's services.
  GameState* game_state() const;
  void write_status(std::string text) const;
  // One check: the text goes out, and a met condition clears (once).
  void report(std::string text, bool met);

 private:
  bool _fired = false;
};

}  // namespace game
