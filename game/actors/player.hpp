#pragma once
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/character_body_3d.hpp"
#include "game/actors/action_latch.hpp"
#include "game/actors/view_mode.hpp"

namespace engine {
class AnimationPlayer;
class Resources;
class CollisionShape3D;
class CapsuleShape3D;
}  // namespace engine

namespace game {

class CameraRig;
class MovementMode;
class TouchActionButton;

// The body the user steers and the balls must miss. Each physics step it applies the
// camera input, jumps or falls, walks by its movement mode, slides, and then shapes its
// hurtbox (its own capsule) by leaning and ducking, so a dodge moves exactly what the
// balls measure against.
class Player : public engine::CharacterBody3D {
 public:
  static constexpr float GRAVITY = 9.8f;
  static constexpr float JUMP_VELOCITY = 6.0f;
  static constexpr float LEAN_MAX_OFFSET = 0.6f;
  static constexpr float LEAN_SPEED = 6.0f;
  static constexpr float STAND_HEIGHT = 2.0f;
  static constexpr float CROUCH_HEIGHT = 0.8f;
  static constexpr float DUCK_SPEED = 6.0f;
  static constexpr float EYE_HEIGHT = 0.8f;
  // No wider than half the crouched height, so the ducked capsule is still a capsule.
  static constexpr float CAPSULE_RADIUS = 0.4f;

  static constexpr float FIRST_PERSON_SPRING_LENGTH = 0.1f;
  static constexpr float THIRD_PERSON_MIN_SPRING_LENGTH = 4.0f;
  static constexpr float THIRD_PERSON_MAX_SPRING_LENGTH = 12.0f;
  static constexpr float THIRD_PERSON_MIN_EXTRA_HEIGHT = 0.0f;
  static constexpr float THIRD_PERSON_MAX_EXTRA_HEIGHT = 0.6f;
  static constexpr float ZOOM_STEP = 0.1f;
  static constexpr float INITIAL_THIRD_PERSON_ZOOM = 0.15f;
  // The camera never looks into the body: it fades from this gap to the capsule's surface
  // and is gone from the nearer one on (1 m from the body's axis), faint from 2.5 m.
  static constexpr float BODY_FADE_GAP = 2.1f;
  static constexpr float BODY_HIDE_GAP = 0.6f;
  // An arm held short by a wall lifts the view over the shoulder: from this length down
  // to RISE_FULL_ARM it rises up to SHOULDER_RISE.
  static constexpr float RISE_FROM_ARM = 2.5f;
  static constexpr float RISE_FULL_ARM = 1.0f;
  static constexpr float SHOULDER_RISE = 0.35f;
  // While aiming in the third person the view looks past the right shoulder, so the body
  // covers neither the crosshair nor the ring.
  static constexpr float AIM_SHOULDER_OFFSET = 0.9f;
  // How fast the view moves to and from the shoulder, metres per second.
  static constexpr float SHOULDER_SPEED = 3.0f;
  // While aiming, a body in the way of the screen's middle is drawn see-through.
  static constexpr float SEE_THROUGH_OPACITY = 0.3f;
  // How far ahead of the camera the middle of the screen is looked for.
  static constexpr float AIM_RAY_LENGTH = 200.0f;

  // The character whose clips come one FBX file each, by its own rule.
  static constexpr const char* ANIMATED_CHARACTER = "mixamo_default";
  static constexpr const char* CHARACTER_ANIM_DIR =
      "assets/models/characters_deferred/mixamo_default/anim/";
  static const std::vector<std::pair<std::string, std::string>> CHARACTER_CLIPS;
  // The clip name that service gives every take, in the model and in each clip file.
  static constexpr const char* EXPORTED_CLIP_NAME = "mixamo_com";
  static constexpr const char* ROOT_BONE_TRACK_NAME = "mixamorig1_Hips";
  static constexpr float DUCK_ANIMATION_THRESHOLD = 0.5f;
  static constexpr float MOVING_ANIMATION_THRESHOLD = 0.3f;

  // On collision layer 2 (the escape exit watches it), colliding with the room (layer 1).
  // Builds its parts: "Hurtbox", "Mesh" (the container of the character model, filled at
  // start), "MovementMode" (camera-relative) and, when asked, "CameraRig".
  explicit Player(bool with_camera_rig = true, std::string name = "Player");
  ~Player() override;

  bool enable_jump = true;
  bool enable_lean = true;
  bool enable_duck = true;
  // On-screen buttons handed over by the arena; none by default.
  TouchActionButton* jump_button = nullptr;
  TouchActionButton* duck_button = nullptr;

  engine::CollisionShape3D* hurtbox() const { return _hurtbox; }
  // The hurtbox's capsule; null if something else was put in its place.
  engine::CapsuleShape3D* capsule() const;
  engine::Node3D* mesh() const { return _mesh; }
  // Puts a placeholder (or another container) in place of the model container.
  void set_mesh(std::unique_ptr<engine::Node3D> mesh);
  engine::AnimationPlayer* animation_player() const { return _animation_player; }
  bool has_died() const { return _has_died; }
  float character_native_offset() const { return _character_native_offset; }
  CameraRig* camera_rig() const { return _camera_rig; }
  MovementMode* movement_mode() const { return _movement_mode; }
  // Puts another movement mode in place of the current one (which is freed at once); the
  // touch controls handed to the old one pass to the new one.
  MovementMode* set_movement_mode(std::unique_ptr<MovementMode> mode);

  glm::vec3 lean_offset() const { return _lean_offset; }
  float duck_amount() const { return _duck_amount; }

  // The views. Without a camera rig they change nothing that can be seen.
  void cycle_view();
  void adjust_zoom(float delta_notches);
  void set_room_scale(float scale);
  void toggle_facing();
  // Puts the model of GameState.character_skin_name into the container, in place of the
  // one there, with its clips when it has any.
  void reload_character_skin();
  ViewMode view_mode() const { return _view_mode; }
  float third_person_zoom() const { return _third_person_zoom; }
  float extra_height() const { return _extra_height; }
  float room_scale() const { return _room_scale; }

  // The arithmetic of one step, in plain values.
  // `jump` is a jump wanted and allowed this step; it only counts on the floor.
  static float next_vertical_velocity(float current, bool on_floor, bool jump, double delta);
  // `axes` is (left/right, forward/back) of the lean actions, each in -1..1.
  static glm::vec3 next_lean(glm::vec3 current, glm::vec2 axes, double delta);
  static float next_duck(float current, bool ducking, double delta);
  static float capsule_height(float duck_amount);
  static float model_height_scale(float duck_amount);
  // Where the capsule's centre sits: its bottom stays 1.0 below the origin.
  static glm::vec3 shape_offset(glm::vec3 lean, float height);
  static float model_yaw(float rig_yaw, float native_offset, bool faces_camera);
  static float spring_length_for(ViewMode mode, float zoom, float room_scale);
  static float extra_height_for(ViewMode mode, float zoom);
  static float zoom_after(float zoom, float delta_notches);
  // The clip for the body's state, in priority order: die, jump, duck, walk, idle.
  static std::string pick_animation(bool dead, bool on_floor, float duck_amount,
                                    float horizontal_speed, bool moving_backward);
  // The animation player of a character's model (under `model`) with the six clips set
  // up: mixamo_default's by its own rule, any other character's from its model's clips
  // (CharacterClips); null when the model has none of them.
  static engine::AnimationPlayer* attach_character_animations(engine::Node& model,
                                                              engine::Resources& resources,
                                                              const std::string& name);
  // The keys with their horizontal travel spread over the clip's length taken out.
  static std::vector<glm::vec3> remove_linear_drift(const std::vector<glm::vec3>& positions,
                                                    const std::vector<double>& times);
  // The model's opacity for a camera at `camera` looking along `view_direction` (unit), for
  // a body whose capsule runs from `axis_bottom` to `axis_top` with `radius`: fading as the
  // camera comes within its reach, and see-through where it covers the middle of the
  // screen when `aiming`.
  static float body_opacity(glm::vec3 camera, glm::vec3 view_direction, glm::vec3 axis_bottom,
                            glm::vec3 axis_top, float radius, bool aiming);
  // How far the view rises for an arm that reaches `hit_length` of its `spring_length`.
  static float shoulder_rise_for(float hit_length, float spring_length);
  // Whether the round ended with this body hit: it stands still from then on.
  bool is_hit() const;
  float shoulder_rise() const { return _shoulder_rise; }

 protected:
  void _ready() override;
  void _physics_process(double delta) override;

 private:
  // Gives the animated character's player its six clips: the model's own take as "idle"
  // and one take from each clip file, the walks played on the spot; starts "idle".
  static void _setup_character_animations(engine::AnimationPlayer& player,
                                          engine::Resources& resources);
  void _apply_camera_input();
  void _apply_vertical_velocity(double delta, bool hit);
  void _shape_hurtbox(double delta, bool hit);
  void _follow_shoulder(double delta);
  void _apply_view_mode();
  void _update_character_animation(float horizontal_speed);
  void _fade_body_before_the_camera();

  engine::CollisionShape3D* _hurtbox = nullptr;
  engine::Node3D* _mesh = nullptr;
  CameraRig* _camera_rig = nullptr;
  MovementMode* _movement_mode = nullptr;

  glm::vec3 _lean_offset{0.0f};
  float _duck_amount = 0.0f;
  ActionLatch _duck;
  float _extra_height = 0.0f;
  // The model's own facing correction.
  float _character_native_offset = 0.0f;
  engine::AnimationPlayer* _animation_player = nullptr;
  bool _has_died = false;

  float _shoulder_rise = 0.0f;

  ViewMode _view_mode = ViewMode::THIRD_PERSON;
  float _third_person_zoom = INITIAL_THIRD_PERSON_ZOOM;
  float _room_scale = 1.0f;
};

}  // namespace game
