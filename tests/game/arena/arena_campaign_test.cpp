// The door and bots levels played through the arena: the objective the factory picks, what
// it is given, its texts and its single clear.
#include <gtest/gtest.h>

#include "engine/physics/area_3d.hpp"
#include "game/actors/bot.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/player.hpp"
#include "game/arena/arena_fixture.hpp"
#include "game/arena/escape_door.hpp"
#include "game/arena/room_builder.hpp"
#include "game/campaign/bots_cleared_objective.hpp"
#include "game/campaign/door_objective.hpp"
#include "game/ui/home_screen.hpp"

namespace {

using game::Arena;
using game::Bot;
using game::Phase;

// GoogleTest builds a new fixture for each test, so the count of clears starts at zero every time.
struct ArenaCampaignTest : ArenaFixture {
  int clears = 0;
  // The level has to be chosen before the arena is opened, because the start-up that picks the
  // objective has already run when open() returns. The counter is connected after that, so it sees
  // clears from play and not one emitted during start-up.
  Arena* open_level(const char* level_id) {
    // As the home screen starts it: the level's room, preset and id.
    game::HomeScreen::choose_level(state(), level_id);
    Arena* arena = open();
    state().level_cleared.connect(*arena, [this] { ++clears; });
    return arena;
  }
  // A removed bot can still be in the group while it waits for deletion, so those are filtered out
  // and the list holds the bots still in play. The cast is unchecked and relies on the "bots"
  // group holding nothing but Bot nodes.
  std::vector<Bot*> bots() {
    std::vector<Bot*> out;
    for (engine::Node* n : tree.get_nodes_in_group("bots"))
      if (!n->is_queued_for_deletion()) out.push_back(static_cast<Bot*>(n));
    return out;
  }
};

TEST_F(ArenaCampaignTest, TheDoorLevelCountsHitsShattersOnceAndClearsAtTheExit) {
  Arena* arena = open_level("level_6");
  auto* objective = dynamic_cast<game::DoorObjective*>(arena->level_objective());
  ASSERT_NE(objective, nullptr);
  game::EscapeDoor* door = arena->room_builder()->escape_door();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(objective->escape_door(), door);
  EXPECT_DOUBLE_EQ(objective->target_value, 20.0);
  arena->on_throw_requested();

  // Nineteen hits stop one short of the target of 20. The frame afterwards lets the door and the
  // status text catch up with the count before they are checked.
  for (int i = 0; i < 19; ++i) state().register_door_hit();
  frames(1);
  EXPECT_EQ(state().level_objective_status_text, "Door: 19 / 20 hits");
  EXPECT_FALSE(door->is_shattered());
  state().register_door_hit();
  frames(1);
  EXPECT_TRUE(door->is_shattered());
  EXPECT_EQ(state().level_objective_status_text, "The door is open -- find the exit!");
  // A 21st hit goes past the target. The shatter sound must still have played once, so this
  // catches a door that breaks again on each extra hit.
  state().register_door_hit();
  frames(3);
  EXPECT_EQ(effect_plays("door_shatter"), 1);

  // A ball in the exit trigger clears nothing; the player walking in does.
  engine::Area3D* exit = arena->room_builder()->escape_exit_trigger();
  game::Ball* ball = arena->first_ball();
  // Without its travel velocity the ball stays where it is put, so it is still inside the trigger
  // while the next frames run.
  ball->travel_velocity = glm::vec3(0.0f);
  ball->set_global_position(exit->global_position());
  // The handler is also called directly with the ball, so the check that a ball is turned away
  // does not depend on physics reporting the overlap.
  objective->on_exit_body_entered(ball);
  frames(2);
  EXPECT_EQ(clears, 0);
  EXPECT_EQ(state().phase, Phase::PLAYING);
  arena->player()->set_global_position(exit->global_position() + glm::vec3(0, -1.0f, 0));
  // Moving the player does not clear the level by itself; the frames give physics time to notice
  // the body in the trigger.
  frames(2);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(state().phase, Phase::WON);
  EXPECT_TRUE(services->level_progress.is_cleared("level_6"));
  // Walking out and in again changes nothing.
  arena->player()->set_global_position({0, 1, 0});
  frames(2);
  arena->player()->set_global_position(exit->global_position() + glm::vec3(0, -1.0f, 0));
  frames(2);
  EXPECT_EQ(clears, 1);
}

TEST_F(ArenaCampaignTest, OnceTheDoorIsOpenThePlayerWalksOutOverTheStripAndWins) {
  Arena* arena = open_level("level_6");
  arena->on_throw_requested();
  arena->first_ball()->travel_velocity = glm::vec3(0.0f);
  game::Player* player = arena->player();
  player->set_global_position({0, 1, 11});
  // Facing the door, walking: the glass stops the player while it stands.
  game::CameraRig* rig = player->camera_rig();
  rig->look_at({0, 1, 30});
  // Looking at a distant point can also tilt the camera. Keeping the yaw alone leaves the view
  // level and pointed at the door, which is the way "move_forward" is meant to go.
  rig->set_rotation_euler({0.0f, rig->rotation_euler().y, 0.0f});
  tree.input().action_press("move_forward");
  // 120 frames are two seconds of walking from z = 11. The player must still be short of z = 15,
  // and the key stays down so that the same walk goes on once the door opens.
  frames(120);
  EXPECT_LT(player->global_position().z, 15.0f);
  EXPECT_EQ(clears, 0);
  for (int i = 0; i < 20; ++i) state().register_door_hit();
  // The loop ends at the first clear or after 240 frames, which is four seconds. The position
  // checked below is therefore the one where the player won, not one reached by walking on.
  for (int i = 0; i < 240 && clears == 0; ++i) frames(1);
  tree.input().action_release("move_forward");
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(state().phase, Phase::WON);
  // Out past the door's outer face, standing at floor level.
  EXPECT_GT(player->global_position().z, 15.5f);
  EXPECT_TRUE(player->is_on_floor());
}

TEST_F(ArenaCampaignTest, TheBotsLevelSpawnsTenBotsFirstAndClearsAtTheLast) {
  // A text left over from earlier shows whether the objective writes while aiming: it would be
  // replaced by any write, even of an empty string.
  state().level_objective_status_text = "from before";
  Arena* arena = open_level("level_7");
  auto* objective = dynamic_cast<game::BotsClearedObjective*>(arena->level_objective());
  ASSERT_NE(objective, nullptr);
  // Out and counted before the objective, which comes after them under the arena.
  const std::vector<Bot*> out = bots();
  // This stops the test on a wrong count, because the steps below walk this list and take its last
  // element.
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(state().bots_remaining, 10);
  for (Bot* bot : out) {
    EXPECT_EQ(bot->parent(), arena);
    EXPECT_LT(bot->index_in_parent(), objective->index_in_parent());
    const glm::vec3 p = bot->global_position();
    EXPECT_FLOAT_EQ(p.y, Bot::HALF_HEIGHT);
    EXPECT_TRUE(std::abs(p.x) <= 9.0f && std::abs(p.z) <= 9.0f) << p.x << "," << p.z;
  }
  // Nothing is said while aiming.
  frames(3);
  EXPECT_EQ(state().level_objective_status_text, "from before");
  arena->on_throw_requested();
  frames(1);
  EXPECT_EQ(state().level_objective_status_text, "Coins remaining: 10 / 10");
  // Changing the skin changes the noun in the status text from coins to robots, while the count
  // stays at 10 / 10.
  state().set_bot_skin("Robot");
  frames(1);
  EXPECT_EQ(state().level_objective_status_text, "Robots remaining: 10 / 10");

  game::Ball ball;
  engine::KinematicCollision3D hit;
  // With ten bots, i + 1 < 10 lets i run from 0 to 8, so nine are hit and the last is spared. No
  // frame runs inside the loop, and the pointer used afterwards belongs to the bot that was not
  // hit.
  for (size_t i = 0; i + 1 < out.size(); ++i) out[i]->on_ball_impact(ball, hit);
  frames(1);
  EXPECT_EQ(state().level_objective_status_text, "Robots remaining: 1 / 10");
  EXPECT_EQ(clears, 0);
  EXPECT_EQ(effect_plays("bot_kill"), 9);
  out.back()->on_ball_impact(ball, hit);
  frames(3);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(state().phase, Phase::WON);
  EXPECT_TRUE(services->level_progress.is_cleared("level_7"));
  EXPECT_TRUE(bots().empty());
}

}  // namespace
