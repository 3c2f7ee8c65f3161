#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/node3d.hpp"
#include "engine/core/task.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/color.hpp"
#include "engine/render/material.hpp"
#include "game/skins/colour_palette.hpp"

namespace engine {
class MeshInstance3D;
}  // namespace engine

namespace game {

// The glowing ring on the first wall that the waves fire from. It has no collision, so
// balls pass through it. Three looks: dormant grey, a red warning flicker, a green flash.
class BallSpawner : public engine::Node3D {
 public:
  static constexpr float RING_INNER_RADIUS = 0.5f;
  static constexpr float RING_OUTER_RADIUS = 0.7f;
  static constexpr engine::Color DORMANT_COLOR{0.3f, 0.3f, 0.32f, 1.0f};
  static constexpr engine::Color WARNING_COLOR{1.0f, 0.15f, 0.1f, 1.0f};
  static constexpr engine::Color FIRE_COLOR{0.2f, 1.0f, 0.3f, 1.0f};
  static constexpr float DORMANT_ENERGY = 0.6f;
  static constexpr float WARNING_LOW_ENERGY = 0.9f;
  static constexpr float WARNING_HIGH_ENERGY = 3.0f;
  static constexpr float FIRE_PEAK_ENERGY = 5.0f;
  static constexpr double FLICKER_HALF_PERIOD = 0.15;
  static constexpr double FIRE_RISE_SECONDS = 0.1;
  static constexpr double FIRE_FALL_SECONDS = 0.3;
  // With "Reduce flashing": two flickers a second, and softer ones.
  static constexpr double REDUCED_FLICKER_HALF_PERIOD = 0.25;
  static constexpr float REDUCED_WARNING_LOW_ENERGY = 1.2f;
  static constexpr float REDUCED_WARNING_HIGH_ENERGY = 2.0f;
  static constexpr float REDUCED_FIRE_PEAK_ENERGY = 2.5f;
  static constexpr double REDUCED_FIRE_RISE_SECONDS = 0.2;

  // What the ring shows and how fast it flickers: the colours of the player's colour
  // vision, the pace and contrast of "Reduce flashing".
  struct Looks {
    engine::Color dormant = DORMANT_COLOR;
    engine::Color warning = WARNING_COLOR;
    engine::Color fire = FIRE_COLOR;
    float warning_low = WARNING_LOW_ENERGY;
    float warning_high = WARNING_HIGH_ENERGY;
    float fire_peak = FIRE_PEAK_ENERGY;
    double flicker_half_period = FLICKER_HALF_PERIOD;
    double fire_rise = FIRE_RISE_SECONDS;

    static Looks of(ColourVision vision, bool reduce_flashing);
  };

  explicit BallSpawner(std::string name = "BallSpawner");

  // Stops the warning flicker (a flash in progress runs on) and shows the dormant look.
  void go_dormant();
  // Red flicker for duration seconds of timer time; the flicker stops where it stands.
  engine::Task play_warning(double duration);
  // Green flash up to the peak and back down; returns when the flash has finished.
  engine::Task play_fire();

  // Turns the ring: the columns give its local x (along the wall), y (the firing
  // direction) and z. A mirrored basis is taken as its proper twin (z flipped): the ring
  // is symmetric, so it looks the same.
  void set_basis(const glm::mat3& basis);
  // The firing direction: the local y axis in world space.
  glm::vec3 facing() const;

  engine::Color emission_color() const { return _material->emission; }
  float emission_energy() const { return _material->emission_energy; }
  bool is_flickering() const { return _flicker && _flicker->is_running(); }
  const std::shared_ptr<engine::StandardMaterial>& material() const { return _material; }
  engine::MeshInstance3D* ring() const { return _ring; }

 protected:
  void _enter_tree() override;

 private:
  // The looks of the player's options (the defaults without the game's services).
  Looks _looks() const;
  void _stop_flicker();
  void _set_energy(float energy) { _material->emission_energy = energy; }

  std::shared_ptr<engine::StandardMaterial> _material;
  std::shared_ptr<engine::Tween> _flicker;
  engine::MeshInstance3D* _ring = nullptr;
  uint64_t _warning_serial = 0;
};

}  // namespace game
