#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node3d.hpp"
#include "engine/core/task.hpp"

namespace engine {
class SceneTree;
class Camera3D;
}  // namespace engine

namespace game {

class RoomBuilder;

enum class RoomLook { DORMANT, WARNING, FIRE, CYCLE };

struct RoomViewOptions {
  std::string room_shape = "Classic";
  std::string room_size = "Medium";
  std::string room_skin = "placeholder";
  RoomLook look = RoomLook::DORMANT;
  // Builds the escape door and turns the camera to it.
  bool door = false;
  // The door shattered: the open doorway and the exit scenery behind it.
  bool open_door = false;
  // Bots of a style wandering the room.
  int bots = 0;
  std::string bot_skin = "Coin";
  // A character to stand in the middle of the room, seen from the front; empty for none.
  std::string character;
  // One of its clips, played in a loop; empty for its settled pose (or the idle clip).
  std::string clip;
};

// A look at the generated room from where the player stands: a camera at eye height in
// the room's centre facing the spawner, a sun and ambient light. The room is the game's
// current selection (Classic, Medium, "placeholder" at first); user arguments pick another
// room and the ring's look, so every skin and look can be seen in a screenshot:
//   --room-shape=NAME --room-size=NAME --room-skin=NAME --door --open-door
//   --bots=N --bot-skin=NAME
//   --look=dormant|warning|fire|cycle  (warning and fire begin after LOOK_DELAY seconds;
//   cycle runs the wave order, warning, fire, dormant, over and over)
//   --character=NAME [--clip=NAME]  (a character as the player sees it in third person,
//   but from the front; an unknown name shows the default character)
class RoomView : public engine::Node3D {
 public:
  static constexpr const char* SCENE_NAME = "room_view";
  static constexpr float EYE_HEIGHT = 1.6f;
  static constexpr double LOOK_DELAY = 1.0;
  static constexpr double CYCLE_WARNING_SECONDS = 5.0;
  static constexpr double CYCLE_DORMANT_SECONDS = 2.0;
  static constexpr int MAX_BOTS = 200;
  // The character's camera: the third-person arm at its starting zoom, a little above.
  static constexpr float CHARACTER_VIEW_DISTANCE = 5.2f;
  static constexpr float CHARACTER_VIEW_HEIGHT = 1.9f;
  static constexpr double CLIP_END_HOLD = 1.5;

  using Look = RoomLook;
  using Options = RoomViewOptions;
  // Unknown arguments and values are ignored; the defaults stay.
  static Options parse_options(const std::vector<std::string>& user_args, Options defaults = {});

  explicit RoomView(Options options, std::string name = "RoomView");

  RoomBuilder* builder() const { return _builder; }
  engine::Camera3D* camera() const { return _camera; }
  // The character's model, once ready; null without --character.
  engine::Node3D* character() const { return _character; }
  const Options& options() const { return _options; }

 protected:
  void _ready() override;

 private:
  engine::Task _show_look();
  void _spawn_bots();
  void _show_character();

  Options _options;
  RoomBuilder* _builder = nullptr;
  engine::Camera3D* _camera = nullptr;
  engine::Node3D* _character = nullptr;
};

// The scene factory: a RoomView of the selected room, changed by the tree's user arguments.
std::unique_ptr<engine::Node> make_room_view(engine::SceneTree& tree);

}  // namespace game
