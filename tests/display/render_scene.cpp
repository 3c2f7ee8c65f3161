// A small room of primitives under the sun, drawn in a real window: what the display test
// of the renderer looks at. Arguments as the game's (--quit-after, --screenshot, --size).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/app.hpp"
#include "engine/render/camera_3d.hpp"
#include "engine/render/directional_light_3d.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_layer.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/command_line.hpp"

using namespace engine;

namespace {

// The environment variable lets the program run from any directory; without it the path is
// relative to the working directory.
std::filesystem::path asset(const char* rel) {
  const char* root = std::getenv("DODGEROOM_ASSETS");
  return std::filesystem::path(root ? root : "assets") / rel;
}

std::shared_ptr<StandardMaterial> lit(Color c, float metallic = 0.0f, float roughness = 0.8f) {
  auto m = std::make_shared<StandardMaterial>();
  m->albedo_color = c;
  m->metallic = metallic;
  m->roughness = roughness;
  return m;
}

// The parent owns the new node and the returned pointer only borrows it. The material is set on
// the node and not on the mesh, so one mesh can serve many nodes with different looks.
MeshInstance3D* add(Node& parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<StandardMaterial> m,
                    glm::vec3 at) {
  auto* node = parent.emplace_child<MeshInstance3D>("Mesh", std::move(mesh));
  node->material_override = std::move(m);
  node->position = at;
  return node;
}

std::unique_ptr<Node> build_scene() {
  auto scene = std::make_unique<Node3D>("Showcase");
  auto* env = scene->emplace_child<WorldEnvironment>();
  env->environment.ambient_energy = 0.45f;

  auto* sun = scene->emplace_child<DirectionalLight3D>("Sun");
  sun->set_rotation_euler({glm::radians(-50.0f), glm::radians(-35.0f), 0.0f});
  sun->energy = 1.1f;

  auto floor = lit({0.25f, 0.28f, 0.3f, 1});
  floor->albedo_texture = Texture::load(asset("skins/rooms/placeholder/floor_albedo.jpg"));
  floor->uv_scale = {16, 1, 16};
  // The box is 1 high and centred at y = -0.5, so its top lies at y = 0. The things standing on it
  // are placed at half their height for the same reason.
  add(*scene, Mesh::box({16, 1, 16}), floor, {0, -0.5f, 0});
  auto wall = lit({0.5f, 0.55f, 0.6f, 1});
  wall->albedo_texture = Texture::load(asset("skins/rooms/placeholder/wall_albedo.jpg"));
  wall->uv_scale = {16, 4, 1};
  // Centred at z = -8 and 1 thick, the wall has its front face at z = -7.5; the ring and the sign
  // sit just in front of that.
  add(*scene, Mesh::box({16, 4, 1}), wall, {0, 2, -8});

  add(*scene, Mesh::box({1.5f, 1.5f, 1.5f}), lit({0.85f, 0.15f, 0.1f, 1}), {-3, 0.75f, -2});
  auto* gold = add(*scene, Mesh::cylinder(0.04f, 0.3f, 1.3f), lit({1, 0.84f, 0.2f, 1}, 0.7f, 0.25f),
                   {3.2f, 0.65f, -1.5f});
  // Widened in x and z only, so the cylinder keeps its height and still stands on the floor.
  gold->scale = {2, 1, 2};
  add(*scene, Mesh::sphere(0.8f), lit({0.9f, 0.9f, 0.92f, 1}, 1.0f, 0.2f), {0.5f, 0.8f, -3});

  auto ring = lit({0.3f, 0.3f, 0.32f, 1});
  ring->unshaded = true;
  ring->emission_enabled = true;
  ring->emission = {0.9f, 0.1f, 0.1f, 1};
  ring->emission_energy = 3.0f;
  auto* torus = add(*scene, Mesh::torus(0.5f, 0.7f), ring, {0, 2.2f, -7.4f});
  // A quarter turn about x carries the y axis onto z, the direction from the wall into the room.
  torus->rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  // A mirrored basis must still show its outside.
  auto* mirrored = add(*scene, Mesh::box({0.6f, 0.6f, 0.6f}), lit({0.2f, 0.5f, 0.9f, 1}), {-1.2f, 0.3f, 0.5f});
  // One negative factor makes the determinant negative and reverses the winding of the triangles;
  // culling that ignored this would drop the outer faces.
  mirrored->scale = {-1, 1, 1};

  auto glass = lit({0.6f, 0.78f, 0.85f, 0.35f}, 0.0f, 0.1f);
  glass->transparency = Transparency::ALPHA;
  // The pane stands between the camera and the gold cylinder: the line from (0, 3.2, 8) to (3.2,
  // 0.65, -1.5) crosses z = 1 near (2.4, 1.3), inside the glass. Opaque things must therefore show
  // through it.
  add(*scene, Mesh::box({3, 2.5f, 0.2f}), glass, {2.5f, 1.25f, 1.0f});
  auto sign = std::make_shared<StandardMaterial>();
  sign->albedo_texture = Texture::load(asset("vfx/exit_sign.png"));
  sign->unshaded = true;
  sign->transparency = Transparency::ALPHA;
  sign->cull_mode = CullMode::DISABLED;
  // The gap of 0.05 to the wall's face keeps the two surfaces from fighting over the same depth.
  add(*scene, Mesh::quad({2.0f, 0.8f}), sign, {-4.5f, 2.6f, -7.45f});

  // Many balls of one geometry and texture: one instanced draw whatever their tints.
  auto ball_tex = Texture::load(asset("skins/balls/checker/checker.jpg"));
  auto ball_mesh = Mesh::sphere(0.18f);
  // Twenty columns by ten rows, the row coming from integer division: ball 45 is in column 5 of
  // row 2, at x = -3.0 and y = 3.7. The hue passes 1 from the third ball on (2 * 0.618034 = 1.236)
  // and is handed over unwrapped.
  for (int i = 0; i < 200; ++i) {
    auto m = lit(color_from_hsv(i * 0.618034f, 0.85f, 0.95f), 0.0f, 0.45f);
    m->albedo_texture = ball_tex;
    const float a = i * 0.31f;
    add(*scene, ball_mesh, m, {-6.5f + (i % 20) * 0.7f, 3.2f + (i / 20) * 0.25f, -5.5f + std::sin(a)});
  }

  // The interface over the view: a rounded panel with text (and its symbols), a button,
  // a picture and a ring.
  auto* hud = scene->emplace_child<CanvasLayer>("HUD");
  auto* panel = hud->emplace_child<Panel>("Panel");
  panel->set_position({24, 24});
  panel->set_size({360, 120});
  auto* label = panel->emplace_child<Label>("Title", "Dodge Room \u2713 \u2014 \U0001F4AC");
  label->set_position({16, 12});
  label->add_theme_font_size_override("font_size", 28);
  auto* button = panel->emplace_child<Button>("Play", "Play");
  button->set_position({16, 64});
  button->set_size({120, 40});
  auto* picture = hud->emplace_child<TextureRect>("Winner", Texture::load(asset("vfx/winner_sign.png")));
  picture->set_expand(true);
  picture->set_stretch_mode(TextureRect::StretchMode::KEEP_ASPECT_CENTERED);
  picture->set_position({900, 24});
  picture->set_size({320, 110});
  auto* marker = hud->emplace_child<ColorRect>("Marker", Color{1, 0.8f, 0.1f, 1});
  marker->set_position({1180, 640});
  // The marker and the picture both end at x = 1220, and the marker at y = 680, so a smaller
  // canvas would cut them off.
  marker->set_size({40, 40});

  auto* cam = scene->emplace_child<Camera3D>("Camera");
  cam->position = {0, 3.2f, 8};
  // The position is set first because the aim is taken from it.
  cam->look_at({0, 1, -2});
  cam->make_current();
  return scene;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options = AppOptions::parse(argc, argv, game::command_line());
  App app(options);
  app.tree().set_current_scene(build_scene(), "showcase");
  // Started after the scene is built, so loading the textures does not lower the frame rate
  // printed below.
  const auto start = std::chrono::steady_clock::now();
  const int code = app.run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Without a renderer there are no counts to print, but the exit code of the run is still
  // returned.
  if (app.renderer())
    std::printf("objects %zu, draw calls %zu, shadow draw calls %zu, ui draw calls %zu, "
                "%.1f frames per second\n",
                app.renderer()->stats().objects, app.renderer()->stats().draw_calls,
                app.renderer()->stats().shadow_draw_calls, app.renderer()->stats().ui_draw_calls,
                app.tree().frames_drawn() / seconds);
  return code;
}
