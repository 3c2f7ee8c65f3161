/*
 * Drives the player's body: each physics step turns gathered input into a velocity, slides the
 * body, then reshapes the capsule and moves the mesh and the camera rig to match. The static
 * functions hold the arithmetic and touch no state, while the members around them read input,
 * services and the tree and store the results. Lean, duck, zoom and shoulder rise are kept between
 * steps and eased or clamped there. The rig, the services and the animation player may each be
 * absent, and the code then skips what depends on them.
 */
#include "game/actors/player.hpp"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include <iostream>

#include "engine/animation/animation_player.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/collision_shape_3d.hpp"
#include "engine/physics/shape_3d.hpp"
#include "engine/physics/spring_arm_3d.hpp"
#include "engine/render/camera_3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/render/model.hpp"
#include "engine/resources/resources.hpp"
#include "game/actors/camera_relative_movement_mode.hpp"
#include "game/actors/camera_rig.hpp"
#include "game/actors/motion_math.hpp"
#include "game/names.hpp"
#include "game/services.hpp"
#include "game/skins/character_clips.hpp"
#include "game/skins/character_skins.hpp"
#include "game/ui/touch_action_button.hpp"

namespace game {

// Clip names paired with files under CHARACTER_ANIM_DIR. The names must match what pick_animation
// returns; "idle" is not here because it comes from the character model itself.
const std::vector<std::pair<std::string, std::string>> Player::CHARACTER_CLIPS = {
    {"walk_forward", "walk_forward.fbx"}, {"walk_backward", "walk_backward.fbx"},
    {"jump", "jump.fbx"},                 {"duck", "duck.fbx"},
    {"die", "die.fbx"}};

namespace {

const glm::vec3 UP(0.0f, 1.0f, 0.0f);

}  // namespace

Player::Player(bool with_camera_rig, std::string name) : CharacterBody3D(std::move(name)) {
  // Bot::TOUCH_MASK holds this same value, so changing one without the other would stop bots from
  // noticing the player.
  collision_layer = 2;
  collision_mask = 1;
  add_to_group(GroupNames::PLAYER);
  _hurtbox = emplace_child<engine::CollisionShape3D>(
      "Hurtbox", std::make_shared<engine::CapsuleShape3D>(CAPSULE_RADIUS, STAND_HEIGHT));
  _mesh = emplace_child<engine::Node3D>("Mesh");
  _movement_mode = emplace_child<CameraRelativeMovementMode>();
  if (with_camera_rig) {
    _camera_rig = emplace_child<CameraRig>();
    // Until the arena reports the room's scale, the arm stands where the view would put it.
    _camera_rig->spring_arm()->spring_length =
        spring_length_for(_view_mode, _third_person_zoom, _room_scale);
  }
}

Player::~Player() = default;

// Null when the hurtbox has no shape or one of another kind, so callers check the result.
engine::CapsuleShape3D* Player::capsule() const {
  return dynamic_cast<engine::CapsuleShape3D*>(_hurtbox->shape().get());
}

// The new mode must not be null. The touch controls and the child index are read while the old
// mode is still attached, and the new mode then takes both over, so child order stays the same.
// The returned pointer does not own the mode.
MovementMode* Player::set_movement_mode(std::unique_ptr<MovementMode> mode) {
  mode->touch_joystick = _movement_mode->touch_joystick;
  mode->sprint_button = _movement_mode->sprint_button;
  const size_t index = _movement_mode->index_in_parent();
  remove_child(_movement_mode);
  _movement_mode = static_cast<MovementMode*>(add_child(std::move(mode)));
  move_child(_movement_mode, index);
  return _movement_mode;
}

void Player::set_mesh(std::unique_ptr<engine::Node3D> mesh) {
  const size_t index = _mesh->index_in_parent();
  mesh->set_name("Mesh");
  remove_child(_mesh);
  _mesh = static_cast<engine::Node3D*>(add_child(std::move(mesh)));
  move_child(_mesh, index);
  // The old player may have lived inside the mesh just removed. Animation stays off until
  // reload_character_skin finds a new one.
  _animation_player = nullptr;
}

void Player::_ready() {
  // The view the player chose last time.
  if (Services* services = tree().find<Services>()) {
    _view_mode = services->game_state.view_mode;
    // The hit is felt in the view too, unless the player asked for less motion.
    services->game_state.player_hit.connect(*this, [this, services] {
      if (_camera_rig && !services->settings.options.reduce_motion) _camera_rig->shake();
    });
  }
  // Ducking rewrites the capsule's height, which must touch no other body.
  if (_hurtbox->shape()) _hurtbox->set_shape(_hurtbox->shape()->duplicate());
  reload_character_skin();
}

void Player::reload_character_skin() {
  // A placeholder shape in the container's place stays as it is.
  if (dynamic_cast<engine::MeshInstance3D*>(_mesh)) return;
  // Cleared before the old model goes, so that no pointer into it is left, even when the method
  // returns early for want of resources.
  _animation_player = nullptr;
  while (_mesh->child_count() > 0) _mesh->remove_child(_mesh->child(_mesh->child_count() - 1));
  engine::Resources* resources = tree().find<engine::Resources>();
  const Services* services = tree().find<Services>();
  if (!resources) return;
  const std::string name =
      services ? services->game_state.character_skin_name : CharacterSkins::DEFAULT_NAME;
  if (auto model = CharacterSkins::instantiate_scaled(*resources, name, STAND_HEIGHT))
    _mesh->add_child(std::move(model));
  // Models differ in which way they face at rest; _shape_hurtbox adds this offset to the rig's yaw
  // on each step.
  _character_native_offset = CharacterSkins::native_facing_offset(*resources, name);
  _animation_player = attach_character_animations(*_mesh, *resources, name);
}

// Gives null both when the model has no animation player and when its clips cannot be set up;
// _update_character_animation then does nothing.
engine::AnimationPlayer* Player::attach_character_animations(engine::Node& model,
                                                             engine::Resources& resources,
                                                             const std::string& name) {
  engine::AnimationPlayer* player = CharacterSkins::find_animation_player(model);
  if (!player) return nullptr;
  // This one character gets its moves from separate files; the others are set up from clip names
  // looked up for their skin.
  if (name == ANIMATED_CHARACTER) {
    _setup_character_animations(*player, resources);
    return player;
  }
  return CharacterClips::set_up(*player, CharacterSkins::clip_names(resources, name)) ? player
                                                                                      : nullptr;
}

void Player::_setup_character_animations(engine::AnimationPlayer& player,
                                         engine::Resources& resources) {
  engine::AnimationLibrary& library = player.library();
  // The model's own clip carries the same exported name as the clip in every move file, so it is
  // renamed to "idle" to tell it apart.
  if (auto idle = library.get_animation(EXPORTED_CLIP_NAME)) {
    library.add_animation("idle", idle);
    library.remove_animation(EXPORTED_CLIP_NAME);
  }
  library.remove_animation("Take 001");
  for (const auto& [clip_name, file] : CHARACTER_CLIPS) {
    const std::string path = std::string(CHARACTER_ANIM_DIR) + file;
    std::shared_ptr<engine::Model> model = CharacterSkins::load_model(resources, path);
    std::shared_ptr<engine::Animation> clip;
    if (model)
      for (const auto& [name, animation] : model->animations)
        if (name == EXPORTED_CLIP_NAME && !clip) clip = animation;
    // A file that fails to load or lacks the clip costs only that one move: the loop goes on, and
    // the character stands when the move is asked for.
    if (!clip) {
      if (model)
        std::cerr << "character: " << path << " holds no clip \"" << EXPORTED_CLIP_NAME
                  << "\"; \"" << clip_name << "\" left out\n";
      continue;
    }
    library.add_animation(clip_name, clip);
  }
  for (const char* walk : {"walk_forward", "walk_backward"}) {
    auto clip = library.get_animation(walk);
    if (!clip) continue;
    const int track = clip->find_track(ROOT_BONE_TRACK_NAME, engine::TrackType::POSITION);
    if (track < 0) continue;
    engine::AnimationTrack& keys = clip->tracks[track];
    // The body is moved by its velocity, so a walk that also carried the root bone forward would
    // slide the model off its capsule and jump back at each loop.
    keys.vectors = remove_linear_drift(keys.vectors, keys.times);
  }
  for (const std::string& name : library.animation_names())
    library.get_animation(name)->loop = CharacterClips::loops(name);
  // Played last, once the library holds the renamed clip and the loop flags are set.
  player.play("idle");
}

void Player::_update_character_animation(float horizontal_speed) {
  if (!_animation_player) return;
  const Services* services = tree().find<Services>();
  // Only ever set here, so the death clip stays chosen on later steps whatever the phase becomes.
  if (services && services->game_state.is_game_over()) _has_died = true;
  const bool backward = tree().input().get_axis("move_forward", "move_back") > 0.0f;
  const std::string clip =
      pick_animation(_has_died, is_on_floor(), _duck_amount, horizontal_speed, backward);
  // A clip the character lacks falls back to standing.
  _animation_player->play(_animation_player->has_animation(clip) ? clip : "idle");
}

bool Player::is_hit() const {
  const Services* services = tree().find<Services>();
  return services && services->game_state.phase == Phase::LOST;
}

// The order matters. Look is applied first, so the movement mode reads this step's yaw, and the
// jump test uses the floor contact left by the previous slide. The shoulder rise is worked out
// before _shape_hurtbox adds it to the rig's height, and the fade comes last because it measures
// from the capsule as just reshaped. The hit state is read once, so that all the parts of a step
// agree on it.
void Player::_physics_process(double delta) {
  const bool hit = is_hit();
  _apply_camera_input();
  _apply_vertical_velocity(delta, hit);
  // A hit body stops at once: no walking, no jumping, no ducking; it only falls.
  const glm::vec3 horizontal =
      hit ? glm::vec3(0.0f) : _movement_mode->get_horizontal_velocity(delta);
  velocity.x = horizontal.x;
  velocity.z = horizontal.z;
  move_and_slide(delta);
  _follow_shoulder(delta);
  _shape_hurtbox(delta, hit);
  // Takes the wanted speed, not the result of the slide, so walking against a wall still shows
  // walking.
  _update_character_animation(glm::length(glm::vec2(horizontal.x, horizontal.z)));
  _fade_body_before_the_camera();
}

void Player::_follow_shoulder(double delta) {
  if (!_camera_rig) return;
  engine::SpringArm3D& arm = *_camera_rig->spring_arm();
  const Services* services = tree().find<Services>();
  const bool aiming = services && services->game_state.phase == Phase::AIMING;
  // The sideways shift belongs to aiming in third person; in every other case the target is 0 and
  // the arm eases back.
  const float side = aiming && _view_mode == ViewMode::THIRD_PERSON ? AIM_SHOULDER_OFFSET : 0.0f;
  const float step = SHOULDER_SPEED * static_cast<float>(delta);
  arm.side_offset = move_toward(arm.side_offset, side, step);
  _shoulder_rise =
      move_toward(_shoulder_rise, shoulder_rise_for(arm.get_hit_length(), arm.spring_length), step);
}

float Player::shoulder_rise_for(float hit_length, float spring_length) {
  // Only an arm that something holds short: the first person's short arm is its own length.
  if (hit_length >= spring_length - 0.01f) return 0.0f;
  // A straight ramp: 0 at RISE_FROM_ARM, 1 at RISE_FULL_ARM, one half midway between them. The
  // clamp below holds it there for arms outside that range.
  const float short_by = (RISE_FROM_ARM - hit_length) / (RISE_FROM_ARM - RISE_FULL_ARM);
  return SHOULDER_RISE * std::clamp(short_by, 0.0f, 1.0f);
}

void Player::_fade_body_before_the_camera() {
  engine::CapsuleShape3D* shape = capsule();
  if (!_camera_rig || !_camera_rig->camera() || !shape) return;
  const Services* services = tree().find<Services>();
  const bool aiming = services && services->game_state.phase == Phase::AIMING;
  const glm::vec3 centre = _hurtbox->global_position();
  // The capsule's inner segment runs between the centres of its round ends. The floor of 0 keeps
  // those ends from swapping when the height is less than twice the radius.
  const glm::vec3 half_axis(0.0f, std::max(shape->height() * 0.5f - shape->radius(), 0.0f), 0.0f);
  const engine::Camera3D& camera = *_camera_rig->camera();
  _mesh->opacity = body_opacity(camera.global_position(), camera.view_direction(),
                                centre - half_axis, centre + half_axis, shape->radius(), aiming);
}

void Player::_apply_camera_input() {
  if (!_camera_rig) return;
  _camera_rig->apply_pending_look();
  // The notches are consumed in first person too, where adjust_zoom drops them, so they do not
  // pile up and jump the zoom on the next change of view.
  adjust_zoom(_camera_rig->consume_pending_zoom());
  const engine::Input& input = tree().input();
  if (input.is_action_just_pressed("toggle_view")) cycle_view();
  if (input.is_action_just_pressed("toggle_facing")) toggle_facing();
}

void Player::_apply_vertical_velocity(double delta, bool hit) {
  const bool on_floor = is_on_floor();
  bool jump = false;
  if (on_floor) {
    // A touch press waits through the air and is taken only on the floor.
    const bool touched = jump_button && jump_button->consume_just_pressed();
    // The touch press was already taken above, so it is used up even when jumping is disabled or
    // the body is hit, and does not fire later.
    jump = enable_jump && !hit && (tree().input().is_action_just_pressed("dodge_jump") || touched);
  }
  velocity.y = next_vertical_velocity(velocity.y, on_floor, jump, delta);
}

void Player::_shape_hurtbox(double delta, bool hit) {
  const engine::Input& input = tree().input();
  // Hit, the body keeps the lean and the duck it had.
  if (hit) delta = 0.0;
  if (enable_lean) {
    const glm::vec2 axes(input.get_axis("dodge_lean_left", "dodge_lean_right"),
                         input.get_axis("dodge_lean_forward", "dodge_lean_back"));
    _lean_offset = next_lean(_lean_offset, axes, delta);
  }
  float height = STAND_HEIGHT;
  if (enable_duck) {
    const Services* services = tree().find<Services>();
    const bool toggle = services && services->settings.options.toggle_duck;
    // The latch is updated before the button is asked, so a toggle press is not missed while the
    // touch button is active.
    const bool ducking =
        _duck.update(input, "dodge_duck", toggle) || (duck_button && duck_button->is_active());
    _duck_amount = next_duck(_duck_amount, ducking, delta);
    height = capsule_height(_duck_amount);
    if (engine::CapsuleShape3D* shape = capsule()) shape->set_height(height);
    _mesh->scale.y = model_height_scale(_duck_amount);
  }
  // Uses the height just set, so the capsule, the mesh and the view all move by one offset.
  const glm::vec3 offset = shape_offset(_lean_offset, height);
  _hurtbox->position = offset;
  _mesh->position = offset;
  if (!_camera_rig) return;
  // Riding on the offset, the view follows the lean and sinks by half the height a duck takes off.
  _camera_rig->position =
      offset + glm::vec3(0.0f, EYE_HEIGHT + _extra_height + _shoulder_rise, 0.0f);
  const Services* services = tree().find<Services>();
  const bool faces_camera = services && services->game_state.character_faces_camera;
  _mesh->rotation =
      glm::angleAxis(model_yaw(_camera_rig->yaw(), _character_native_offset, faces_camera), UP);
}

void Player::cycle_view() {
  if (!_camera_rig) return;
  _view_mode =
      _view_mode == ViewMode::FIRST_PERSON ? ViewMode::THIRD_PERSON : ViewMode::FIRST_PERSON;
  // Kept in the game state, where _ready reads it back for the next player.
  if (Services* services = tree().find<Services>()) services->game_state.view_mode = _view_mode;
  _apply_view_mode();
}

void Player::adjust_zoom(float delta_notches) {
  if (!_camera_rig || _view_mode == ViewMode::FIRST_PERSON || delta_notches == 0.0f) return;
  _third_person_zoom = zoom_after(_third_person_zoom, delta_notches);
  _apply_view_mode();
}

void Player::set_room_scale(float scale) {
  _room_scale = scale;
  _apply_view_mode();
}

void Player::toggle_facing() {
  if (Services* services = tree().find<Services>()) {
    GameState& state = services->game_state;
    state.character_faces_camera = !state.character_faces_camera;
  }
}

// Derives arm length, extra height and mesh visibility from the view mode, zoom and room scale;
// call it after changing one of them. The mesh is hidden in first person, where the camera sits at
// the body.
void Player::_apply_view_mode() {
  if (!_camera_rig) return;
  _camera_rig->spring_arm()->spring_length =
      spring_length_for(_view_mode, _third_person_zoom, _room_scale);
  _extra_height = extra_height_for(_view_mode, _third_person_zoom);
  _mesh->visible = _view_mode == ViewMode::THIRD_PERSON;
}

float Player::next_vertical_velocity(float current, bool on_floor, bool jump, double delta) {
  // Standing resets the speed to 0, so gravity does not build up on the floor and a later step off
  // an edge starts from rest.
  if (on_floor) return jump ? JUMP_VELOCITY : 0.0f;
  return current - GRAVITY * static_cast<float>(delta);
}

glm::vec3 Player::next_lean(glm::vec3 current, glm::vec2 axes, double delta) {
  // A diagonal is not shortened: axes (1, 1) aim at about 1.41 times LEAN_MAX_OFFSET. Axes (0, 0)
  // bring the body back upright at the same speed.
  const glm::vec3 target = glm::vec3(axes.x, 0.0f, axes.y) * LEAN_MAX_OFFSET;
  return move_toward(current, target, LEAN_SPEED * static_cast<float>(delta));
}

float Player::next_duck(float current, bool ducking, double delta) {
  // A full duck from 0 to 1 takes 1 / DUCK_SPEED seconds, and so does standing up; a change of
  // mind midway continues from the current amount.
  return move_toward(current, ducking ? 1.0f : 0.0f, DUCK_SPEED * static_cast<float>(delta));
}

float Player::capsule_height(float duck_amount) {
  return STAND_HEIGHT + (CROUCH_HEIGHT - STAND_HEIGHT) * duck_amount;
}

float Player::model_height_scale(float duck_amount) {
  // Equals capsule_height(duck_amount) / STAND_HEIGHT, so the model shrinks in step with the
  // capsule. Change the two together.
  return 1.0f - (1.0f - CROUCH_HEIGHT / STAND_HEIGHT) * duck_amount;
}

glm::vec3 Player::shape_offset(glm::vec3 lean, float height) {
  // Keeps the capsule's bottom 1 below the body's origin at any height, so ducking lowers the head
  // and leaves the feet in place. A height of 1 puts the centre at -0.5, from -1 up to 0.
  return {lean.x, -1.0f + height / 2.0f, lean.z};
}

float Player::model_yaw(float rig_yaw, float native_offset, bool faces_camera) {
  return rig_yaw + native_offset + (faces_camera ? glm::pi<float>() : 0.0f);
}

float Player::spring_length_for(ViewMode mode, float zoom, float room_scale) {
  if (mode == ViewMode::FIRST_PERSON) return FIRST_PERSON_SPRING_LENGTH * room_scale;
  const float near = THIRD_PERSON_MIN_SPRING_LENGTH;
  // The far end stays at least 1 beyond the near one, so zooming still has a range when the room
  // scale is small.
  const float far = std::max(near + 1.0f, THIRD_PERSON_MAX_SPRING_LENGTH * room_scale);
  return near + (far - near) * zoom;
}

float Player::extra_height_for(ViewMode mode, float zoom) {
  if (mode == ViewMode::FIRST_PERSON) return 0.0f;
  return THIRD_PERSON_MIN_EXTRA_HEIGHT +
         (THIRD_PERSON_MAX_EXTRA_HEIGHT - THIRD_PERSON_MIN_EXTRA_HEIGHT) * zoom;
}

float Player::body_opacity(glm::vec3 camera, glm::vec3 view_direction, glm::vec3 axis_bottom,
                          glm::vec3 axis_top, float radius, bool aiming) {
  // Passing the camera as both ends makes its segment a point, so this is the distance to the
  // capsule's surface. It is negative inside the capsule, where the clamp gives full transparency.
  const float gap = segment_distance(camera, camera, axis_bottom, axis_top) - radius;
  float opacity = std::clamp((gap - BODY_HIDE_GAP) / (BODY_FADE_GAP - BODY_HIDE_GAP), 0.0f, 1.0f);
  if (aiming) {
    const glm::vec3 far = camera + view_direction * AIM_RAY_LENGTH;
    // The body stands in the line of aim. Taking the smaller value means a body already fainter
    // from nearness is not made more solid.
    if (segment_distance(camera, far, axis_bottom, axis_top) < radius)
      opacity = std::min(opacity, SEE_THROUGH_OPACITY);
  }
  return opacity;
}

float Player::zoom_after(float zoom, float delta_notches) {
  return std::clamp(zoom + delta_notches * ZOOM_STEP, 0.0f, 1.0f);
}

// The first match wins, so the order is the priority: death over being in the air, then ducking,
// then walking. Someone walking while ducked past the threshold shows "duck".
std::string Player::pick_animation(bool dead, bool on_floor, float duck_amount,
                                   float horizontal_speed, bool moving_backward) {
  if (dead) return "die";
  if (!on_floor) return "jump";
  if (duck_amount > DUCK_ANIMATION_THRESHOLD) return "duck";
  if (horizontal_speed > MOVING_ANIMATION_THRESHOLD)
    return moving_backward ? "walk_backward" : "walk_forward";
  return "idle";
}

// Takes out the steady horizontal travel and leaves the sway about it. With keys at 0, 0.5 and 1 s
// and z at 0, 0.6 and 1, the drift is 1 and the result is 0, 0.1 and 0.
std::vector<glm::vec3> Player::remove_linear_drift(const std::vector<glm::vec3>& positions,
                                                   const std::vector<double>& times) {
  if (positions.size() < 2 || times.size() != positions.size()) return positions;
  const double length = times.back();
  // The length divides each key's time below, so a track whose last key is at 0 goes back
  // unchanged.
  if (length <= 0.0) return positions;
  glm::vec3 drift = positions.back() - positions.front();
  // Height is left out of the drift, so the vertical motion of the walk stays as it was.
  drift.y = 0.0f;
  std::vector<glm::vec3> out;
  out.reserve(positions.size());
  for (size_t i = 0; i < positions.size(); ++i)
    out.push_back(positions[i] - drift * static_cast<float>(times[i] / length));
  return out;
}

}  // namespace game
