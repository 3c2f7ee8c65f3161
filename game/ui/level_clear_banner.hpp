#pragma once
#include <memory>
#include <string>

#include "engine/ui/control.hpp"

namespace engine {
class Button;
class Label;
class SceneTree;
}  // namespace engine

namespace game {

class GameState;

// The HUD's child "LevelClearBanner": names the cleared level and the round's score and
// leads back to the home screen. The only way out of a won round.
class LevelClearBanner : public engine::Control {
 public:
  static constexpr const char* HOME_SCENE = "home";

  explicit LevelClearBanner(std::string name = "LevelClearBanner");

  // Fills the texts, shows the banner and focuses ContinueButton.
  void open();

  static std::string title_text(const GameState& state);
  static std::string score_text(const GameState& state);

 protected:
  void _ready() override;

 private:
  engine::Label* _title_label = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Button* _continue_button = nullptr;
};

// The banner centred over a dimmed screen. Hidden until opened.
std::unique_ptr<LevelClearBanner> make_level_clear_banner(engine::SceneTree& tree);

}  // namespace game
