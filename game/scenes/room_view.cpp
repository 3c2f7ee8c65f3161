/*
 * Builds one room to look at and, on request, puts a character, bots or a ring effect into it.
 * make_room_view takes the game's selection as defaults, parse_options lays the user arguments
 * over them, and the constructor adds the lights, the builder and the camera. _ready builds the
 * room before the rest, because the camera, the character and the look all ask the builder for
 * places or for the spawner. The look then runs on as a coroutine beside the view.
 */
#include "game/scenes/room_view.hpp"

#include <charconv>
#include <iostream>
#include <string_view>

#include <glm/gtc/constants.hpp>

#include "engine/animation/animation_player.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/camera_3d.hpp"
#include "engine/render/directional_light_3d.hpp"
#include "engine/render/environment.hpp"
#include "engine/resources/resources.hpp"
#include "game/actors/bot.hpp"
#include "game/actors/player.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/escape_door.hpp"
#include "game/arena/room_builder.hpp"
#include "game/arena/room_presets.hpp"
#include "game/services.hpp"
#include "game/skins/character_skins.hpp"

namespace game {

RoomView::Options RoomView::parse_options(const std::vector<std::string>& user_args,
                                          Options defaults) {
  Options options = std::move(defaults);
  // Copies the value of "KEY=value" into out; an empty value is no value.
  auto take = [](std::string_view arg, std::string_view key, std::string& out) {
    // An argument no longer than the key has no value, so "--clip=" leaves the default as it was.
    if (arg.size() <= key.size() || arg.substr(0, key.size()) != key) return;
    out = std::string(arg.substr(key.size()));
  };
  // These two are kept as text until all arguments are read, so only the last of a repeated key
  // counts: "--bots=5 --bots=x" ends with the default, not with 5.
  std::string look, bots;
  for (const std::string& arg : user_args) {
    take(arg, "--room-shape=", options.room_shape);
    take(arg, "--room-size=", options.room_size);
    take(arg, "--room-skin=", options.room_skin);
    take(arg, "--look=", look);
    take(arg, "--character=", options.character);
    take(arg, "--clip=", options.clip);
    take(arg, "--bots=", bots);
    take(arg, "--bot-skin=", options.bot_skin);
    if (arg == "--door") options.door = true;
    // An open door needs a door to shatter, so this sets both flags.
    if (arg == "--open-door") options.door = options.open_door = true;
  }
  int count = 0;
  const auto [end, ec] = std::from_chars(bots.data(), bots.data() + bots.size(), count);
  // The whole text has to be a number within 0 and MAX_BOTS. "12x" stops before its end, "-1" and
  // "201" are out of range, and an empty text gives an error code; each leaves the default count.
  if (ec == std::errc() && end == bots.data() + bots.size() && count >= 0 && count <= MAX_BOTS)
    options.bots = count;
  if (look == "warning") options.look = Look::WARNING;
  if (look == "fire") options.look = Look::FIRE;
  if (look == "cycle") options.look = Look::CYCLE;
  return options;
}

RoomView::RoomView(Options options, std::string name)
    : Node3D(std::move(name)), _options(std::move(options)) {
  auto* environment = emplace_child<engine::WorldEnvironment>();
  // Indoors: no sky shows, the light bouncing around the room is the ambient part.
  environment->environment.ambient_color = {0.78f, 0.8f, 0.9f, 1.0f};
  environment->environment.ambient_energy = 0.95f;

  auto* sun = emplace_child<engine::DirectionalLight3D>("Sun");
  sun->set_rotation_euler({glm::radians(-62.0f), glm::radians(-28.0f), 0.0f});
  sun->energy = 1.4f;

  _builder = emplace_child<RoomBuilder>();
  _camera = emplace_child<engine::Camera3D>("Camera");
}

void RoomView::_ready() {
  // The build comes first: the skin, the centre, the door and the spawner below all depend on the
  // built room.
  _builder->build(RoomPresets::get_preset(_options.room_shape, _options.room_size), _options.door);
  _builder->apply_room_skin(_options.room_skin);
  const glm::vec2 c = _builder->room_center();
  // The centre is a floor position, so its y is the world's z.
  _camera->position = {c.x, EYE_HEIGHT, c.y};
  if (EscapeDoor* door = _builder->escape_door()) {
    const glm::vec3 d = door->global_position();
    // Aiming at eye height rather than at the door's own height keeps the view level.
    _camera->look_at({d.x, EYE_HEIGHT, d.z});
    if (_options.open_door) door->shatter();
  } else if (BallSpawner* spawner = _builder->ball_spawner()) {
    _camera->look_at(spawner->global_position());
  }
  _camera->make_current();
  if (_options.bots > 0) _spawn_bots();
  if (_options.look != Look::DORMANT) start(_show_look());
  // Comes last because it moves the camera to its own place and aim, replacing those set above.
  if (!_options.character.empty()) _show_character();
}

void RoomView::_show_character() {
  auto* resources = tree().find<engine::Resources>();
  if (!resources) return;
  const std::string& name = _options.character;
  const glm::vec2 c = _builder->room_center();
  // From 5.2 away and 1.9 up, the aim at height 1.0 looks down by about 10 degrees.
  _camera->position = {c.x, CHARACTER_VIEW_HEIGHT, c.y + CHARACTER_VIEW_DISTANCE};
  _camera->look_at({c.x, 1.0f, c.y});
  // Without any model the view shows the empty spot.
  auto model = CharacterSkins::instantiate_scaled(*resources, name, Player::STAND_HEIGHT);
  if (!model) return;
  // Stands where the player would, its container 1.0 above the floor, facing the camera.
  auto* body = emplace_child<engine::Node3D>("Character");
  body->position = {c.x, 1.0f, c.y};
  // The offset makes up for the way the model faces by itself, and the half turn points it at the
  // camera, which stands on the positive z side.
  const float yaw = CharacterSkins::native_facing_offset(*resources, name) + glm::pi<float>();
  body->rotation = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
  // The body owns the model from here on; _character is only a plain pointer to it.
  _character = static_cast<engine::Node3D*>(body->add_child(std::move(model)));

  engine::AnimationPlayer* player = Player::attach_character_animations(*body, *resources, name);
  if (!player) {
    // A character without clips is worth a message only when a clip was asked for.
    if (!_options.clip.empty()) std::cerr << "room_view: " << name << " has no clips\n";
    return;
  }
  if (_options.clip.empty()) return;
  std::shared_ptr<engine::Animation> clip = player->get_animation(_options.clip);
  if (!clip) {
    std::cerr << "room_view: " << name << " has no clip \"" << _options.clip << "\"\n";
    return;
  }
  // A copy that loops; a clip that would hold its end holds it a while before it starts again.
  auto looped = std::make_shared<engine::Animation>(*clip);
  // A clip of 1.0 s that does not loop becomes 2.5 s long. The original stays untouched, since it
  // is held through a shared pointer and others may be using it.
  if (!clip->loop) looped->length += CLIP_END_HOLD;
  looped->loop = true;
  // Stored under the clip's own name, so the play call below gets the looping copy.
  player->library().add_animation(_options.clip, looped);
  player->play(_options.clip);
}

void RoomView::_spawn_bots() {
  // Bots take their style and bounds from the round's state, as in the arena; this view
  // is only a look, so it sets them to what it shows.
  if (Services* services = tree().find<Services>()) {
    GameState& state = services->game_state;
    state.set_room_shape(_options.room_shape);
    state.set_room_size(_options.room_size);
    state.set_bot_skin(_options.bot_skin);
  }
  spawn_bots(*this, _options.bots);
}

// Waits first, so the room is seen dormant for LOOK_DELAY before anything happens. A room without
// a spawner ends the coroutine with no effect.
engine::Task RoomView::_show_look() {
  co_await tree().create_timer(LOOK_DELAY);
  BallSpawner* spawner = _builder->ball_spawner();
  if (!spawner) co_return;
  switch (_options.look) {
    case Look::WARNING:
      // Long enough for any screenshot.
      co_await spawner->play_warning(1.0e9);
      break;
    case Look::FIRE:
      co_await spawner->play_fire();
      break;
    case Look::CYCLE:
      // This loop has no exit of its own: 5 seconds of warning, the fire, then 2 seconds dormant,
      // over again.
      for (;;) {
        co_await spawner->play_warning(CYCLE_WARNING_SECONDS);
        co_await spawner->play_fire();
        spawner->go_dormant();
        co_await tree().create_timer(CYCLE_DORMANT_SECONDS);
      }
    case Look::DORMANT:
      break;
  }
}

// Only the room and the bots' skin come from the game state. Without services the defaults of the
// options struct stand, and the look, door, bot count, character and clip can come only from
// arguments.
std::unique_ptr<engine::Node> make_room_view(engine::SceneTree& tree) {
  RoomView::Options selected;
  if (const Services* services = tree.find<Services>()) {
    const GameState& state = services->game_state;
    selected.room_shape = state.room_shape_name;
    selected.room_size = state.room_size_name;
    selected.room_skin = state.room_skin_name;
    selected.bot_skin = state.bot_skin_name;
  }
  return std::make_unique<RoomView>(RoomView::parse_options(tree.os().user_args(), selected));
}

}  // namespace game
