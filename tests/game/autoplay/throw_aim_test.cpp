// The opening throw goes away from the player, and at the door when there is one.
#include "game/autoplay/throw_aim.hpp"

#include <gtest/gtest.h>

#include "game/actors/ball.hpp"
#include "game/arena/room_builder.hpp"
#include "game/arena/room_presets.hpp"
#include "game/autoplay/room_bounds.hpp"

namespace {

using game::RoomBounds;
using game::ThrowAim;

TEST(ThrowAimTest, TheFirstBallsPathKeepsAwayFromThePlayer) {
  struct Case {
    const char* shape;
    float ring_z;
  };
  // The ring stands 0.9 m in from the middle of the first wall.
  for (const Case& c : {Case{"Classic", -9.1f}, Case{"Corridor", -14.1f}}) {
    SCOPED_TRACE(c.shape);
    const game::RoomPreset preset = game::RoomPresets::get_preset(c.shape, "Medium");
    const RoomBounds room(preset.footprint, 5.0f, game::RoomBuilder::WALL_THICKNESS);
    const glm::vec3 ring(0.0f, game::RoomBuilder::SPAWNER_HEIGHT, c.ring_z);
    const glm::vec3 player(0.0f, 1.0f, 0.0f);
    const glm::vec3 aim = ThrowAim::choose(ring, game::Ball::RADIUS, player, room);
    EXPECT_NEAR(glm::length(aim), 1.0f, 1e-4f);
    // Straight at the player is the worst there is; the choice keeps metres away.
    const float at_player =
        ThrowAim::score(ring, glm::normalize(player - ring), game::Ball::RADIUS, player, room, -1);
    EXPECT_LT(at_player, 0.0f);
    EXPECT_GT(ThrowAim::score(ring, aim, game::Ball::RADIUS, player, room, -1), 1.5f);
  }
}

TEST(ThrowAimTest, OnTheDoorLevelTheThrowStrikesTheDoor) {
  const game::RoomPreset preset = game::RoomPresets::get_preset("Corridor", "Medium");
  const RoomBounds room(preset.footprint, 5.0f, game::RoomBuilder::WALL_THICKNESS);
  const glm::vec3 ring(0.0f, game::RoomBuilder::SPAWNER_HEIGHT, -14.1f);
  const glm::vec3 player(0.0f, 1.0f, 0.0f);
  constexpr int DOOR_EDGE = 2;  // the far short wall, z = +15
  const glm::vec3 aim = ThrowAim::choose(ring, game::Ball::RADIUS, player, room, DOOR_EDGE);
  const float with_door = ThrowAim::score(ring, aim, game::Ball::RADIUS, player, room, DOOR_EDGE);
  const float without = ThrowAim::score(ring, aim, game::Ball::RADIUS, player, room, -1);
  EXPECT_NEAR(with_door - without, ThrowAim::TARGET_BONUS, 1e-4f);
  EXPECT_GT(without, 0.5f);
}

}  // namespace
