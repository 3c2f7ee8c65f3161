#pragma once
#include <cstdint>
#include <filesystem>

#include "engine/platform/replay.hpp"

namespace engine {
class SceneTree;
}

namespace game {

class GameState;

// What a recording keeps of the game besides its events, and what a replay compares.

// The player's selections, by field name, as text.
engine::Replay::Pairs selections_of(const GameState& state);
// Puts recorded selections in place (through the setters, as the screens do).
void apply_selections(GameState& state, const engine::Replay::Pairs& selections);
// The saved files the game reads at start (the data directory's *.cfg files, by name).
engine::Replay::Pairs saved_files_in(const std::filesystem::path& data_dir);
// A digest of the state that decides the game's course: the scene, the round's phase,
// clock, score and ramp, where the player and every ball are and how they turn, and
// where the shared random generator stands.
uint64_t state_digest(engine::SceneTree& tree, const GameState& state);

}  // namespace game
