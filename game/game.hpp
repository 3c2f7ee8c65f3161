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

class ReplayFolder;
class Services;

// The whole program on one App: the content, the sound, the physics world, the services
// and the scenes, recording the game with --record or playing a recording with --replay.
// main() makes one; tests make their own.
class Game {
 public:
  // Why a game does not start: one line, and the exit status (2 for a --record path that
  // cannot be written, as for any other value of the command line that does not fit; 1
  // for a recording that cannot be played).
  struct Refusal {
    std::string why;
    int status = 1;
  };
  // Null, with the refusal filled in, when the game asked for cannot be played.
  static std::unique_ptr<Game> create(engine::AppOptions options, Refusal& refusal);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  engine::App& app() { return *_app; }
  Services& services() { return *_services; }
  int run() { return _app->run(); }

 private:
  Game(engine::AppOptions options, std::optional<engine::Replay> replay);

  // The copies of the saved files a replay plays on; it goes last, after the services.
  std::unique_ptr<ReplayFolder> _replay_folder;
  std::unique_ptr<engine::App> _app;
  std::unique_ptr<engine::Resources> _resources;
  std::unique_ptr<engine::AudioBackend> _audio;
  std::unique_ptr<engine::PhysicsWorld> _physics;
  std::unique_ptr<Services> _services;
};

}  // namespace game
