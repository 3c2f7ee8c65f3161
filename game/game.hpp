#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/app.hpp"
#include "engine/platform/replay.hpp"

namespace engine {
class AudioBackend;
class PhysicsWorld;
class Resources;
}  // namespace engine

namespace game {

class Services;

// The whole program on one App: the content, the sound, the physics world, the services
// and the scenes, recording the game with --record or playing a recording with --replay.
// main() makes one; tests make their own.
class Game {
 public:
  // Null, with the one-line reason in error, when the replay asked for cannot be played.
  static std::unique_ptr<Game> create(engine::AppOptions options, std::string& error);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::App& app() { return *_app; }
  Services& services() { return *_services; }
  int run() { return _app->run(); }

 private:
  Game(engine::AppOptions options, std::optional<engine::Replay> replay);

  // A replay plays on copies of the saved files it recorded, in a folder of its own that
  // goes with it: it never reads or writes the player's records.
  std::filesystem::path _replay_data_dir;
  std::unique_ptr<engine::App> _app;
  std::unique_ptr<engine::Resources> _resources;
  std::unique_ptr<engine::AudioBackend> _audio;
  std::unique_ptr<engine::PhysicsWorld> _physics;
  std::unique_ptr<Services> _services;
};

}  // namespace game
