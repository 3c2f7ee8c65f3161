/*
 * Runs the program from start to exit status: the command line is parsed first, and a bad one ends
 * with 2 before help or version is looked at. A refused game ends with the status that came with
 * the refusal.
 */
#include <cstdio>

#include "game/command_line.hpp"
#include "game/game.hpp"

int main(int argc, char** argv) {
  engine::AppOptions options = engine::AppOptions::parse(argc, argv, game::command_line());
  if (!options.error.empty()) {
    std::fprintf(stderr, "dodgeroom: %s\n", options.error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(engine::AppOptions::usage(game::command_line()).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("dodgeroom %s\n", DODGEROOM_VERSION);
    return 0;
  }

  game::Game::Refusal refusal;
  const std::unique_ptr<game::Game> game = game::Game::create(options, refusal);
  if (!game) {
    std::fprintf(stderr, "dodgeroom: %s\n", refusal.why.c_str());
    return refusal.status;
  }
  return game->run();
}
