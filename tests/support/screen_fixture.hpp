#pragma once
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/null_audio.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/resources/resources.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/input_bindings.hpp"
#include "game/services.hpp"
#include "game/ui/screen_style.hpp"
#include "support/files.hpp"

namespace test_support {

// A headless tree with a UI, the game's input map, an in-memory asset listing and the
// services, saving into a fresh directory: what a screen needs to be driven by hand.
class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() : resources("/no/such/assets") {
    tree.os().set_data_dir(data_dir.path());
    game::install_input_bindings(tree.input().map());
    tree.provide<engine::Resources>(&resources);
    tree.provide<engine::AudioBackend>(&audio);
    game::ScreenStyle::lay_out_for_design(ui);
    resources.set_listing("assets/skins/balls", {});
    services = std::make_unique<game::Services>(tree);
  }
  // As if a display were there, so the services make sound, with one theme track.
  void with_sound() {
    resources.set_listing("assets/audio/music", {"theme/"});
    resources.set_listing("assets/audio/music/theme", {"song.ogg"});
    tree.os().set_headless(false);
    restart_services();
  }
  // A second start of the game on the same data directory.
  void restart_services() {
    services.reset();
    services = std::make_unique<game::Services>(tree);
  }

  game::GameState& state() { return services->game_state; }
  void frames(int count = 1) {
    for (int i = 0; i < count; ++i) tree.frame(1.0 / 60.0);
  }
  // Presses and lets go of the left mouse button in the middle of a control.
  void click(const engine::Control& c) {
    ui.ensure_layout();
    const glm::vec2 at = c.global_rect().position + c.global_rect().size * 0.5f;
    engine::InputEventMouseButton down(engine::MouseButton::LEFT, true, at);
    tree.input_event(down);
    engine::InputEventMouseButton up(engine::MouseButton::LEFT, false, at);
    tree.input_event(up);
  }
  void click_at(glm::vec2 at) {
    engine::InputEventMouseButton down(engine::MouseButton::LEFT, true, at);
    tree.input_event(down);
    engine::InputEventMouseButton up(engine::MouseButton::LEFT, false, at);
    tree.input_event(up);
  }
  void tap_key(engine::KeyCode key) {
    engine::InputEventKey down(key, true);
    tree.input_event(down);
    engine::InputEventKey up(key, false);
    tree.input_event(up);
  }
  // Skin folders of the in-memory listing.
  void set_folders(const std::string& root, const std::vector<std::string>& names) {
    std::vector<std::string> entries;
    for (const auto& n : names) entries.push_back(n + "/");
    resources.set_listing(root, entries);
  }

  TempDir data_dir;
  engine::SceneTree tree;
  engine::UiSystem ui{tree};
  engine::Resources resources;
  engine::NullAudio audio;
  std::unique_ptr<game::Services> services;
};

}  // namespace test_support
