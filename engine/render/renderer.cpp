/*
 * Draws a frame of a scene tree: shadow map, opaque surfaces, sky, transparent surfaces, glow,
 * then the interface on top. draw reads the tree into a Frame and a draw list, which the passes
 * turn into batches of instances for draw_batches. With _settings.direct the view goes straight
 * into the window, or into a smaller picture stretched over it; otherwise it goes through a
 * multisampled target that is resolved and composited. Before the first 3D frame, make_ahead may
 * spend some frames readying textures and driver code. The passes share the instance buffer and GL
 * state, so their order matters.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <stb_image_write.h>

#include "engine/core/scene_tree.hpp"
#include "engine/render/camera_3d.hpp"
#include "engine/render/gl_canvas.hpp"
#include "engine/render/gl_debug.hpp"
#include "engine/render/directional_light_3d.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/gpu_cache.hpp"
#include "engine/render/program_cache.hpp"
#include "engine/render/render_targets.hpp"
#include "engine/render/shaders.hpp"
#include "engine/render/shadow_map.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {
namespace {

// How far the blurred glow spreads past what glows, in window pixels: 14 steps of the blur on
// a picture a quarter of the size.
constexpr int GLOW_REACH = 64;
// Before the first 3D frame, what it needs is made over the frames before it, for about
// this long in each, and for at most so long in all (a driver that has lost its cache of
// machine code takes a tenth of a second and more for each way of drawing): the rest is
// made one a frame from then on.
constexpr std::chrono::milliseconds MADE_AHEAD_PER_FRAME{6};
constexpr std::chrono::milliseconds MADE_AHEAD_IN_ALL{250};
// Beside the shader programs: the ways of drawing that earlier runs met.
constexpr const char* WARM_UP_FILE = "warm-up.txt";

// The driver's compiler leaves much freed memory with the allocator: it goes back to the
// system once the code for a run's ways of drawing is made, so as not to add to the peak
// of what follows.
void release_free_memory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

// A Color's channels are sRGB encoded while the lighting sums need linear values; alpha is
// dropped.
glm::vec3 linear_rgb(const Color& c) {
  return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)};
}

// The first visible light in tree order.
const DirectionalLight3D* find_light(const Node& node) {
  // A hidden Node3D hides all below it, so a visible light under a hidden parent is not found.
  // Nodes of other kinds are simply searched through.
  if (auto* n3 = dynamic_cast<const Node3D*>(&node); n3 && !n3->visible) return nullptr;
  if (auto* light = dynamic_cast<const DirectionalLight3D*>(&node)) return light;
  for (size_t i = 0; i < node.child_count(); ++i)
    if (auto* found = find_light(*node.child(i))) return found;
  return nullptr;
}

// A camera's view when the tree has none: at the origin, looking along -z.
struct View {
  glm::mat4 world{1.0f};
  float fov = 75.0f, near = 0.05f, far = 500.0f;
};

// frame_of and draw_shadows both go through here, so the shadows are fitted to the same view the
// scene is drawn with, also when there is no camera.
View view_of(const Camera3D* camera) {
  if (!camera) return {};
  return {camera->global_transform(), camera->fov, camera->near, camera->far};
}

}  // namespace

// Goes by the renderer's name, so a context must be current. A null name becomes an empty string,
// which matches nothing and leaves the defaults.
Renderer::Settings Renderer::Settings::for_current_driver() {
  Settings s;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  if (renderer.find("llvmpipe") != std::string::npos ||
      renderer.find("softpipe") != std::string::npos ||
      renderer.find("Software") != std::string::npos ||
      renderer.find("SwiftShader") != std::string::npos) {
    s.msaa_samples = 1;
    s.max_anisotropy = 1.0f;
    s.direct = true;
    s.exact_spheres = true;
    s.matte_shading = true;
    s.shadow_taps = 4;
    s.shadow_resolution = 1024;
    s.blend_mip_levels = false;
    s.cpu_mipmaps = true;
    s.warm_up = true;
    s.draw_in_parts = true;
    s.unrolled_spheres = true;
  }
  // The browser's software rasteriser takes about four times the desktop's time for a pixel
  // on the same processor (docs/benchmarks.md).
  if (renderer.find("SwiftShader") != std::string::npos) s.view_scale = 0.5f;
  return s;
}

// The two caches are made before make_programs and the canvas, which are handed them. A context
// must be current, and must outlive the renderer, since its members delete GL objects of their
// own.
Renderer::Renderer(Settings settings)
    : _settings(settings),
      _base_instance(epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance")) {
  if (_settings.gl_debug && !GlDebug::install())
    std::fputs("dodgeroom: the driver has no KHR_debug, so GL errors go unreported\n", stderr);
  _gpu = std::make_unique<GpuCache>(_settings.max_anisotropy, _settings.blend_mip_levels,
                                    _settings.cpu_mipmaps);
  _program_cache = std::make_unique<ProgramCache>(_settings.program_cache);
  make_programs();
  _targets = std::make_unique<RenderTargets>(std::max(_settings.msaa_samples, 1));
  _canvas = std::make_unique<GlCanvas>(*_gpu, _program_cache.get(),
                                       shaders::Variant{_settings.direct, _settings.shadow_taps});
  // make_programs has set _ok from its own programs by now; the canvas can only lower it.
  _ok = _ok && _canvas->ok();
  // Every program is made: the driver may let go of its compiler, which programs built
  // from source (a first run) brought in. GL 3.3 may lack the call.
  if (epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
    glReleaseShaderCompiler();
  glGenBuffers(1, &_instance_buffer);
  glGenBuffers(1, &_unrolled_buffer);
  // Never given any attributes: the passes that draw a bare triangle need some vertex array bound
  // but feed nothing through it. Spheres have their own, because binding their instances turns
  // attributes on in it.
  glGenVertexArrays(1, &_empty_vao);
  glGenVertexArrays(1, &_sphere_vao);
  // Bound by draw_batches for a batch without a texture, so that the sampler has something
  // complete to read.
  _white = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  _white->mipmaps = false;
  if (_settings.warm_up) {
    // With no cache folder the path must stay empty: joining an empty folder with the file name
    // would give a file in the working directory.
    _warm_up.emplace(_matte != nullptr, _sphere != nullptr,
                     _settings.program_cache.empty() ? std::filesystem::path()
                                                     : _settings.program_cache / WARM_UP_FILE);
    // One triangle each, never seen: the instance that draws them is scaled to nothing.
    const std::vector<MeshVertex> corners(3);
    const std::vector<uint32_t> indices{0, 1, 2};
    _warm_plain = std::make_unique<MeshGeometry>(corners, indices);
    _warm_skinned = std::make_unique<MeshGeometry>(corners, indices, 0.0f,
                                                   std::vector<SkinWeights>(3));
    // Its radius has to be above 0, or is_exact_sphere would send it to the programs for meshes.
    _warm_sphere = std::make_unique<MeshGeometry>(corners, indices, 1.0f);
    // Two by two pixels of four bytes each: 16 bytes, all of them 255.
    _warm_texture = std::make_shared<Texture>(2, 2, std::vector<uint8_t>(16, 255));
  }
}

Renderer::~Renderer() {
  if (_warm_up) _warm_up->save();
  glDeleteBuffers(1, &_instance_buffer);
  glDeleteBuffers(1, &_unrolled_buffer);
  glDeleteVertexArrays(1, &_empty_vao);
  glDeleteVertexArrays(1, &_sphere_vao);
}

// Builds the sources from one Variant, so its fields must be set before the first make. Programs
// the settings do not call for stay null, and the code that picks a program tests for that or for
// the same setting.
void Renderer::make_programs() {
  shaders::Variant v{_settings.direct, _settings.shadow_taps};
  v.unrolled = _settings.unrolled_spheres;
  // Only a view smaller than the window has a second picture for the glow to be written into.
  v.glow_out = _settings.direct && _settings.view_scale < 1.0f;
  // Borrowed pointers, kept just for the check at the end; the members own the programs.
  std::vector<GlProgram*> made;
  auto make = [&](std::unique_ptr<GlProgram>& out, const std::string& vs, const std::string& fs,
                  const char* label, std::initializer_list<const char*> samplers = {}) {
    out =
        std::make_unique<GlProgram>(vs.c_str(), fs.c_str(), label, _program_cache.get(), samplers);
    made.push_back(out.get());
  };
  // The units the textures are bound to: the surface's on 0, the shadow map on 1.
  const auto lit = {"u_albedo_tex", "u_shadow_map"};
  make(_scene, shaders::scene_vs(v), shaders::scene_fs(v), "scene", lit);
  make(_depth, shaders::depth_vs(v), shaders::depth_fs(v), "depth");
  make(_sky, shaders::sky_vs(v), shaders::sky_fs(v), "sky");
  make(_blur, shaders::fullscreen_vs(v), shaders::blur_fs(v), "blur");
  if (_settings.matte_shading) {
    shaders::Variant matte = v;
    matte.matte = true;
    make(_matte, shaders::scene_vs(matte), shaders::scene_fs(matte), "matte", lit);
  }
  // Both or neither: is_exact_sphere looks at _sphere alone, and program_for then uses
  // _sphere_depth without a test.
  if (_settings.exact_spheres) {
    make(_sphere, shaders::sphere_vs(v), shaders::sphere_fs(v), "sphere", lit);
    make(_sphere_depth, shaders::sphere_depth_vs(v), shaders::sphere_depth_fs(v), "sphere depth");
  }
  make(_bright, shaders::fullscreen_vs(v), shaders::bright_fs(v), "bright");
  // The two paths never meet: composite runs only when not direct, stretch_view and
  // draw_direct_glow only when direct, so the other path's programs can stay null.
  if (_settings.direct) {
    make(_glow_add, shaders::fullscreen_vs(v), shaders::glow_add_fs(v), "glow");
    make(_stretch, shaders::fullscreen_vs(v), shaders::stretch_fs(v), "stretch");
  } else {
    make(_composite, shaders::fullscreen_vs(v), shaders::composite_fs(v), "composite",
         {"u_scene", "u_glow"});
  }
  _ok = std::all_of(made.begin(), made.end(), [](const GlProgram* p) { return p->ok(); });
}

// The first call ever draws the interface alone. Later calls do the same for as long as make_ahead
// has something to make, and from then on each call draws the whole frame.
void Renderer::draw(SceneTree& tree, glm::ivec2 size, glm::vec2 ui_size) {
  // A window of no height would otherwise divide by zero in the aspect ratio.
  size = glm::max(size, glm::ivec2(1));
  // bind_view compares against this to tell a full-size view from a smaller one, so it is set
  // before any pass.
  _window = size;
  const glm::ivec2 view = view_size(size);
  _stats = {};
  const Frame frame = frame_of(tree, size);
  if (!_drawn_3d_before && !_drawn_ui_before) {
    // The very first frame shows the interface over the sky's colour at once; the 3D view,
    // with its textures and shaders still to be readied, follows from the next frame on.
    draw_ui_only(tree, size, ui_size, frame.env);
    return;
  }
  // Has to come before make_ahead, which takes its textures and batches from the list.
  collect(tree, frame);
  if (!_drawn_3d_before && _settings.warm_up &&
      make_ahead(view, frame.light && frame.light->shadow_enabled)) {
    draw_ui_only(tree, size, ui_size, frame.env);
    return;
  }
  const bool first_3d = !_drawn_3d_before;
  _drawn_3d_before = true;
  if (first_3d && _warm_up) release_free_memory();

  // Set before draw_scene, as set_lighting passes it on to the shaders, and the shadow map must be
  // filled before the surfaces read it.
  _shadows_on = frame.light && frame.light->shadow_enabled;
  if (_shadows_on) draw_shadows(*frame.light, frame.camera, frame.aspect);
  const std::span<const Batch> opaque = draw_scene(frame, view);
  // The opaque batches refer to the instances draw_scene uploaded. warm_up_next overwrites that
  // buffer, so the glow has to be drawn before it.
  draw_glow_pass(frame, view, opaque);
  // The first 3D frame has enough to make on its own.
  if (!first_3d) warm_up_next(view);
  // After the warm-up, whose unseen draws bind the view's picture again; this leaves the window
  // bound for the interface.
  if (_settings.direct && view != size) stretch_view(size);
  hand_over_part();
  draw_ui(tree, size, ui_size);
}

// The camera and light in the result are pointers into the tree, good only while the tree keeps
// those nodes. The aspect ratio is the window's, so rounding a smaller view's size does not bend
// the picture.
auto Renderer::frame_of(SceneTree& tree, glm::ivec2 size) const -> Frame {
  Frame frame;
  frame.aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  frame.camera = Camera3D::current_in(tree);
  const View view = view_of(frame.camera);
  // Column 3 of the camera's transform is its place and column 2 its z axis, which points
  // backwards: with the identity the eye is at (0, 0, 0) and looks along (0, 0, -1).
  frame.eye = glm::vec3(view.world[3]);
  frame.dir = -glm::normalize(glm::vec3(view.world[2]));
  frame.view_proj = glm::perspective(glm::radians(view.fov), frame.aspect, view.near, view.far) *
                    glm::inverse(view.world);
  auto* world_env = tree.root().find_descendant<WorldEnvironment>();
  frame.env = world_env ? world_env->environment : Environment{};
  frame.light = find_light(tree.root());
  return frame;
}

// Refilled once a frame; the shadow, colour and glow passes all work from this one list.
void Renderer::collect(SceneTree& tree, const Frame& frame) {
  _list.clear();
  _list.collect(tree.root(), frame.view_proj, frame.eye, frame.dir, _fallback);
  _stats.objects = _list.items().size();
}

// At a scale of 0.5 a window of 1280 by 720 gets a view of 640 by 360. At 1 or more the window's
// own size comes back, which bind_view takes as drawing straight into it.
glm::ivec2 Renderer::view_size(glm::ivec2 window) const {
  if (_settings.view_scale >= 1.0f) return window;
  return glm::max(glm::ivec2(glm::round(glm::vec2(window) * _settings.view_scale)), glm::ivec2(1));
}

// Chooses among three destinations, making the off-screen ones as needed, and sets the viewport to
// match. with_glow matters only for the view's own picture.
void Renderer::bind_view(glm::ivec2 view, bool with_glow) {
  if (!_settings.direct) {
    _targets->ensure(view, true);
    _targets->bind_scene();
  } else if (view == _window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, view.x, view.y);
  } else {
    _targets->ensure_view(view);
    _targets->bind_view(with_glow);
  }
}

// Returns the opaque batches for the glow pass. The span points into _batches, so it holds only
// until they are next rebuilt.
auto Renderer::draw_scene(const Frame& frame, glm::ivec2 size) -> std::span<const Batch> {
  bind_view(size, true);
  glDisable(GL_BLEND);
  // glClear obeys the depth mask, so writing must be on first. The colour is left alone: draw_sky
  // fills what no opaque surface covers.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (glows_against_view(size)) {
    const float nothing[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The 1 is an index into the draw buffers, which bind_view set to the glow's picture. Only
    // that one is cleared, to no glow.
    glClearBufferfv(GL_COLOR, 1, nothing);
  }

  _instances.clear();
  _batches.clear();
  _list.build_batches(_instances, _batches);
  upload_instances(_instances);

  // Uniforms belong to a program, so each one that may draw surfaces needs the lighting set for
  // itself.
  set_lighting(*_scene, frame);
  if (_matte) set_lighting(*_matte, frame);
  if (_sphere) set_lighting(*_sphere, frame);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Counts on the list giving its opaque batches before its transparent ones; the first
  // transparent batch is taken as the border between them.
  const auto first_transparent =
      std::find_if(_batches.begin(), _batches.end(), [](const Batch& b) { return b.key.transparent; });
  // Spheres first: whatever they hide behind them is then never shaded.
  const auto first_mesh = std::stable_partition(
      _batches.begin(), first_transparent, [this](const Batch& b) { return is_exact_sphere(b); });
  // From pointer and length: the browser's C++ library makes no span of two iterators.
  const auto part = [this](auto from, auto to) {
    return std::span<const Batch>(_batches.data() + (from - _batches.begin()),
                                  static_cast<size_t>(to - from));
  };
  draw_batches(part(_batches.begin(), first_mesh), Pass::COLOR, _list.joint_matrices());
  // Lets the driver start on the spheres while the meshes are still being prepared.
  hand_over_part();
  draw_batches(part(first_mesh, first_transparent), Pass::COLOR, _list.joint_matrices());
  // Between opaque and transparent: the opaque depth saves shading hidden sky, and what is seen
  // through must already be there to blend with.
  draw_sky(frame);
  // Faded objects last (a see-through body): each is drawn as one surface, its depth
  // first and then the colour of what lies at that depth, so its inner and far faces never
  // show through its near ones.
  const auto first_faded = std::stable_partition(first_transparent, _batches.end(),
                                                 [](const Batch& b) { return !b.key.faded; });
  // The partition was stable, so these batches keep the order the list gave them.
  draw_batches(part(first_transparent, first_faded), Pass::COLOR, _list.joint_matrices());
  if (first_faded != _batches.end()) {
    const std::span<const Batch> faded = part(first_faded, _batches.end());
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // For DEPTH_FIRST, draw_batches leaves blending and the depth mask alone, so the settings made
    // just above hold for the whole pass.
    draw_batches(faded, Pass::DEPTH_FIRST, _list.joint_matrices());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The second drawing lands on exactly the depths just written; GL_LESS would refuse all of it.
    glDepthFunc(GL_LEQUAL);
    draw_batches(faded, Pass::COLOR, _list.joint_matrices());
    glDepthFunc(GL_LESS);
  }
  // Batches leave blending, depth writes, culling and winding as the last one needed them, so the
  // defaults are put back for the passes that follow.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  return part(_batches.begin(), first_transparent);
}

void Renderer::draw_glow_pass(const Frame& frame, glm::ivec2 size, std::span<const Batch> opaque) {
  if (_settings.direct) {
    draw_direct_glow(frame, size, opaque);
  } else {
    glDisable(GL_DEPTH_TEST);
    // The bright pass and the composite read the resolved texture, which holds nothing of this
    // frame until here.
    _targets->resolve();
    draw_glow();
    composite(_window, frame.env);
  }
  // draw_direct_glow can return early with the depth test still on, so it is turned off here for
  // both paths.
  glDisable(GL_DEPTH_TEST);
}

// Makes one shot a frame. Right after the last one the allocator's spare memory goes back, and
// later frames find nothing to do.
void Renderer::warm_up_next(glm::ivec2 size) {
  if (!_warm_up) return;
  if (const auto shot = _warm_up->next()) {
    warm_up_one(*shot, size);
    if (!_warm_up->next()) release_free_memory();
  }
}

// glFlush sends off the commands queued so far without waiting for them to finish.
void Renderer::hand_over_part() {
  if (_settings.draw_in_parts) glFlush();
}

// Returns true when it made something, and draw then shows the interface alone and comes back next
// frame; false lets the 3D view start. Textures go first, then the batches of this scene, then the
// shots known from earlier runs.
bool Renderer::make_ahead(glm::ivec2 size, bool shadows) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  if (!_made_ahead_since) _made_ahead_since = start;
  // Counted in wall time from the first call, not in work done: with a call every 16 ms, the one
  // at 240 ms still works and the one at 256 ms gives up.
  if (start - *_made_ahead_since > MADE_AHEAD_IN_ALL) return false;
  bool made = false;
  // The clock is read only between pieces, so a piece that starts at 5 ms and takes 20 ms ends the
  // call at 25 ms.
  while (Clock::now() - start < MADE_AHEAD_PER_FRAME) {
    if (const Texture* texture = next_texture_to_upload()) {
      // Called for the upload alone. The texture must then count as uploaded, or the same one
      // would come up again until the time ran out.
      _gpu->texture(*texture);
    } else if (!draw_next_batch_ahead(size, shadows)) {
      const auto shot = _warm_up->next();
      if (!shot) break;
      warm_up_one(*shot, size);
    }
    made = true;
  }
  return made;
}

// Draws the first batch not yet drawn ahead and returns true, or false when none is left. The
// lists are its own and built anew at each call; _drawn_ahead is what carries over between calls
// and frames.
bool Renderer::draw_next_batch_ahead(glm::ivec2 size, bool shadows) {
  std::vector<InstanceData> instances;
  std::vector<Batch> batches;
  for (const Pass pass : {Pass::SHADOW, Pass::COLOR, Pass::GLOW_SOURCE}) {
    if (pass == Pass::SHADOW && !shadows) continue;
    // Against the view, the colour pass writes the glow.
    if (pass == Pass::GLOW_SOURCE && glows_against_view(size)) continue;
    instances.clear();
    batches.clear();
    if (pass == Pass::SHADOW)
      _list.build_shadow_batches(instances, batches);
    else
      _list.build_batches(instances, batches);
    for (const Batch& b : batches) {
      // As in a frame, where the glow pass is given only the opaque batches.
      if (pass == Pass::GLOW_SOURCE && b.key.transparent) continue;
      // The pair of shot and texture is the identity: two batches alike in both are drawn ahead
      // once, as emplace reports the second as already there.
      if (!_drawn_ahead.emplace(shot_of(b, pass), b.key.texture).second) continue;
      // The instances built above are never uploaded: draw_unseen puts up its own, scaled to
      // nothing.
      draw_unseen(b, pass, size, _list.joint_matrices());
      return true;
    }
  }
  return false;
}

// Null once the list has no texture left to upload, which is how make_ahead moves on to the
// batches.
const Texture* Renderer::next_texture_to_upload() const {
  for (const DrawItem& item : _list.items())
    if (item.key.texture && !_gpu->is_uploaded(*item.key.texture)) return item.key.texture;
  return nullptr;
}

// Covers the whole window, so nothing is cleared first. It binds to texture unit 0, which the
// other passes leave active.
void Renderer::stretch_view(glm::ivec2 window) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, window.x, window.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  _stretch->use();
  _stretch->set("u_source", 0);
  glBindTexture(GL_TEXTURE_2D, _targets->view_texture());
  glBindVertexArray(_empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void Renderer::draw_ui(SceneTree& tree, glm::ivec2 size, glm::vec2 ui_size) {
  if (auto* ui = tree.find<UiSystem>()) {
    _canvas->clear();
    ui->draw(*_canvas);
    _canvas->flush(glm::max(ui_size, glm::vec2(1.0f)), size);
    _stats.ui_draw_calls = _canvas->batches().size();
  }
  // Set even when the tree has no interface; otherwise draw would take each frame for the very
  // first and never reach the 3D view.
  _drawn_ui_before = true;
}

void Renderer::draw_ui_only(SceneTree& tree, glm::ivec2 size, glm::vec2 ui_size,
                            const Environment& env) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  // Passed on as it stands, without linear_rgb, since no shader encodes it again on its way to the
  // window.
  const Color& c = env.sky_top;
  glClearColor(c.r, c.g, c.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_ui(tree, size, ui_size);
}

// To be called once a frame for each program, after draw_shadows: it takes the matrix, texel size
// and depth scale from the fit made there.
void Renderer::set_lighting(GlProgram& p, const Frame& frame) {
  const DirectionalLight3D* light = frame.light;
  p.use();
  p.set("u_view_proj", frame.view_proj);
  p.set("u_eye", frame.eye);
  // With no light the direction still has length 1, and the black colour below makes it add
  // nothing.
  p.set("u_light_dir", light ? glm::normalize(light->direction()) : glm::vec3(0, -1, 0));
  p.set("u_light_color", light ? linear_rgb(light->color) * light->energy : glm::vec3(0.0f));
  p.set("u_ambient", linear_rgb(frame.env.ambient_color));
  p.set("u_ambient_energy", frame.env.ambient_energy);
  p.set("u_sky_top", linear_rgb(frame.env.sky_top));
  p.set("u_sky_horizon", linear_rgb(frame.env.sky_horizon));
  p.set("u_ground", linear_rgb(frame.env.ground));
  p.set("u_exposure", frame.env.exposure);
  p.set("u_shadows", _shadows_on ? 1 : 0);
  p.set("u_glow_source", 0);
  p.set("u_light_view_proj", _shadow_fit.view_proj);
  // The first is one texel as a share of the map, 1/1024 at a resolution of 1024; the second is a
  // texel's size in the world.
  p.set("u_shadow_texel", glm::vec2(1.0f / _settings.shadow_resolution, _shadow_fit.texel_world));
  // The light's bias is in metres and the map holds depths: 0.05 m at 0.01 depth per metre becomes
  // 0.0005.
  p.set("u_shadow_bias", light ? light->shadow_bias * _shadow_fit.depth_per_metre : 0.0f);
  p.set("u_shadow_blur", light ? light->shadow_blur : 1.0f);
  glActiveTexture(GL_TEXTURE1);
  // Without a map u_shadows is 0 too, since draw_shadows makes the map before anything is lit with
  // shadows on.
  glBindTexture(GL_TEXTURE_2D, _shadow_map ? _shadow_map->texture() : 0);
  // The other passes bind their textures without naming a unit, so unit 0 must be the active one
  // again.
  glActiveTexture(GL_TEXTURE0);
}

// Replaces the instances of whatever pass came before, so batches built earlier must be drawn by
// now.
void Renderer::upload_instances(const std::vector<InstanceData>& instances) {
  // bind_unrolled repeats instances on the processor's side and reads them from this copy rather
  // than back from GL.
  if (_settings.unrolled_spheres) _uploaded = instances;
  glBindBuffer(GL_ARRAY_BUFFER, _instance_buffer);
  // Asking for fresh storage first means the driver need not wait for draws that still read the
  // old contents.
  glBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(InstanceData), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, instances.size() * sizeof(InstanceData), instances.data());
}

// Must run before set_lighting, which hands the same fit to the surfaces so that they look up the
// map the way it was drawn.
void Renderer::draw_shadows(const DirectionalLight3D& light, const Camera3D* camera, float aspect) {
  const View view = view_of(camera);
  // Fitted only as far as shadows reach: a shadow distance of 100 with a far plane of 500 spreads
  // the map over 100, for finer texels.
  const ShadowFit fit =
      ShadowFit::fit(light.direction(), view.world, view.fov, aspect, view.near,
                     std::min(light.shadow_max_distance, view.far), _settings.shadow_resolution);
  _shadow_fit = fit;
  if (!_shadow_map) _shadow_map = std::make_unique<ShadowMap>(_settings.shadow_resolution);

  _instances.clear();
  _batches.clear();
  _list.build_shadow_batches(_instances, _batches);
  upload_instances(_instances);
  _shadow_map->bind_for_writing();
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  _depth->use();
  _depth->set("u_view_proj", _shadow_fit.view_proj);
  // A sphere is a flat quad turned to the light, so its program needs the light's direction and
  // the depth scale to work out depths that a mesh carries in its corners.
  if (_sphere_depth) {
    _sphere_depth->use();
    _sphere_depth->set("u_view_proj", _shadow_fit.view_proj);
    _sphere_depth->set("u_light_dir", glm::normalize(light.direction()));
    _sphere_depth->set("u_depth_per_metre", _shadow_fit.depth_per_metre);
  }
  draw_batches(_batches, Pass::SHADOW, _list.joint_matrices());
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  _stats.shadow_draw_calls = _batches.size();
}

void Renderer::draw_sky(const Frame& frame) {
  const DirectionalLight3D* light = frame.light;
  glDisable(GL_CULL_FACE);
  // The cleared depth is 1, the farthest there is; GL_LESS would refuse a sky drawn at that same
  // depth.
  glDepthFunc(GL_LEQUAL);
  // The sky must not write depth, as the transparent surfaces are still to be tested against the
  // opaque ones.
  glDepthMask(GL_FALSE);
  _sky->use();
  _sky->set("u_inv_view_proj", glm::inverse(frame.view_proj));
  _sky->set("u_sky_top", linear_rgb(frame.env.sky_top));
  _sky->set("u_sky_horizon", linear_rgb(frame.env.sky_horizon));
  _sky->set("u_ground", linear_rgb(frame.env.ground));
  _sky->set("u_exposure", frame.env.exposure);
  _sky->set("u_light_dir", light ? glm::normalize(light->direction()) : glm::vec3(0, -1, 0));
  _sky->set("u_light_color", light ? linear_rgb(light->color) * light->energy : glm::vec3(0.0f));
  glBindVertexArray(_empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

bool Renderer::is_exact_sphere(const Batch& b) const {
  return _sphere && b.key.geometry->sphere_radius() > 0.0f;
}

void Renderer::bind_instances(size_t first) {
  bind_instance_attributes(_instance_buffer, first, 1);
}

// Repeats each instance six times, once for each corner of two triangles, so that a plain draw can
// replace an instanced one: 3 spheres give 18 entries. With a divisor of 0 the attributes then
// move on at each vertex.
void Renderer::bind_unrolled(const Batch& b) {
  _unrolled.clear();
  for (size_t i = b.first; i < b.first + b.count; ++i)
    _unrolled.insert(_unrolled.end(), 6, _uploaded[i]);
  glBindBuffer(GL_ARRAY_BUFFER, _unrolled_buffer);
  const auto bytes = static_cast<GLsizeiptr>(_unrolled.size() * sizeof(InstanceData));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _unrolled.data());
  bind_instance_attributes(_unrolled_buffer, 0, 0);
}

// The pointers are recorded in the vertex array bound at the time, so the caller binds that first.
// first counts instances and is turned into bytes here.
void Renderer::bind_instance_attributes(unsigned buffer, size_t first, unsigned divisor) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const size_t base = first * sizeof(InstanceData);
  // A matrix takes four attribute slots, one for each column of 16 bytes: column 2 starts 32 bytes
  // into model.
  for (GLuint col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(ATTR_MODEL + col);
    glVertexAttribPointer(ATTR_MODEL + col, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offsetof(InstanceData, model) +
                                                        col * sizeof(glm::vec4)));
    glVertexAttribDivisor(ATTR_MODEL + col, divisor);
  }
  const std::pair<GLuint, size_t> extra[] = {{ATTR_ALBEDO, offsetof(InstanceData, albedo)},
                                             {ATTR_EMISSION, offsetof(InstanceData, emission)},
                                             {ATTR_SURFACE, offsetof(InstanceData, surface)},
                                             {ATTR_UV_SCALE, offsetof(InstanceData, uv_scale)}};
  for (const auto& [slot, offset] : extra) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + offset));
    glVertexAttribDivisor(slot, divisor);
  }
}

// shot_of makes the same choice of sphere, matte or plain; the two must change together, or the
// warm-up would ready the wrong code. For shadows, matte and plain share one program.
GlProgram& Renderer::program_for(const Batch& b, Pass pass) {
  const bool sphere = is_exact_sphere(b);
  if (pass == Pass::SHADOW) return sphere ? *_sphere_depth : *_depth;
  return sphere ? *_sphere : b.key.matte && _matte ? *_matte : *_scene;
}

// Boils a batch down to the traits that the warm-up tells apart. DEPTH_FIRST counts as the window
// and as not transparent, which matches how it is drawn.
WarmUp::Shot Renderer::shot_of(const Batch& b, Pass pass) const {
  WarmUp::Shot shot;
  shot.target = pass == Pass::SHADOW ? WarmUp::Target::SHADOW
                : pass == Pass::GLOW_SOURCE ? WarmUp::Target::GLOW
                                            : WarmUp::Target::WINDOW;
  shot.shader = is_exact_sphere(b)            ? WarmUp::Shader::SPHERE
                : b.key.matte && _matte       ? WarmUp::Shader::MATTE
                                              : WarmUp::Shader::PLAIN;
  // The shadow pass binds no surface texture, so having one makes no difference there.
  shot.textured = pass != Pass::SHADOW && b.key.texture;
  shot.transparent = pass == Pass::COLOR && b.key.transparent;
  shot.skinned = b.key.joint_count > 0;
  return shot;
}

void Renderer::warm_up_one(const WarmUp::Shot& shot, glm::ivec2 size) {
  Batch batch;
  batch.key.geometry = shot.shader == WarmUp::Shader::SPHERE ? _warm_sphere.get()
                       : shot.skinned                        ? _warm_skinned.get()
                                                             : _warm_plain.get();
  batch.key.texture = shot.textured ? _warm_texture.get() : nullptr;
  batch.key.transparent = shot.transparent;
  batch.key.matte = shot.shader == WarmUp::Shader::MATTE;
  // Past the buffer's first instance, where all batches of a frame but its first one start.
  batch.first = 1;
  // A skinned shot needs at least one joint to upload; the identity will do, as nothing is seen.
  const glm::mat4 joint(1.0f);
  if (shot.skinned) {
    batch.key.joint_first = 0;
    batch.key.joint_count = 1;
  }
  const Pass pass = shot.target == WarmUp::Target::SHADOW ? Pass::SHADOW
                    : shot.target == WarmUp::Target::GLOW ? Pass::GLOW_SOURCE
                                                          : Pass::COLOR;
  // draw_batches reports a shot of its own, worked out from the batch, which can differ from this
  // one: a textured shadow shot comes back untextured. So this very shot is marked as well, or it
  // could be offered again.
  draw_unseen(batch, pass, size, std::span<const glm::mat4>(&joint, 1));
  // Whatever the driver makes of it, it is met now.
  _warm_up->met(shot);
}

// Goes through draw_batches like a real batch, so that the driver meets the same state, then
// restores the defaults. It overwrites the instance buffer.
void Renderer::draw_unseen(const Batch& batch, Pass pass, glm::ivec2 size,
                           std::span<const glm::mat4> joints) {
  // At the batch's own first instance: the driver's code may tell a first instance of 0
  // from any other.
  Batch one = batch;
  one.count = 1;
  InstanceData nothing;
  // A matrix of zeros gathers all corners into one point, which covers no pixel.
  nothing.model = glm::mat4(0.0f);
  // Long enough for the batch's first instance to exist: a first of 1 needs 2 entries.
  upload_instances(std::vector<InstanceData>(one.first + 1, nothing));
  glEnable(GL_DEPTH_TEST);
  // The driver's code depends on the textures bound as well: the shadow map as in a frame.
  if (!_shadow_map) _shadow_map = std::make_unique<ShadowMap>(_settings.shadow_resolution);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, _shadow_map->texture());
  glActiveTexture(GL_TEXTURE0);
  if (pass == Pass::SHADOW) {
    _shadow_map->bind_for_writing();
  } else if (pass == Pass::GLOW_SOURCE) {
    bind_glow_source(size);
  } else {
    bind_view(size, true);
  }
  draw_batches(std::span<const Batch>(&one, 1), pass, joints);
  // A shadow or glow target may be bound; the caller carries on with the view.
  bind_view(size);
  glDepthFunc(GL_LESS);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// Leaves the last batch's culling, winding, blending and depth mask in place for the caller to
// reset. Uniforms that hold for the whole frame must be set beforehand.
void Renderer::draw_batches(std::span<const Batch> batches, Pass pass,
                            std::span<const glm::mat4> joints) {
  // Starts at null because the program in use before the call is not known here.
  const GlProgram* current = nullptr;
  for (const Batch& b : batches) {
    const bool sphere = is_exact_sphere(b);
    GlProgram& program = program_for(b, pass);
    if (_warm_up) _warm_up->met(shot_of(b, pass));
    if (&program != current) {
      program.use();
      current = &program;
    }
    if (sphere) {
      glBindVertexArray(_sphere_vao);
      // Spheres of one batch share a geometry, so a single radius serves all of its instances.
      program.set("u_radius", b.key.geometry->sphere_radius());
    } else {
      glBindVertexArray(_gpu->mesh(*b.key.geometry).vao);
    }
    // With base instances the attributes always start at the buffer's start and the draw
    // picks the batch's first instance: a software rasteriser makes new vertex code for
    // every new start of the attributes, so batches whose starts move from frame to frame
    // (the balls in view before them) would stall frame after frame.
    if (sphere && _settings.unrolled_spheres)
      bind_unrolled(b);
    else
      bind_instances(_base_instance ? 0 : b.first);
    if (!sphere) {
      // Set for each mesh batch, since the value would otherwise stay from the one before in the
      // same program.
      program.set("u_skinned", b.key.joint_count > 0 ? 1 : 0);
      if (b.key.joint_count > 0)
        program.set("u_joints[0]", &joints[b.key.joint_first],
                    static_cast<size_t>(b.key.joint_count));
    }
    // A sphere's quad faces the eye (or the light) whichever way its corners turn.
    if (sphere || b.key.cull == CullMode::DISABLED) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(b.key.cull == CullMode::BACK ? GL_BACK : GL_FRONT);
    }
    // A mirroring transform turns the corners the other way round, so front and back would be
    // swapped for culling.
    glFrontFace(b.key.mirrored ? GL_CW : GL_CCW);
    if (pass != Pass::SHADOW) {
      const Texture& tex = b.key.texture ? *b.key.texture : *_white;
      glBindTexture(GL_TEXTURE_2D, _gpu->texture(tex));
      program.set("u_unshaded", b.key.unshaded ? 1 : 0);
      program.set("u_glow_source", pass == Pass::GLOW_SOURCE ? 1 : 0);
    }
    // Only the colour pass sets blending and depth writes by batch and counts its draws; the
    // others keep what their caller chose.
    if (pass == Pass::COLOR) {
      if (b.key.transparent) {
        glEnable(GL_BLEND);
        // Alpha is blended apart so that an opaque picture stays opaque: 0.5 over 1 gives 0.5 +
        // 0.5 = 1, where the colour's factors would give 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but write none, so they do not cut holes
        // in each other.
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      ++_stats.draw_calls;
    }
    draw_instanced(b, sphere);
  }
  glBindVertexArray(0);
}

// Must pair with how draw_batches bound the attributes: unrolled, from the buffer's start with a
// base instance, or already starting at the batch's first.
void Renderer::draw_instanced(const Batch& b, bool sphere) {
  const auto count = static_cast<GLsizei>(b.count);
  const GLsizei indices = sphere ? 0 : _gpu->mesh(*b.key.geometry).index_count;
  if (sphere && _settings.unrolled_spheres) {
    // Six vertices a sphere, as bind_unrolled laid them out; the instanced forms use a strip of
    // four.
    glDrawArrays(GL_TRIANGLES, 0, 6 * count);
  } else if (_base_instance) {
    const auto first = static_cast<GLuint>(b.first);
    if (sphere)
      glDrawArraysInstancedBaseInstance(GL_TRIANGLE_STRIP, 0, 4, count, first);
    else
      glDrawElementsInstancedBaseInstance(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, count,
                                          first);
  } else if (sphere) {
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  } else {
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr, count);
  }
}

void Renderer::blur_glow(float view_share) {
  // The glow's picture is a quarter of the view's: a view smaller than the window takes
  // shorter steps over it, so the glow spreads as far over the window as at full size.
  const glm::vec2 glow_texel = view_share / glm::vec2(_targets->glow_size());
  glBindVertexArray(_empty_vao);
  _blur->use();
  _blur->set("u_source", 0);
  // Across into the second picture, then down back into the first, as a pass cannot read the
  // picture it writes. The result ends in picture 0, where the later passes look for it.
  _targets->bind_glow(1);
  // Half of a 1280 wide window gives a 640 view and a 160 wide glow, so a step is 0.5 / 160 =
  // 1/320 of the width, the same as 1 / 320 at full size.
  _blur->set("u_step", glm::vec2(glow_texel.x, 0.0f));
  glBindTexture(GL_TEXTURE_2D, _targets->glow_texture(0));
  glDrawArrays(GL_TRIANGLES, 0, 3);
  _targets->bind_glow(0);
  _blur->set("u_step", glm::vec2(0.0f, glow_texel.y));
  glBindTexture(GL_TEXTURE_2D, _targets->glow_texture(1));
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Fills glow picture 0 from a larger texture. size is that texture's own, since u_texel has to
// step over its pixels and not over those of the glow.
void Renderer::reduce_into_glow(unsigned texture, glm::ivec2 size, float cut, float gain) {
  _targets->bind_glow(0);
  glBindVertexArray(_empty_vao);
  _bright->use();
  _bright->set("u_source", 0);
  _bright->set("u_texel", 1.0f / glm::vec2(size));
  _bright->set("u_cut", cut);
  _bright->set("u_gain", gain);
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::draw_glow() {
  reduce_into_glow(_targets->scene_texture(), _targets->size(), DrawList::GLOW_THRESHOLD, 1.0f);
  blur_glow(1.0f);
}

void Renderer::composite(glm::ivec2 size, const Environment& env) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  _composite->use();
  _composite->set("u_glow_strength", env.glow_strength);
  _composite->set("u_exposure", env.exposure);
  // Glow on unit 1 and scene on unit 0, in the order the sampler names were given to make.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, _targets->glow_texture(0));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, _targets->scene_texture());
  glBindVertexArray(_empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void Renderer::draw_direct_glow(const Frame& frame, glm::ivec2 size,
                                std::span<const Batch> opaque) {
  // The reach is in window pixels: a smaller view's own are fewer.
  const float view_share = static_cast<float>(size.x) / static_cast<float>(_window.x);
  // At half size the margin is 64 * 0.5 = 32 pixels of the view; rounding up keeps the edge of the
  // glow inside.
  const int margin = static_cast<int>(std::ceil(GLOW_REACH * view_share));
  const std::optional<ScreenRect> reach = _list.glow_bounds(frame.view_proj, size, margin);
  // Nothing that glows, or no strength: the whole pass is skipped and the view stays as drawn.
  if (!reach || frame.env.glow_strength <= 0.0f) return;
  if (glows_against_view(size)) {
    _targets->ensure(size, false);
    glDisable(GL_DEPTH_TEST);
    // The surfaces wrote only their glowing part, so there is nothing to cut off; the gain scales
    // the 8-bit values back up.
    reduce_into_glow(_targets->view_glow_texture(), size, 0.0f, shaders::VIEW_GLOW_RANGE);
  } else {
    // Draws the opaque batches again into the small picture, whose own depth buffer keeps glowing
    // surfaces hidden behind others from showing.
    bind_glow_source(size);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_batches(opaque, Pass::GLOW_SOURCE, _list.joint_matrices());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
  }
  blur_glow(view_share);

  bind_view(size);
  // The triangle spans the whole view, but only the rectangle the glow can reach is touched, which
  // saves pixels.
  glEnable(GL_SCISSOR_TEST);
  glScissor(reach->x, reach->y, reach->width, reach->height);
  glEnable(GL_BLEND);
  // Adds the glow to the colour already there, which needs no copy of the view.
  glBlendFunc(GL_ONE, GL_ONE);
  _glow_add->use();
  _glow_add->set("u_glow", 0);
  _glow_add->set("u_glow_strength", frame.env.glow_strength);
  _glow_add->set("u_exposure", frame.env.exposure);
  glBindTexture(GL_TEXTURE_2D, _targets->glow_texture(0));
  glBindVertexArray(_empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // A scissor left on would clip later clears and draws as well.
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::bind_glow_source(glm::ivec2 size) {
  // The flag is the one bind_view asks for. If they differed, each call would free and remake all
  // the pictures the other had just made.
  _targets->ensure(size, !_settings.direct);
  _targets->bind_glow(0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

// Gives four bytes a pixel with the top row first. It reads the window, so it belongs after draw
// and before the buffers are swapped, when the contents may be lost.
std::vector<uint8_t> Renderer::read_pixels(glm::ivec2 size) {
  std::vector<uint8_t> rows(static_cast<size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads from the bottom up.
  const size_t stride = static_cast<size_t>(size.x) * 4;
  // Swaps rows from both ends towards the middle: of 5 rows, 0 goes with 4 and 1 with 3, and row 2
  // stays.
  for (int y = 0; y < size.y / 2; ++y)
    std::swap_ranges(rows.begin() + y * stride, rows.begin() + (y + 1) * stride,
                     rows.begin() + (size.y - 1 - y) * stride);
  // Blending can leave any alpha in the window, and a saved picture would show it as see-through.
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  return rows;
}

// The writer returns 0 when the file could not be written, which becomes false here.
bool Renderer::save_png(const std::filesystem::path& file, glm::ivec2 size) {
  const std::vector<uint8_t> rows = read_pixels(size);
  return stbi_write_png(file.c_str(), size.x, size.y, 4, rows.data(), size.x * 4) != 0;
}

}  // namespace engine
