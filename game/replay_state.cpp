/*
 * Turns the game's state into what a recording can store and a replay can compare: name and text
 * pairs for the selections, name and content pairs for the saved files, and one number for the
 * running game. selections_of() and apply_selections() are mirror images joined only by the field
 * names. state_digest() feeds its values to the hash in a fixed order, so recording and replay
 * must be made with the same order to agree.
 */
#include "game/replay_state.hpp"

#include <algorithm>
#include <random>
#include <system_error>

#include "engine/core/fnv1a.hpp"
#include "engine/core/node3d.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/resources/config_file.hpp"
#include "engine/resources/file_text.hpp"
#include "game/game_state/game_state.hpp"
#include "game/names.hpp"

namespace game {
namespace {

// apply_selections() reads "true" as yes and any other text as no.
std::string text_of(bool value) { return value ? "true" : "false"; }

// Nodes without a place in space add nothing. The floats go in unrounded, so there is no tolerance
// between two runs.
void add_node(engine::Fnv1a& hash, engine::Node* node) {
  auto* body = dynamic_cast<engine::Node3D*>(node);
  if (!body) return;
  const glm::vec3 p = body->global_position();
  const glm::quat q = body->global_rotation();
  for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) hash.add_value(f);
}

}  // namespace

// A field added here also needs a branch in apply_selections(), which passes over names it does
// not know without a word.
engine::Replay::Pairs selections_of(const GameState& s) {
  return {
      {"room_shape_name", s.room_shape_name},
      {"room_size_name", s.room_size_name},
      {"difficulty_preset_name", s.difficulty_preset_name},
      {"character_skin_name", s.character_skin_name},
      {"character_faces_camera", text_of(s.character_faces_camera)},
      {"ball_skin_name", s.ball_skin_name},
      {"room_skin_name", s.room_skin_name},
      {"bot_skin_name", s.bot_skin_name},
      {"music_enabled", text_of(s.music_enabled)},
      {"campaign_mode", text_of(s.campaign_mode)},
      {"selected_level_id", s.selected_level_id},
      {"saved_endless_room_shape_name", s.saved_endless_room_shape_name},
      {"saved_endless_room_size_name", s.saved_endless_room_size_name},
      {"saved_endless_difficulty_preset_name", s.saved_endless_difficulty_preset_name},
  };
}

void apply_selections(GameState& s, const engine::Replay::Pairs& selections) {
  for (const auto& [name, value] : selections) {
    const bool yes = value == "true";
    if (name == "room_shape_name") s.set_room_shape(value);
    else if (name == "room_size_name") s.set_room_size(value);
    else if (name == "difficulty_preset_name") s.set_difficulty_preset(value);
    else if (name == "character_skin_name") s.set_character_skin(value);
    else if (name == "character_faces_camera") s.character_faces_camera = yes;
    else if (name == "ball_skin_name") s.set_ball_skin(value);
    else if (name == "room_skin_name") s.set_room_skin(value);
    else if (name == "bot_skin_name") s.set_bot_skin(value);
    else if (name == "music_enabled") s.set_music_enabled(yes);
    else if (name == "campaign_mode") s.campaign_mode = yes;
    else if (name == "selected_level_id") s.selected_level_id = value;
    else if (name == "saved_endless_room_shape_name") s.saved_endless_room_shape_name = value;
    else if (name == "saved_endless_room_size_name") s.saved_endless_room_size_name = value;
    else if (name == "saved_endless_difficulty_preset_name")
      s.saved_endless_difficulty_preset_name = value;
  }
}

engine::Replay::Pairs saved_files_in(const std::filesystem::path& data_dir) {
  engine::Replay::Pairs files;
  std::error_code ec;
  // A folder that cannot be opened gives an empty list, and an error on the way ends the walk with
  // the files found so far.
  for (std::filesystem::directory_iterator it(data_dir, ec), end; !ec && it != end; it.increment(ec)) {
    const auto& path = it->path();
    if (path.extension() != ".cfg") continue;
    engine::FileText file = engine::FileText::read(path, engine::ConfigFile::MAX_FILE_BYTES);
    if (file.status == engine::FileText::OK) files.emplace_back(path.filename().string(), std::move(file.text));
  }
  // The order of a directory walk is unspecified; sorting by name gives the same list for the same
  // files.
  std::sort(files.begin(), files.end());
  return files;
}

uint64_t state_digest(engine::SceneTree& tree, const GameState& s) {
  engine::Fnv1a hash;
  hash.add(tree.current_scene_name());
  hash.add_value(static_cast<int>(s.phase));
  for (int v : {s.hit_count, s.door_hit_count, s.bots_remaining, s.target_ball_count, s.wave_number})
    hash.add_value(v);
  for (double v : {s.survival_time, s.score, s.speed_multiplier, s.ramp_timer()}) hash.add_value(v);
  hash.add_value(s.tier_index());
  // Where the shared random generator stands: a draw from a copy tells without moving it.
  std::mt19937_64 generator = tree.os().rng();
  hash.add_value(generator());
  // Nodes are hashed in the order the group lists them and without their names, so two balls that
  // trade places in the group can change the digest.
  for (engine::Node* node : tree.get_nodes_in_group(GroupNames::PLAYER)) add_node(hash, node);
  for (engine::Node* node : tree.get_nodes_in_group(GroupNames::BALLS)) add_node(hash, node);
  return hash.value();
}

}  // namespace game
