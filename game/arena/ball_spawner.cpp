/*
 * Shows the ring's state through the emission of one unshaded material: the colour switches at
 * once, while tweens move the energy. Each state change reads the player's options afresh, so a
 * changed option shows from the next state on. The warning and the flash are coroutines to be
 * awaited, and neither brings back the resting look; go_dormant() does that.
 */
#include "game/arena/ball_spawner.hpp"

#include <coroutine>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_tree.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "game/arena/basis.hpp"
#include "game/services.hpp"

namespace game {

// The ring mesh shares _material, so a write to its emission shows without touching the mesh. The
// colours set here are the defaults, since the options can be read only inside a tree;
// _enter_tree() then puts in the palette's dormant emission.
BallSpawner::BallSpawner(std::string name)
    : Node3D(std::move(name)), _material(std::make_shared<engine::StandardMaterial>()) {
  _material->albedo_color = DORMANT_COLOR;
  _material->unshaded = true;
  _material->emission_enabled = true;
  _material->emission = DORMANT_COLOR;
  _material->emission_energy = DORMANT_ENERGY;
  _ring = emplace_child<engine::MeshInstance3D>(
      "Ring", engine::Mesh::torus(RING_INNER_RADIUS, RING_OUTER_RADIUS));
  _ring->material_override = _material;
  _ring->cast_shadow = false;
}

// Starts from the member defaults, so without reduce_flashing only the colours can change. A full
// flicker takes two half periods: 0.15 s gives about 3.3 a second, 0.25 s gives 2.
BallSpawner::Looks BallSpawner::Looks::of(ColourVision vision, bool reduce_flashing) {
  const ColourPalette& palette = ColourPalette::of(vision);
  Looks looks;
  looks.dormant = palette.ring_dormant;
  looks.warning = palette.ring_warning;
  looks.fire = palette.ring_fire;
  if (reduce_flashing) {
    looks.warning_low = REDUCED_WARNING_LOW_ENERGY;
    looks.warning_high = REDUCED_WARNING_HIGH_ENERGY;
    looks.fire_peak = REDUCED_FIRE_PEAK_ENERGY;
    looks.flicker_half_period = REDUCED_FLICKER_HALF_PERIOD;
    looks.fire_rise = REDUCED_FIRE_RISE_SECONDS;
  }
  return looks;
}

BallSpawner::Looks BallSpawner::_looks() const {
  const Services* services = is_inside_tree() ? tree().find<Services>() : nullptr;
  if (!services) return {};
  const GameOptions& options = services->settings.options;
  return Looks::of(options.colour_vision, options.reduce_flashing);
}

void BallSpawner::_enter_tree() {
  go_dormant();
}

void BallSpawner::_stop_flicker() {
  if (_flicker) _flicker->kill();
  _flicker.reset();
}

void BallSpawner::go_dormant() {
  _stop_flicker();
  _material->emission = _looks().dormant;
  _set_energy(DORMANT_ENERGY);
}

engine::Task BallSpawner::play_warning(double duration) {
  const auto alive = life();
  // The token and the serial stay in the coroutine's frame because the ring may be gone after the
  // wait; the token has to be checked before _warning_serial is read.
  const uint64_t serial = ++_warning_serial;
  _stop_flicker();
  const Looks looks = _looks();
  _material->emission = looks.warning;
  _flicker = create_tween();
  _flicker->set_loops(0).set_trans(engine::Transition::SINE).set_ease(engine::Ease::IN_OUT);
  auto get = [this] { return _material->emission_energy; };
  auto set = [this](float e) { _set_energy(e); };
  _flicker->tween_property<float>(get, set, looks.warning_high, looks.flicker_half_period);
  _flicker->tween_property<float>(get, set, looks.warning_low, looks.flicker_half_period);
  // A timer, not the tween: the warning's time runs on through the pause.
  co_await tree().create_timer(duration);
  // A ring removed by a rebuild never finishes its warning, so whoever waits on it
  // does not go on to use it.
  if (alive.expired()) co_await std::suspend_always{};
  // A later warning owns the flicker now; leave it alone.
  if (serial == _warning_serial) _stop_flicker();
}

engine::Task BallSpawner::play_fire() {
  const Looks looks = _looks();
  _material->emission = looks.fire;
  auto flash = create_tween();
  auto get = [this] { return _material->emission_energy; };
  auto set = [this](float e) { _set_energy(e); };
  flash->tween_property<float>(get, set, looks.fire_peak, looks.fire_rise);
  // Falls to warning_low, not to the dormant energy, so the ring keeps the fire colour until the
  // next state is set. By default the flash takes 0.1 + 0.3 = 0.4 s.
  flash->tween_property<float>(get, set, looks.warning_low, FIRE_FALL_SECONDS);
  co_await *flash;
}

void BallSpawner::set_basis(const glm::mat3& basis) {
  // Only z is flipped for a mirrored basis, so local y, which facing() reads, stays the given
  // firing direction.
  rotation = proper_rotation(basis);
}

glm::vec3 BallSpawner::facing() const {
  return glm::normalize(global_rotation() * glm::vec3(0, 1, 0));
}

}  // namespace game
