#include "game/scenes/home_backdrop.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera_3d.hpp"
#include "game/scenes/home_scene.hpp"
#include "game/scenes/room_view.hpp"
#include "game/ui/find_named.hpp"
#include "support/screen_fixture.hpp"

using game::find_named;

namespace {

using HomeBackdropTest = test_support::ScreenFixture;

TEST_F(HomeBackdropTest, BehindTheMenuTheCurrentRoomTurnsSlowly) {
  state().set_room_shape("Octagon");
  state().set_room_size("Large");
  state().set_room_skin("none");
  tree.set_current_scene(game::make_home_scene(tree), "home");
  auto* backdrop = find_named<game::HomeBackdrop>(*tree.current_scene(), "HomeBackdrop");
  ASSERT_NE(backdrop, nullptr);
  const game::RoomView::Options& shown = backdrop->view()->options();
  EXPECT_EQ(shown.room_shape, "Octagon");
  EXPECT_EQ(shown.room_size, "Large");
  EXPECT_EQ(shown.room_skin, "none");
  engine::Camera3D* camera = backdrop->view()->camera();
  EXPECT_EQ(engine::Camera3D::current_in(tree), camera);
  const float yaw = camera->rotation_euler().y;
  frames(60);
  EXPECT_NEAR(camera->rotation_euler().y - yaw, game::HomeBackdrop::TURN_SPEED, 0.01f);
}

TEST(HomeBackdropTurn, TheYawGrowsSteadilyAndStaysWithinOneTurn) {
  EXPECT_FLOAT_EQ(game::HomeBackdrop::yaw_at(0.5f, 10.0),
                  0.5f + 10.0f * game::HomeBackdrop::TURN_SPEED);
  for (double t : {0.0, 100.0, 1.0e4, 1.0e7}) {
    const float yaw = game::HomeBackdrop::yaw_at(3.0f, t);
    EXPECT_LT(std::abs(yaw), 2.0f * static_cast<float>(M_PI)) << t;
  }
}

}  // namespace
