/*
 * Drives a whole player through input actions, touch events and game phases, and checks the body,
 * camera and model that result. The arithmetic is checked first, through static functions that
 * take a state and a step and return the next state. The later tests press an action, run frames
 * at 60 per second and read positions, capsule size, arm length or opacity, so expected values are
 * mostly rate times frames. Many begin with two frames so that the body is on the floor before
 * anything is pressed. Shared game state carries the phase and the facing preference, and the
 * services carry the options.
 */
#include "game/actors/player.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/physics/spring_arm_3d.hpp"
#include "engine/render/camera_3d.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/free_roam_movement_mode.hpp"
#include "game/actors/motion_math.hpp"
#include "game/ui/touch_action_button.hpp"
#include "game/ui/touch_joystick.hpp"
#include "player_world.hpp"

using game::Player;
using game::ViewMode;

namespace {

constexpr double STEP = 1.0 / 60.0;

// The HUD's on-screen controls, handed to the player as the arena does.
struct TouchWorld : PlayerWorld {
  static constexpr glm::vec2 STICK_CENTRE{200.0f, 500.0f};
  static constexpr glm::vec2 JUMP_AT{1060.0f, 540.0f};
  static constexpr glm::vec2 DUCK_AT{1060.0f, 640.0f};
  static constexpr glm::vec2 SPRINT_AT{1060.0f, 440.0f};

  // Controls are children of the scene; the player and its movement mode receive plain pointers to
  // them. Sprint and stick go to the movement mode, jump and duck to the player itself, so
  // replacing the mode would lose the first two.
  TouchWorld() {
    stick = button_at<game::TouchJoystick>(STICK_CENTRE, {200.0f, 200.0f}, "TouchJoystick");
    jump = button_at<game::TouchActionButton>(JUMP_AT, {120.0f, 80.0f}, "JumpButton");
    // The trailing true makes this button a toggle, unlike the jump and sprint buttons.
    duck = button_at<game::TouchActionButton>(DUCK_AT, {120.0f, 80.0f}, "DuckButton", "Duck", true);
    sprint = button_at<game::TouchActionButton>(SPRINT_AT, {120.0f, 80.0f}, "SprintButton");
    player->movement_mode()->touch_joystick = stick;
    player->movement_mode()->sprint_button = sprint;
    player->jump_button = jump;
    player->duck_button = duck;
  }
  template <class T, class... A>
  T* button_at(glm::vec2 centre, glm::vec2 size, A&&... args) {
    auto* control = scene->emplace_child<T>(std::forward<A>(args)...);
    control->set_position(centre - size / 2.0f);
    control->set_size(size);
    return control;
  }

  game::TouchJoystick* stick;
  game::TouchActionButton* jump;
  game::TouchActionButton* duck;
  game::TouchActionButton* sprint;
};

}  // namespace

TEST(PlayerArithmetic, JumpsOnlyFromTheFloorAndFallsInTheAir) {
  // Arguments are the velocity, whether on the floor, whether a jump is wanted, and the step. On
  // the floor the small fall of -0.3 is dropped; in the air a wanted jump is ignored and gravity
  // takes 9.8 x the step.
  EXPECT_FLOAT_EQ(Player::next_vertical_velocity(-0.3f, true, true, STEP), 6.0f);
  EXPECT_FLOAT_EQ(Player::next_vertical_velocity(-0.3f, true, false, STEP), 0.0f);
  EXPECT_FLOAT_EQ(Player::next_vertical_velocity(2.0f, false, true, STEP), 2.0f - 9.8f / 60.0f);
  EXPECT_FLOAT_EQ(Player::next_vertical_velocity(0.0f, false, false, 0.5), -4.9f);
}

TEST(PlayerArithmetic, FullDuckTakesASixthOfASecondEachWay) {
  float duck = 0.0f;
  for (int step = 1; step <= 10; ++step) {
    // The duck grows by 6 per second, 0.1 per step, so it is 0.9 after the ninth step and full
    // after the tenth.
    duck = Player::next_duck(duck, true, STEP);
    if (step == 9) {
      EXPECT_LT(duck, 1.0f);
    }
  }
  EXPECT_FLOAT_EQ(duck, 1.0f);
  EXPECT_FLOAT_EQ(Player::capsule_height(duck), 0.8f);
  // Shrinking from 2.0 to 0.8 about the centre would lift the feet, so the shape moves down by
  // half the difference: (2.0 - 0.8) / 2 = 0.6. The model is squashed by the same ratio, 0.8 / 2.0
  // = 0.4.
  EXPECT_FLOAT_EQ(Player::shape_offset(glm::vec3(0.0f), 0.8f).y, -0.6f);
  EXPECT_FLOAT_EQ(Player::model_height_scale(duck), 0.4f);
  EXPECT_FLOAT_EQ(Player::capsule_height(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(Player::shape_offset(glm::vec3(0.0f), 2.0f).y, 0.0f);
  for (int step = 0; step < 10; ++step) duck = Player::next_duck(duck, false, STEP);
  EXPECT_FLOAT_EQ(duck, 0.0f);
}

TEST(PlayerArithmetic, FullLeanTakesATenthOfASecondAlongAStraightLine) {
  glm::vec3 lean(0.0f);
  // The lean moves 6 units per second, 0.1 per step, so six steps cover the full 0.6.
  for (int step = 0; step < 6; ++step) lean = Player::next_lean(lean, {1.0f, 0.0f}, STEP);
  EXPECT_NEAR(lean.x, 0.6f, 1e-5f);
  // Leaning forward-left from there heads straight for the new target, never upward.
  const glm::vec3 target(-0.6f, 0.0f, -0.6f);
  const glm::vec3 next = Player::next_lean(lean, {-1.0f, -1.0f}, STEP);
  EXPECT_FLOAT_EQ(next.y, 0.0f);
  EXPECT_NEAR(glm::length(next - lean), 0.1f, 1e-5f);
  // A dot product of 1 between unit vectors means the step points exactly at the target. Easing
  // each axis on its own would bend the path.
  EXPECT_NEAR(glm::dot(glm::normalize(next - lean), glm::normalize(target - lean)), 1.0f, 1e-5f);
  const glm::vec3 offset = Player::shape_offset(lean, 2.0f);
  EXPECT_FLOAT_EQ(offset.x, lean.x);
  EXPECT_FLOAT_EQ(offset.z, lean.z);
}

TEST(PlayerArithmetic, ModelTurnsWithTheCameraAndHalfATurnWhenFacingIt) {
  const float pi = glm::pi<float>();
  // The yaw is the camera's, plus the offset of the model's own front, plus pi when it should face
  // the camera. The sum is not wrapped, so 0.5 + 2 pi is expected as it stands.
  EXPECT_FLOAT_EQ(Player::model_yaw(0.5f, 0.0f, false), 0.5f);
  EXPECT_FLOAT_EQ(Player::model_yaw(0.5f, pi, false), 0.5f + pi);
  EXPECT_FLOAT_EQ(Player::model_yaw(0.5f, pi, true), 0.5f + 2.0f * pi);
}

TEST(PlayerArithmetic, ArmLengthsAndExtraHeightsFollowZoomAndRoomScale) {
  struct Case {
    ViewMode mode;
    float zoom, scale, length, extra;
  };
  // In third person the arm runs from 4 to 12 x scale with the zoom: 4 + 8 x 0.15 = 5.2, and at
  // scale 0.49 the far end is 5.88. Extra height is 0.6 x zoom and ignores the scale. First person
  // ignores the zoom and uses 0.1 x scale.
  const Case cases[] = {
      {ViewMode::THIRD_PERSON, 0.15f, 1.0f, 5.2f, 0.09f},
      {ViewMode::THIRD_PERSON, 1.0f, 1.0f, 12.0f, 0.6f},
      {ViewMode::THIRD_PERSON, 0.0f, 1.0f, 4.0f, 0.0f},
      {ViewMode::THIRD_PERSON, 1.0f, 0.49f, 5.88f, 0.6f},
      {ViewMode::THIRD_PERSON, 1.0f, 0.4f, 5.0f, 0.6f},  // the far end never below 5
      {ViewMode::THIRD_PERSON, 1.0f, 1.6889f, 20.2668f, 0.6f},
      {ViewMode::FIRST_PERSON, 1.0f, 1.0f, 0.1f, 0.0f},
      {ViewMode::FIRST_PERSON, 0.15f, 0.7f, 0.07f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Player::spring_length_for(c.mode, c.zoom, c.scale), c.length, 1e-4f)
        << c.zoom << " " << c.scale;
    EXPECT_NEAR(Player::extra_height_for(c.mode, c.zoom), c.extra, 1e-6f) << c.zoom;
  }
}

TEST(PlayerArithmetic, ZoomStaysWithinItsRange) {
  float zoom = 0.15f;
  // A notch is worth 0.1, so five notches in from 0.15 would give -0.35 without the clamp.
  for (int notch = 0; notch < 5; ++notch) zoom = Player::zoom_after(zoom, -1.0f);
  EXPECT_FLOAT_EQ(zoom, 0.0f);
  EXPECT_NEAR(Player::zoom_after(0.15f, 2.0f), 0.35f, 1e-6f);
  EXPECT_FLOAT_EQ(Player::zoom_after(0.95f, 3.0f), 1.0f);
}

TEST(Player, IsTheBodyTheBallsLookFor) {
  PlayerWorld world;
  world.frames(1);
  // The group name and the layer are what other bodies use to find the player, so changing either
  // here means changing it for them too.
  EXPECT_EQ(world.tree.get_first_node_in_group("player"), world.player);
  EXPECT_EQ(world.player->collision_layer, 2u);
  EXPECT_EQ(world.player->collision_mask, 1u);
  auto* hurtbox = world.player->get_node<engine::CollisionShape3D>("Hurtbox");
  ASSERT_NE(hurtbox, nullptr);
  EXPECT_EQ(hurtbox, world.player->hurtbox());
  ASSERT_NE(world.player->capsule(), nullptr);
  EXPECT_FLOAT_EQ(world.player->capsule()->height(), 2.0f);
  EXPECT_FLOAT_EQ(world.player->capsule()->radius(), Player::CAPSULE_RADIUS);
}

TEST(Player, DucksItsOwnCopyOfACapsuleItWasGiven) {
  PlayerWorld world;
  auto shared = std::make_shared<engine::CapsuleShape3D>(Player::CAPSULE_RADIUS, 2.0f);
  auto second = std::make_unique<Player>(false, "Second");
  // The shape is set before the player enters the tree, and the copy is in place once add_child
  // returns. Without it, a duck would shrink the capsule of everything else that shares the shape.
  second->hurtbox()->set_shape(shared);
  // Five units to the side keeps the second body clear of the world's first player, which ducks on
  // the same action.
  second->position = {5.0f, 1.0f, 0.0f};
  auto* player = static_cast<Player*>(world.scene->add_child(std::move(second)));
  EXPECT_NE(player->hurtbox()->shape(), shared);
  world.tree.input().action_press("dodge_duck");
  world.frames(10);
  EXPECT_FLOAT_EQ(player->capsule()->height(), 0.8f);
  EXPECT_FLOAT_EQ(shared->height(), 2.0f);
}

TEST(Player, WalksJumpsLandsAndStaysOnTheFloor) {
  PlayerWorld world;
  Player& player = *world.player;
  world.frames(2);
  ASSERT_TRUE(player.is_on_floor());
  // Standing still for a while: on the floor at every step, not sinking or drifting.
  for (int i = 0; i < 120; ++i) {
    world.frames(1);
    ASSERT_TRUE(player.is_on_floor()) << "frame " << i;
  }
  EXPECT_NEAR(player.position.y, 1.0f, 0.02f);

  // One second forward with the camera looking down -z.
  world.tree.input().action_press("move_forward");
  world.frames(60);
  world.tree.input().action_release("move_forward");
  EXPECT_NEAR(player.position.z, -4.0f, 0.1f);
  EXPECT_NEAR(player.position.x, 0.0f, 1e-3f);
  EXPECT_TRUE(player.is_on_floor());

  // A jump: up at 6 units per second, over in 2 x 6 / 9.8 = 1.22 s, back on the floor.
  world.tree.input().action_press("dodge_jump");
  world.frames(1);
  EXPECT_FALSE(player.is_on_floor());
  // One step at 6 units per second lifts the body by about 0.1, to y 1.1.
  EXPECT_GT(player.position.y, 1.05f);
  float highest = player.position.y;
  int airborne_frames = 1;
  // The frame limit ends the loop if the body never lands; the checks below then fail instead of
  // the test hanging.
  while (!player.is_on_floor() && airborne_frames < 200) {
    world.frames(1);
    highest = std::max(highest, player.position.y);
    ++airborne_frames;
  }
  // The peak is v² / 2g = 36 / 19.6 = 1.84 above the standing height of 1. The flight of 1.22 s at
  // 60 frames per second gives the 73 frames.
  EXPECT_NEAR(highest, 1.0f + 6.0f * 6.0f / (2.0f * 9.8f), 0.1f);
  EXPECT_NEAR(airborne_frames, 73, 3);
  EXPECT_NEAR(player.position.y, 1.0f, 0.02f);
  // Holding the key does not jump again: the press was used up.
  world.frames(30);
  EXPECT_TRUE(player.is_on_floor());
  world.tree.input().action_release("dodge_jump");
}

TEST(Player, AKeyPressInTheAirIsLost) {
  PlayerWorld world;
  world.frames(2);
  world.hold("dodge_jump", 10);
  // The second press falls while the body is airborne. Kept for later, it would cause a jump in
  // one of the ten frames after landing.
  world.hold("dodge_jump", 1);
  world.until_landed();
  for (int i = 0; i < 10; ++i) {
    world.frames(1);
    EXPECT_TRUE(world.player->is_on_floor()) << "frame " << i << " after landing";
  }
}

TEST(Player, JumpCanBeSwitchedOff) {
  PlayerWorld world;
  world.player->enable_jump = false;
  world.frames(2);
  world.tree.input().action_press("dodge_jump");
  world.frames(5);
  EXPECT_TRUE(world.player->is_on_floor());
  EXPECT_NEAR(world.player->position.y, 1.0f, 0.02f);
}

TEST(Player, LeanAndDuckShapeTheHurtboxAlongTheBodysOwnAxes) {
  PlayerWorld world;
  Player& player = *world.player;
  // The camera faces +x; a lean to the right still goes along the body's own x axis.
  player.camera_rig()->rotation =
      glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
  world.frames(2);
  world.tree.input().action_press("dodge_lean_right");
  world.tree.input().action_press("dodge_duck");
  // Ten steps complete the duck, which is the slower of the two; the lean is there after six.
  world.frames(10);
  const glm::vec3 hurtbox = player.hurtbox()->position;
  EXPECT_NEAR(hurtbox.x, 0.6f, 1e-5f);
  EXPECT_NEAR(hurtbox.z, 0.0f, 1e-5f);
  EXPECT_NEAR(hurtbox.y, -0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(player.capsule()->height(), 0.8f);
  // The model takes the hurtbox's offset and height, so what is seen matches what can be hit.
  EXPECT_EQ(player.mesh()->position, hurtbox);
  EXPECT_FLOAT_EQ(player.mesh()->scale.y, 0.4f);
  // The eyes follow: 0.8 above the capsule's centre plus the third-person lift.
  const glm::vec3 eyes = player.camera_rig()->position;
  EXPECT_NEAR(eyes.x, 0.6f, 1e-5f);
  // The capsule's centre sits at -0.6 when ducked, so the eyes are at 0.2 plus the lift.
  EXPECT_NEAR(eyes.y, -0.6f + 0.8f + player.extra_height(), 1e-5f);
  // The capsule's bottom stays on the floor: the body neither rises nor falls.
  EXPECT_NEAR(player.position.y, 1.0f, 0.02f);
  EXPECT_TRUE(player.is_on_floor());

  world.tree.input().release_all();
  // Both ease back at the rate they came, so ten frames are enough to stand upright again.
  world.frames(10);
  EXPECT_NEAR(player.hurtbox()->position.x, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(player.capsule()->height(), 2.0f);
  EXPECT_FLOAT_EQ(player.mesh()->scale.y, 1.0f);
}

TEST(Player, SwitchedOffLeanAndDuckLeaveTheHurtboxUpright) {
  PlayerWorld world;
  world.player->enable_lean = false;
  world.player->enable_duck = false;
  world.tree.input().action_press("dodge_lean_left");
  world.tree.input().action_press("dodge_duck");
  world.frames(20);
  // An exact comparison: with the switches off the offset is never moved, not even by a rounding
  // error.
  EXPECT_EQ(world.player->hurtbox()->position, glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(world.player->capsule()->height(), 2.0f);
  EXPECT_FLOAT_EQ(world.player->mesh()->scale.y, 1.0f);
}

TEST(Player, SwitchesViewsAndKeepsTheZoomAcrossThem) {
  PlayerWorld world;
  Player& player = *world.player;
  engine::SpringArm3D& arm = *player.camera_rig()->spring_arm();
  EXPECT_EQ(player.view_mode(), ViewMode::THIRD_PERSON);
  EXPECT_NEAR(arm.spring_length, 5.2f, 1e-5f);
  // The lift is still 0 although the arm already has its length; it first appears when a room
  // scale is set, as 0.6 x 0.15 = 0.09.
  EXPECT_FLOAT_EQ(player.extra_height(), 0.0f);
  player.set_room_scale(1.0f);
  EXPECT_NEAR(arm.spring_length, 5.2f, 1e-5f);
  EXPECT_NEAR(player.extra_height(), 0.09f, 1e-6f);
  EXPECT_TRUE(player.mesh()->visible);

  // Two wheel notches away from the player, applied at the next step.
  for (int i = 0; i < 2; ++i) {
    engine::InputEventMouseButton wheel(engine::MouseButton::WHEEL_DOWN, true, {0.0f, 0.0f});
    world.tree.input_event(wheel);
  }
  world.frames(1);
  EXPECT_NEAR(player.third_person_zoom(), 0.35f, 1e-6f);
  EXPECT_NEAR(arm.spring_length, 4.0f + 8.0f * 0.35f, 1e-5f);

  world.hold("toggle_view", 1);
  EXPECT_EQ(player.view_mode(), ViewMode::FIRST_PERSON);
  // The third-person zoom is left untouched here, which lets the way back restore the same arm
  // length.
  EXPECT_NEAR(arm.spring_length, 0.1f, 1e-6f);
  EXPECT_FLOAT_EQ(player.extra_height(), 0.0f);
  // The camera sits at the head in this view, so the model is hidden altogether.
  EXPECT_FALSE(player.mesh()->visible);

  // The wheel does nothing in first person, and its notches are dropped.
  engine::InputEventMouseButton wheel(engine::MouseButton::WHEEL_UP, true, {0.0f, 0.0f});
  world.tree.input_event(wheel);
  world.frames(1);
  EXPECT_NEAR(player.third_person_zoom(), 0.35f, 1e-6f);
  EXPECT_NEAR(arm.spring_length, 0.1f, 1e-6f);

  // Had the notch been stored, it would show up now as a zoom of 0.25 and a shorter arm.
  player.cycle_view();
  EXPECT_EQ(player.view_mode(), ViewMode::THIRD_PERSON);
  EXPECT_NEAR(arm.spring_length, 4.0f + 8.0f * 0.35f, 1e-5f);
  EXPECT_TRUE(player.mesh()->visible);

  player.set_room_scale(0.49f);
  // In a room of scale 0.49 the far end drops to 12 x 0.49 = 5.88, which leaves a range of 1.88
  // above the near end of 4.
  EXPECT_NEAR(arm.spring_length, 4.0f + 1.88f * 0.35f, 1e-5f);
}

// The camera never shows the inside of the body, and while aiming a body that covers the
// middle of the screen is see-through. A standing capsule of radius 0.4 from y 0.4 to 1.6.
TEST(PlayerArithmetic, TheBodyFadesNearTheCameraAndClearsTheAimWhileAiming) {
  const glm::vec3 bottom(0.0f, 0.4f, 0.0f), top(0.0f, 1.6f, 0.0f);
  const glm::vec3 ahead(0.0f, 0.0f, -1.0f);
  struct Case {
    const char* what;
    glm::vec3 camera, direction;
    bool aiming;
    float opacity;
  };
  // Opacity falls in a straight line with the distance from the capsule's axis, from 1 at 2.5 m to
  // 0 at 1 m: (1.75 - 1) / 1.5 = 0.5. While aiming, a line of sight through the capsule caps it at
  // 0.3, but being close still wins, as the row inside the body shows. The head rows look along y
  // 1.9, only 0.3 above the axis's end and so within the radius of 0.4.
  const Case cases[] = {
      {"far behind, looking past", {0, 1.9f, 5}, {0, 0, -1}, false, 1.0f},
      {"far behind, the head in the middle, playing", {0, 1.9f, 5}, ahead, false, 1.0f},
      {"far behind, the head in the middle, aiming", {0, 1.9f, 5}, ahead, true, 0.3f},
      {"far behind, aiming past the body", {2.0f, 1.9f, 5}, ahead, true, 1.0f},
      {"aiming, the body behind the camera", {0, 1.0f, -3}, ahead, true, 1.0f},
      {"at the fade's start, 2.5 m from the body's axis", {0, 1.0f, 2.5f}, {0, 0, 1}, false, 1.0f},
      {"halfway in", {0, 1.0f, 1.75f}, {0, 0, 1}, false, 0.5f},
      {"a metre from the axis", {0, 1.0f, 1.0f}, {0, 0, 1}, false, 0.0f},
      {"touching the surface", {0, 1.0f, 0.5f}, {0, 0, 1}, false, 0.0f},
      {"inside", {0, 1.0f, 0.1f}, {0, 0, 1}, true, 0.0f},
      {"looking up from the feet", {0, 0.1f, 0.2f}, {0, 1, 0}, false, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Player::body_opacity(c.camera, glm::normalize(c.direction), bottom, top, 0.4f,
                                     c.aiming),
                c.opacity, 1e-4f)
        << c.what;
}

// The fade acts on the model container, whatever model it holds.
TEST(Player, TheModelFadesWhenTheArmPullsTheCameraIntoTheBody) {
  PlayerWorld world;
  Player& player = *world.player;
  player.set_room_scale(1.0f);
  world.state().phase = game::Phase::PLAYING;
  world.frames(3);
  EXPECT_FLOAT_EQ(player.mesh()->opacity, 1.0f);
  // A wall right behind the player: the arm pulls the camera in to the body.
  auto* wall = world.scene->emplace_child<engine::StaticBody3D>("Wall");
  // The box is 0.2 thick, so its near face lies at z 0.8. The camera looks along -z, which puts
  // the wall on its side of the body.
  wall->position = {0.0f, 1.0f, 0.9f};
  wall->emplace_child<engine::CollisionShape3D>(
      "Shape", std::make_shared<engine::BoxShape3D>(glm::vec3(10.0f, 10.0f, 0.2f)));
  world.frames(3);
  EXPECT_LT(player.mesh()->opacity, 0.5f);
  // Deletion is deferred, so the arm can only lengthen in the frames that follow. The pointer must
  // not be used after this.
  wall->queue_free();
  world.frames(3);
  EXPECT_FLOAT_EQ(player.mesh()->opacity, 1.0f);
  // With the wall gone the camera is far enough away, so any fading now comes from aiming alone.
  // One frame is enough to see it, before the view has moved aside.
  world.state().phase = game::Phase::AIMING;
  world.frames(1);
  EXPECT_FLOAT_EQ(player.mesh()->opacity, Player::SEE_THROUGH_OPACITY)
      << "aiming over the player's head";
  // Then the view moves over the shoulder: the body leaves the middle of the screen, and
  // the view keeps its direction, so the throw goes where the crosshair points.
  const glm::vec3 before = player.camera_rig()->camera()->view_direction();
  world.frames(30);
  EXPECT_FLOAT_EQ(player.mesh()->opacity, 1.0f);
  EXPECT_NEAR(player.camera_rig()->spring_arm()->get_hit_side(), Player::AIM_SHOULDER_OFFSET,
              1e-4f);
  // Moving sideways must shift the camera without turning it; a turn would change where the throw
  // goes.
  EXPECT_LT(glm::distance(player.camera_rig()->camera()->view_direction(), before), 1e-5f);
  world.state().phase = game::Phase::PLAYING;
  // Leaving the aim has to bring the shoulder offset back to zero, or each throw would leave the
  // view off centre.
  world.frames(30);
  EXPECT_NEAR(player.camera_rig()->spring_arm()->get_hit_side(), 0.0f, 1e-4f);
}

// A wall behind the player holds the arm short: the nearer the camera comes, the fainter
// the body, gone within a metre, and the view rises over the shoulder.
TEST(Player, AnArmHeldShortFadesTheBodyAndRaisesTheView) {
  struct Case {
    float wall;  // the wall's face behind the player, metres; 0: no wall
    float arm, opacity_lo, opacity_hi, rise;
  };
  // The arm stops 0.25 short of the wall: 2.0 gives 1.75. The rise follows the same span as the
  // fade, up to 0.35: at 1.75 it is 0.35 x (2.5 - 1.75) / 1.5 = 0.175. Opacity gets a range
  // because it depends on the camera's distance from the body, height included, and not on the arm
  // length alone.
  const Case cases[] = {
      {0.0f, 5.2f, 1.0f, 1.0f, 0.0f},    {3.5f, 3.25f, 1.0f, 1.0f, 0.0f},
      {2.5f, 2.25f, 0.8f, 0.9f, 0.06f},  {2.0f, 1.75f, 0.45f, 0.65f, 0.18f},
      {1.5f, 1.25f, 0.1f, 0.4f, 0.29f},  {1.2f, 0.95f, 0.0f, 0.2f, 0.35f},
      {1.0f, 0.75f, 0.0f, 0.0f, 0.35f},  {0.7f, 0.45f, 0.0f, 0.0f, 0.35f},
  };
  for (const Case& c : cases) {
    // A new world for each row, so that no wall, arm length or rise carries over from the one
    // before.
    PlayerWorld world;
    Player& player = *world.player;
    player.set_room_scale(1.0f);
    world.state().phase = game::Phase::PLAYING;
    if (c.wall > 0.0f) {
      auto* wall = world.scene->emplace_child<engine::StaticBody3D>("Wall");
      // The box reaches 0.1 either side of its centre, so adding 0.1 puts its face at the distance
      // in the table.
      wall->position = {0.0f, 1.0f, c.wall + 0.1f};
      wall->emplace_child<engine::CollisionShape3D>(
          "Shape", std::make_shared<engine::BoxShape3D>(glm::vec3(10.0f, 10.0f, 0.2f)));
    }
    // Long enough for the arm and the rise to settle before they are measured.
    world.frames(40);
    SCOPED_TRACE(testing::Message() << "wall at " << c.wall);
    EXPECT_NEAR(player.camera_rig()->spring_arm()->get_hit_length(), c.arm, 0.06f);
    EXPECT_GE(player.mesh()->opacity, c.opacity_lo);
    EXPECT_LE(player.mesh()->opacity, c.opacity_hi);
    EXPECT_NEAR(player.shoulder_rise(), c.rise, 0.02f);
  }
}

TEST(Player, FacingActionFlipsThePreferenceAndTurnsTheModel) {
  PlayerWorld world;
  Player& player = *world.player;
  player.camera_rig()->rotation = glm::angleAxis(0.3f, glm::vec3(0.0f, 1.0f, 0.0f));
  world.frames(1);
  // The default character faces the viewer in its own frame: half a turn shows its back.
  EXPECT_FLOAT_EQ(player.character_native_offset(), glm::pi<float>());
  // yaw_of reports an angle within half a turn either way, so 0.3 + pi reads as 0.3 - pi. Facing
  // the camera adds another pi, and the full turn reads as 0.3 again.
  EXPECT_NEAR(game::yaw_of(player.mesh()->rotation), 0.3f - glm::pi<float>(), 1e-5f);
  world.tree.input().action_press("toggle_facing");
  world.frames(1);
  EXPECT_TRUE(world.state().character_faces_camera);
  EXPECT_NEAR(game::yaw_of(player.mesh()->rotation), 0.3f, 1e-5f);
  world.frames(3);  // held, not pressed again
  EXPECT_TRUE(world.state().character_faces_camera);
  world.tree.input().action_release("toggle_facing");
  // The method flips the same preference as the action, here back to false.
  player.toggle_facing();
  EXPECT_FALSE(world.state().character_faces_camera);
}

TEST(Player, WithoutACameraRigStillMovesButHasNoViews) {
  // The false argument leaves out the rig. The three calls below must then do nothing at all, so
  // the view mode and the zoom keep their starting values.
  PlayerWorld world(false);
  Player& player = *world.player;
  EXPECT_EQ(player.camera_rig(), nullptr);
  player.set_room_scale(2.0f);
  player.cycle_view();
  player.adjust_zoom(3.0f);
  EXPECT_EQ(player.view_mode(), ViewMode::THIRD_PERSON);
  EXPECT_FLOAT_EQ(player.third_person_zoom(), 0.15f);
  world.frames(2);
  world.tree.input().action_press("move_right");
  world.frames(30);
  // With no rig to give a yaw, right is the world's +x: 30 frames at 4 units per second make 2.
  EXPECT_NEAR(player.position.x, 2.0f, 0.1f);
}

TEST(Player, TakesAnotherMovementModeInPlace) {
  PlayerWorld world;
  Player& player = *world.player;
  // The player takes ownership and returns a plain pointer to the same object. It also has to sit
  // under the name MovementMode, where lookups by path expect it.
  auto* mode = player.set_movement_mode(std::make_unique<game::FreeRoamMovementMode>());
  EXPECT_EQ(player.movement_mode(), mode);
  EXPECT_EQ(player.get_node<game::MovementMode>("MovementMode"), mode);
  // Free roam ignores the camera's yaw: forward is always -z.
  player.camera_rig()->rotation =
      glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
  world.frames(2);
  world.tree.input().action_press("move_forward");
  world.frames(30);
  EXPECT_NEAR(player.position.z, -2.0f, 0.1f);
  EXPECT_NEAR(player.position.x, 0.0f, 1e-3f);
}

TEST(PlayerTouch, AJumpTappedInTheAirIsKeptForTheLandingAndCountsOnce) {
  TouchWorld world;
  world.frames(2);
  world.hold("dodge_jump", 1);
  ASSERT_FALSE(world.player->is_on_floor());
  world.frames(10);
  // Unlike a key press, a tap in the air is stored, but as a single flag: three taps are worth one
  // jump.
  for (int i = 0; i < 3; ++i) world.tap(1, TouchWorld::JUMP_AT);
  EXPECT_GT(world.until_landed(), 0);
  // The step after landing takes the kept press and leaves the floor again.
  world.frames(1);
  EXPECT_FALSE(world.player->is_on_floor());
  // until_landed returns the frames it ran, so a full flight of 73 shows a complete second jump.
  // The ten quiet frames after it show that the other taps were not queued.
  EXPECT_NEAR(world.until_landed(), 73, 3);
  for (int i = 0; i < 10; ++i) {
    world.frames(1);
    EXPECT_TRUE(world.player->is_on_floor());
  }
}

TEST(PlayerTouch, WithJumpOffATapOnTheFloorIsThrownAway) {
  TouchWorld world;
  world.player->enable_jump = false;
  world.frames(2);
  world.tap(0, TouchWorld::JUMP_AT);
  world.frames(1);
  EXPECT_TRUE(world.player->is_on_floor());
  // The player reads and drops the press even though jumping is off. Left in the button, it would
  // fire as soon as jumping is switched on again.
  EXPECT_FALSE(world.jump->consume_just_pressed());
  // Switched back on, the old tap does not come back.
  world.player->enable_jump = true;
  world.frames(5);
  EXPECT_TRUE(world.player->is_on_floor());
}

TEST(PlayerTouch, TheDuckButtonDucksWhileOn) {
  TouchWorld world;
  world.frames(2);
  world.tap(0, TouchWorld::DUCK_AT);  // a toggle: on until tapped again
  world.frames(10);
  EXPECT_FLOAT_EQ(world.player->capsule()->height(), 0.8f);
  world.tap(0, TouchWorld::DUCK_AT);
  world.frames(10);
  EXPECT_FLOAT_EQ(world.player->capsule()->height(), 2.0f);
}

TEST(PlayerTouch, TheStickWalksAndShortensKeyDiagonals) {
  TouchWorld world;
  world.frames(2);
  // A finger a third of the stick's reach to the right walks right at half speed,
  // and its drag never turns the camera.
  world.send(engine::InputEventScreenTouch(3, true, TouchWorld::STICK_CENTRE));
  world.send(engine::InputEventScreenDrag(3, TouchWorld::STICK_CENTRE + glm::vec2(33.0f, 0.0f),
                                          {33.0f, 0.0f}));
  // One second at half of 4 units per second makes 2. Taken as a look drag, the same 33 px would
  // have turned the yaw by 0.33 rad.
  world.frames(60);
  EXPECT_NEAR(world.player->position.x, 2.0f, 0.1f);
  EXPECT_FLOAT_EQ(world.player->camera_rig()->yaw(), 0.0f);
  // Lifting the finger brings the stick back to rest; a tilt left over would add to the keys
  // pressed next.
  world.send(engine::InputEventScreenTouch(3, false, TouchWorld::STICK_CENTRE));

  // With the stick attached, a diagonal key pair walks at the plain speed.
  const glm::vec3 start = world.player->position;
  world.tree.input().action_press("move_forward");
  world.tree.input().action_press("move_left");
  world.frames(60);
  const glm::vec3 moved = world.player->position - start;
  // The stick is idle but present, which is enough to cut the diagonal from 5.66 to 4.
  EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), 4.0f, 0.1f);
}

TEST(PlayerTouch, TheSprintButtonSprintsFromRestInAQuarterSecond) {
  TouchWorld world;
  world.frames(2);
  world.send(engine::InputEventScreenTouch(0, true, TouchWorld::SPRINT_AT));
  world.tree.input().action_press("move_forward");
  world.frames(14);
  // After 14 of the 15 steps the speed is 6.72, so the bound of 7.1 fails if the ramp is even one
  // step shorter.
  EXPECT_LT(std::abs(world.player->velocity.z), 7.2f - 0.1f);
  world.frames(1);
  EXPECT_NEAR(world.player->velocity.z, -7.2f, 1e-3f);
  world.send(engine::InputEventScreenTouch(0, false, TouchWorld::SPRINT_AT));
  world.frames(1);
  // Walking does not ease, so the speed falls from 7.2 to 4 within a single step.
  EXPECT_NEAR(world.player->velocity.z, -4.0f, 1e-3f);
}

// Hit, the body stops at once and stays: no walk, no jump, no duck, no lean; a round won
// (out of the door) still walks.
TEST(Player, StandsStillOnceHitButWalksOnOnceWon) {
  PlayerWorld world;
  world.frames(2);
  world.state().phase = game::Phase::LOST;
  // The key is held for half a second, which would carry a living player 2 units; the same hold
  // after the win below does just that.
  world.hold("move_back", 30);
  EXPECT_NEAR(world.player->position.z, 0.0f, 1e-4f);
  world.hold("dodge_jump", 1);
  world.frames(2);
  EXPECT_TRUE(world.player->is_on_floor());
  world.tree.input().action_press("dodge_duck");
  world.tree.input().action_press("dodge_lean_left");
  world.frames(10);
  // The capsule stays at full height, so the hit freezes the dodges as well as the walk.
  EXPECT_FLOAT_EQ(world.player->capsule()->height(), 2.0f);
  EXPECT_NEAR(world.player->hurtbox()->position.x, 0.0f, 1e-5f);
  world.tree.input().action_release("dodge_duck");
  world.tree.input().action_release("dodge_lean_left");

  world.state().phase = game::Phase::WON;
  world.hold("move_back", 30);
  EXPECT_NEAR(world.player->position.z, 2.0f, 0.1f);
}

TEST(ActionLatch, HoldFollowsTheKeyAndToggleFlipsOnEachPress) {
  struct Case {
    bool on, held, just_pressed, toggle, expected;
  };
  // Without toggle the result is simply whether the key is held. With it, only a fresh press flips
  // the state: a key held on from before, or one let go, leaves it alone.
  for (const Case& c : {Case{false, true, true, false, true}, Case{true, false, false, false, false},
                        Case{false, true, true, true, true}, Case{true, true, false, true, true},
                        Case{true, false, false, true, true}, Case{true, true, true, true, false}}) {
    EXPECT_EQ(game::ActionLatch::next(c.on, c.held, c.just_pressed, c.toggle), c.expected)
        << c.on << c.held << c.just_pressed << c.toggle;
  }
}

// With the toggles chosen, a tap of duck or sprint keeps it on until the next tap.
TEST(Player, ToggledDuckAndSprintStayOnBetweenTaps) {
  PlayerWorld world;
  world.services->settings.options.toggle_duck = true;
  world.services->settings.options.toggle_sprint = true;
  world.frames(2);
  // Each tap lasts one frame, so anything still active 30 frames later comes from the latch and
  // not from the key.
  world.hold("dodge_duck", 1);
  world.hold("sprint", 1);
  world.tree.input().action_press("move_forward");
  world.frames(30);
  EXPECT_FLOAT_EQ(world.player->capsule()->height(), 0.8f);
  // Ducking does not slow the sprint; both latches act side by side.
  EXPECT_NEAR(world.player->velocity.z, -7.2f, 1e-3f);
  world.hold("dodge_duck", 1);
  world.hold("sprint", 1);
  world.frames(30);
  EXPECT_FLOAT_EQ(world.player->capsule()->height(), 2.0f);
  EXPECT_NEAR(world.player->velocity.z, -4.0f, 1e-3f);
}

// A hit shakes the view briefly, less and less, and leaves it as it was; never with
// "Reduce motion".
TEST(Player, AHitShakesTheViewUnlessMotionIsReduced) {
  // At the end of the shake the angles are exactly zero, so the view does not jump when it stops.
  EXPECT_EQ(game::CameraRig::shake_angles(game::CameraRig::SHAKE_SECONDS), glm::vec2(0.0f));
  EXPECT_LE(glm::length(game::CameraRig::shake_angles(0.05)), game::CameraRig::SHAKE_ANGLE);
  for (const bool reduce : {false, true}) {
    PlayerWorld world;
    world.services->settings.options.reduce_motion = reduce;
    world.state().phase = game::Phase::PLAYING;
    world.frames(2);
    world.state().register_hit();
    float largest = 0.0f;
    // Half a second covers the whole shake, so the checks after the loop see it finished. The
    // largest angle is kept because a single frame may catch the swing near its middle.
    for (int i = 0; i < 30; ++i) {
      world.frames(1);
      const glm::quat turn = world.player->camera_rig()->camera()->rotation;
      largest = std::max(largest, glm::angle(turn));
    }
    if (reduce) {
      // Compared exactly: with reduced motion the camera is not turned at all, rather than turned
      // a little.
      EXPECT_EQ(largest, 0.0f);
    } else {
      EXPECT_GT(largest, 0.01f);
    }
    EXPECT_FALSE(world.player->camera_rig()->is_shaking());
    // The shake turns the camera node itself, whose resting rotation is the identity (w comes
    // first). A remainder would tilt the view for good and build up with each hit.
    EXPECT_EQ(world.player->camera_rig()->camera()->rotation, glm::quat(1, 0, 0, 0));
  }
}
