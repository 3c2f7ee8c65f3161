// What the animated character costs a frame: the same room drawn with the plain capsule the
// player used to be, with "mixamo_default" walking, and with "chibi" at its idle clip.
// Needs a display (run it under Xvfb for the software rasteriser):
//   xvfb-run -s "-screen 0 1280x720x24" build/character_bench
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include "engine/core/scene_tree.hpp"
#include "engine/platform/app_options.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/resources/resources.hpp"
#include "game/arena/room_builder.hpp"
#include "game/scenes/room_view.hpp"
#include "game/services.hpp"

namespace {

enum Kind { CAPSULE = 0, MIXAMO = 1, CHIBI = 2 };
constexpr glm::ivec2 SIZE{1280, 720};

engine::Window* window() {
  static std::unique_ptr<engine::Window> w = [] {
    engine::AppOptions options;
    options.window_size = SIZE;
    return engine::Window::open(options, "character bench");
  }();
  return w.get();
}

// The capsule of the same height the player stood as before it had a model.
void add_capsule(game::RoomView& view) {
  auto material = std::make_shared<engine::StandardMaterial>();
  material->albedo_color = {0.2f, 0.55f, 0.95f, 1.0f};
  const glm::vec2 c = view.builder()->room_center();
  auto* model = view.emplace_child<engine::Node3D>("Capsule");
  model->position = {c.x, 1.0f, c.y};
  const float r = 0.4f, middle = 2.0f - 2.0f * r;
  for (auto [mesh, y] : {std::pair{engine::Mesh::cylinder(r, r, middle), 0.0f},
                         std::pair{engine::Mesh::sphere(r), middle / 2},
                         std::pair{engine::Mesh::sphere(r), -middle / 2}}) {
    auto* part = model->emplace_child<engine::MeshInstance3D>("Part", mesh);
    part->material_override = material;
    part->position.y = y;
  }
}

void BM_Frame(benchmark::State& state) {
  if (!window()) {
    state.SkipWithError("no display");
    return;
  }
  engine::SceneTree tree;
  engine::Resources resources(engine::Resources::find_root(""));
  tree.provide<engine::Resources>(&resources);
  game::Services services(tree);
  game::RoomView::Options options;
  const Kind kind = static_cast<Kind>(state.range(0));
  if (kind == MIXAMO) {
    options.character = "mixamo_default";
    options.clip = "walk_forward";
  }
  if (kind == CHIBI) options.character = "chibi";
  auto* view = static_cast<game::RoomView*>(
      tree.set_current_scene(std::make_unique<game::RoomView>(options)));
  if (kind == CAPSULE) add_capsule(*view);
  engine::Renderer renderer;
  tree.frame(1.0 / 60.0);
  renderer.draw(tree, SIZE, SIZE);
  glFinish();
  for (auto _ : state) {
    tree.frame(1.0 / 60.0);
    renderer.draw(tree, SIZE, SIZE);
    glFinish();
  }
  state.counters["draw_calls"] = static_cast<double>(renderer.stats().draw_calls);
  tree.set_current_scene(nullptr);
}
BENCHMARK(BM_Frame)->ArgName("capsule0_mixamo1_chibi2")->Arg(CAPSULE)->Arg(MIXAMO)->Arg(CHIBI)
    ->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The character's share of the CPU side alone: one frame of the tree (the clip advances)
// with the model's joints gathered as the renderer gathers them.
void BM_AnimatedCharacterUpdate(benchmark::State& state) {
  engine::SceneTree tree;
  engine::Resources resources(engine::Resources::find_root(""));
  tree.provide<engine::Resources>(&resources);
  game::Services services(tree);
  game::RoomView::Options options;
  options.character = "mixamo_default";
  options.clip = "walk_forward";
  tree.set_current_scene(std::make_unique<game::RoomView>(options));
  engine::DrawList list;
  engine::StandardMaterial fallback;
  for (auto _ : state) {
    tree.frame(1.0 / 60.0);
    list.clear();
    list.collect(tree.root(), glm::mat4(1.0f), glm::vec3(0.0f), glm::vec3(0, 0, -1), fallback);
    benchmark::DoNotOptimize(list.items().data());
  }
  tree.set_current_scene(nullptr);
}
BENCHMARK(BM_AnimatedCharacterUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
