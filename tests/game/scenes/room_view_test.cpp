/*
 * Checks the room viewer in two stages: how its command-line arguments become options, and what
 * the scene built from those options shows. The scene tests share a fixture that sets the
 * arguments, opens the view and then advances time in frames of a sixtieth of a second. They look
 * at the camera, the built room with its ring and door, the ring's colours over time, and the
 * bots.
 */
#include "game/scenes/room_view.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera_3d.hpp"
#include "engine/render/directional_light_3d.hpp"
#include "engine/render/environment.hpp"
#include "engine/resources/resources.hpp"
#include "game/actors/bot.hpp"
#include "game/arena/ball_spawner.hpp"
#include "game/arena/escape_door.hpp"
#include "game/arena/room_presets.hpp"
#include "game/arena/room_builder.hpp"
#include "game/services.hpp"
#include "support/files.hpp"

using game::BallSpawner;
using game::RoomView;

TEST(RoomViewOptions, UserArgumentsPickRoomSkinAndLook) {
  struct Case {
    std::vector<std::string> args;
    const char* shape;
    const char* size;
    const char* skin;
    RoomView::Look look;
  };
  // The last row gives the same option twice, and the later one wins. In the row before it,
  // "--room-shape" lacks its value and "look=fire" its dashes, so neither counts.
  const Case cases[] = {
      {{}, "Classic", "Medium", "placeholder", RoomView::Look::DORMANT},
      {{"--room-shape=Octagon", "--room-size=Huge", "--room-skin=wood", "--look=warning"},
       "Octagon",
       "Huge",
       "wood",
       RoomView::Look::WARNING},
      {{"--look=fire", "--autostart"}, "Classic", "Medium", "placeholder", RoomView::Look::FIRE},
      {{"--look=cycle"}, "Classic", "Medium", "placeholder", RoomView::Look::CYCLE},
      // Unknown looks, empty values and other arguments leave the defaults.
      {{"--look=sparkle", "--room-skin=", "--room-shape", "look=fire"},
       "Classic",
       "Medium",
       "placeholder",
       RoomView::Look::DORMANT},
      {{"--look=fire", "--look=dormant"},
       "Classic",
       "Medium",
       "placeholder",
       RoomView::Look::DORMANT},
  };
  for (const Case& c : cases) {
    const RoomView::Options o = RoomView::parse_options(c.args);
    EXPECT_EQ(o.room_shape, c.shape);
    EXPECT_EQ(o.room_size, c.size);
    EXPECT_EQ(o.room_skin, c.skin);
    EXPECT_EQ(o.look, c.look);
  }
}

namespace {

// The tree is declared first because the physics world is built on it, and members are destroyed
// in reverse order.
struct ViewFixture : ::testing::Test {
  engine::SceneTree tree;
  engine::PhysicsWorld world{tree};
  // Without the environment variable the path is relative, so the tests then have to run from the
  // folder that holds assets.
  engine::Resources resources{std::filesystem::path(
      std::getenv("DODGEROOM_ASSETS") ? std::getenv("DODGEROOM_ASSETS") : "assets")};

  // The arguments must be set before the view is made. The scene is in place on return, without a
  // frame being run, and calling this again replaces the view from the call before.
  RoomView* open(std::vector<std::string> args) {
    tree.provide<engine::Resources>(&resources);
    tree.os().set_args(args);
    auto* view = static_cast<RoomView*>(tree.set_current_scene(game::make_room_view(tree)));
    return view;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) tree.frame(1.0 / 60.0);
  }
};

}  // namespace

TEST_F(ViewFixture, StandsInTheRoomCentreFacingTheRing) {
  RoomView* view = open({});
  BallSpawner* spawner = view->builder()->ball_spawner();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(engine::Camera3D::current_in(tree), view->camera());
  const glm::vec3 eye = view->camera()->global_position();
  EXPECT_NEAR(glm::distance(eye, glm::vec3(0, RoomView::EYE_HEIGHT, 0)), 0.0f, 1e-5f);
  const glm::vec3 to_ring = glm::normalize(spawner->global_position() - eye);
  // Both vectors have length 1, so a dot product of 1 means the same direction.
  EXPECT_NEAR(glm::dot(view->camera()->view_direction(), to_ring), 1.0f, 1e-5f);
  // The ring faces the camera.
  EXPECT_LT(glm::dot(spawner->facing(), view->camera()->view_direction()), -0.9f);
  EXPECT_NE(view->find_descendant<engine::DirectionalLight3D>(), nullptr);
  EXPECT_NE(view->find_descendant<engine::WorldEnvironment>(), nullptr);
  EXPECT_NE(view->builder()->floor_material()->albedo_texture, nullptr);
}

TEST_F(ViewFixture, ShowsTheSelectedRoomUnlessAnArgumentSaysOtherwise) {
  // open() provides these as well, but here the services are built before it is called.
  tree.provide<engine::Resources>(&resources);
  game::Services services(tree);
  services.game_state.set_room_shape("Corridor");
  services.game_state.set_room_size("Large");
  services.game_state.set_room_skin("wood");
  // Only the size is given as an argument. It must win over the selected "Large", while shape and
  // skin still come from the selection.
  RoomView* view = open({"--room-size=Small"});
  EXPECT_EQ(view->options().room_shape, "Corridor");
  EXPECT_EQ(view->options().room_size, "Small");
  EXPECT_EQ(view->options().room_skin, "wood");
  const glm::vec3 ring = view->builder()->ball_spawner()->global_position();
  // Comes to -9.6.
  EXPECT_NEAR(ring.z, -15 * 0.7f + 0.9f, 1e-4f);
  EXPECT_NE(view->builder()->wall_material()->albedo_texture, nullptr);
  // The services are local and end with this test, while the tree lives on in the fixture. The
  // view has to go first, while they still exist.
  tree.set_current_scene(nullptr);
}

TEST_F(ViewFixture, OtherRoomsAndSkinsByArgument) {
  RoomView* view = open({"--room-shape=Octagon", "--room-size=Small", "--room-skin=none"});
  EXPECT_NE(view->builder()->get_node("Wall7"), nullptr);
  // Unlike the default skin, "none" leaves the floor without a texture.
  EXPECT_EQ(view->builder()->floor_material()->albedo_texture, nullptr);
  const glm::vec3 ring = view->builder()->ball_spawner()->global_position();
  // Halfway between the two x values is 7.1865, times 0.7 gives 5.031. The inset of 0.9 runs along
  // a diagonal, so its share in x is 0.9 * 0.707 = 0.636, and the ring is expected at about 4.394.
  EXPECT_NEAR(ring.x, (10.163f + 4.21f) / 2 * 0.7f - 0.9f * std::sqrt(0.5f), 1e-3f);
}

TEST_F(ViewFixture, DoorArgumentBuildsTheDoorAndFacesIt) {
  EXPECT_FALSE(RoomView::parse_options({}).door);
  RoomView* view = open({"--room-shape=Corridor", "--door"});
  ASSERT_NE(view->builder()->escape_door(), nullptr);
  // The view looks along +z here, away from the corridor's ring, which sits at negative z.
  EXPECT_NEAR(glm::dot(view->camera()->view_direction(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
  EXPECT_FALSE(view->builder()->escape_door()->is_shattered());
}

// "--open-door" is enough by itself: the door is built without "--door" and is already shattered.
TEST_F(ViewFixture, OpenDoorArgumentShowsTheDoorway) {
  RoomView* view = open({"--room-shape=Corridor", "--open-door"});
  ASSERT_NE(view->builder()->escape_door(), nullptr);
  EXPECT_TRUE(view->builder()->escape_door()->is_shattered());
}

TEST_F(ViewFixture, LooksBeginAfterTheDelay) {
  struct Case {
    const char* arg;
    engine::Color at_start, later;
  };
  const Case cases[] = {
      {"--look=dormant", BallSpawner::DORMANT_COLOR, BallSpawner::DORMANT_COLOR},
      {"--look=warning", BallSpawner::DORMANT_COLOR, BallSpawner::WARNING_COLOR},
      {"--look=fire", BallSpawner::DORMANT_COLOR, BallSpawner::FIRE_COLOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    // Each row gets a new view in the same tree, so its delay starts over and no colour carries
    // over from the row before.
    RoomView* view = open({c.arg});
    run(1);  // the new scene is in place at once; one frame for its coroutines
    BallSpawner* spawner = view->builder()->ball_spawner();
    EXPECT_EQ(spawner->emission_color(), c.at_start);
    // 91 frames since opening, about 1.5 seconds, so the delay must be over by then. The 600
    // frames after that show that a single look stays on and does not fall back.
    run(90);
    EXPECT_EQ(spawner->emission_color(), c.later);
    run(600);
    EXPECT_EQ(spawner->emission_color(), c.later);
  }
}

TEST_F(ViewFixture, CycleRunsWarningFireAndDormantOverAndOver) {
  RoomView* view = open({"--look=cycle"});
  BallSpawner* spawner = view->builder()->ball_spawner();
  // The 0.4 is the time for fire between the warning and the dormant phase. The checks below rely
  // on it: 0.2 after the warning is still fire, 1.0 after it is dormant.
  const double period = RoomView::CYCLE_WARNING_SECONDS + 0.4 + RoomView::CYCLE_DORMANT_SECONDS;
  for (int round = 0; round < 2; ++round) {
    const double t0 = RoomView::LOOK_DELAY + round * period;
    // Runs frames until the tree's total reaches t seconds. The time counts from the tree's first
    // frame, not from the last call, so the calls must come with rising times.
    auto at = [&](double t) {
      while (tree.frames_drawn() / 60.0 < t) tree.frame(1.0 / 60.0);
      return spawner->emission_color();
    };
    EXPECT_EQ(at(t0 + 0.5), BallSpawner::WARNING_COLOR) << round;
    EXPECT_EQ(at(t0 + RoomView::CYCLE_WARNING_SECONDS + 0.2), BallSpawner::FIRE_COLOR) << round;
    EXPECT_EQ(at(t0 + RoomView::CYCLE_WARNING_SECONDS + 1.0), BallSpawner::DORMANT_COLOR) << round;
  }
}

TEST(RoomViewOptions, BotsByCountAndStyle) {
  const RoomView::Options none = RoomView::parse_options({});
  EXPECT_EQ(none.bots, 0);
  EXPECT_EQ(none.bot_skin, "Coin");
  const RoomView::Options some = RoomView::parse_options({"--bots=12", "--bot-skin=Robot"});
  EXPECT_EQ(some.bots, 12);
  EXPECT_EQ(some.bot_skin, "Robot");
  // A value has to be a whole number in range from its first character to its last: "4x" does not
  // count as 4, and 100000 is dropped, not cut down to a limit.
  for (const char* bad : {"--bots=-3", "--bots=many", "--bots=4x", "--bots=100000"})
    EXPECT_EQ(RoomView::parse_options({bad}).bots, 0) << bad;
}

TEST_F(ViewFixture, BotsOfTheStyleWanderTheShownRoom) {
  test_support::TempDir data;
  tree.os().set_data_dir(data.path());
  game::Services services(tree);
  // Seeded before the view is opened, so that the bots' random choices are the same in each run.
  tree.os().seed(7);
  RoomView* view = open({"--room-shape=Octagon", "--room-size=Small", "--bots=6",
                         "--bot-skin=Creature"});
  std::vector<engine::Node*> bots = tree.get_nodes_in_group("bots");
  ASSERT_EQ(bots.size(), 6u);
  const auto* first = static_cast<game::Bot*>(bots.front());
  EXPECT_EQ(first->parent(), view);
  EXPECT_NE(first->get_node("Visual/Creature"), nullptr);
  // The bounds of the room shown, not of the selection the view started from.
  const game::FootprintRect expected = game::Bot::room_bounds_of(
      game::RoomPresets::get_preset("Octagon", "Small"));
  EXPECT_EQ(first->room_bounds().size, expected.size);
  // They wander: on average well over half a metre in a second. (One bot alone may jostle in
  // place for a while against a neighbour, re-picking its heading at every contact.)
  std::vector<glm::vec3> before;
  for (engine::Node* bot : bots) before.push_back(static_cast<game::Bot*>(bot)->global_position());
  run(60);
  // Sums the straight distance from start to end, not the length of the path, so a bot that
  // circles back adds little.
  float travelled = 0.0f;
  for (size_t i = 0; i < bots.size(); ++i)
    travelled += glm::distance(static_cast<game::Bot*>(bots[i])->global_position(), before[i]);
  EXPECT_GT(travelled / static_cast<float>(bots.size()), 0.6f);
  // The view and its bots go while the local services and the temporary folder still exist.
  tree.set_current_scene(nullptr);
}
