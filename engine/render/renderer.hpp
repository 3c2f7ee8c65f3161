#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/draw_list.hpp"
#include "engine/render/environment.hpp"
#include "engine/render/shadow_map.hpp"
#include "engine/render/warm_up.hpp"

namespace engine {

class SceneTree;
class GpuCache;
class GlCanvas;
class GlProgram;
class RenderTargets;
class ProgramCache;
class Camera3D;
class DirectionalLight3D;

// Draws a scene tree with GL: the current camera's view of the visible meshes, lit by the
// first directional light and the environment, in HDR with a glow, tone-mapped to sRGB;
// then the user interface over it.
// Needs a current GL 3.3 core context for its whole life.
class Renderer {
 public:
  struct Settings {
    int msaa_samples = 4;
    int shadow_resolution = 2048;
    float max_anisotropy = 8.0f;
    // Straight into the window: the scene and sky shaders tone-map themselves and the glow
    // comes from a small picture of the glowing surfaces alone, in place of an HDR picture
    // of the whole frame and four passes over it.
    bool direct = false;
    // Spheres drawn exact, on a quad each, in place of their triangles.
    bool exact_spheres = false;
    // Matte surfaces lit with diffuse light alone (see BatchKey::matte).
    bool matte_shading = false;
    int shadow_taps = 9;  // 9, 4 or 1
    // Textures blend between their two nearest mipmap levels (else they take the nearer).
    bool blend_mip_levels = true;
    // Mipmap levels made on the CPU: a software rasteriser's own way costs a tenth of a
    // second at its first use, in the middle of a frame.
    bool cpu_mipmaps = false;
    // Over the frames before the first 3D one (the interface shows meanwhile) the textures
    // in view are uploaded and each way of drawing of that frame drawn ahead so that
    // nothing appears, then the ways of drawing that earlier runs met (WarmUp, kept beside
    // the programs); those left then, one on each later frame. So the driver has made its
    // code for them before a round needs them.
    bool warm_up = false;
    // The frame handed to the driver in parts (the spheres, the rest of the scene, the
    // interface): a software rasteriser's threads start on each part while the next one is
    // still being made, in place of waiting for all of it.
    bool draw_in_parts = false;
    // The spheres of a batch drawn as one plain draw of six vertices each, their instance data
    // repeated for every vertex: the browser's software rasteriser makes each instance a draw
    // of its own, which cost it a sixth of its frame in a crowded round (llvmpipe draws as
    // fast either way).
    bool unrolled_spheres = false;
    // The 3D view drawn at this share of the window's width and height and stretched over
    // it; the interface is drawn at the window's own size.
    float view_scale = 1.0f;
    // The driver's GL errors and warnings on standard error (GlDebug).
    bool gl_debug = false;
    // Where the linked shader programs are kept between runs; empty: nowhere.
    std::filesystem::path program_cache;
    // What suits the driver of the current context: a software rasteriser, which pays for
    // every pixel and every vertex on the CPU, gets all of the cheaper ways above and no
    // multisampling or anisotropic filtering; the browser's, slower for a pixel than the
    // desktop's, a smaller 3D view as well.
    static Settings for_current_driver();
  };
  struct Stats {
    size_t objects = 0;
    size_t draw_calls = 0;
    size_t shadow_draw_calls = 0;
    size_t ui_draw_calls = 0;
  };

  explicit Renderer(Settings settings = Settings::for_current_driver());
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool ok() const { return _ok; }
  // One frame into the default framebuffer (size in pixels): the 3D view, then the tree's
  // user interface (its UiSystem, when there is one) on a canvas of ui_size pixels. The
  // first frame of all has the interface alone, so that it shows as early as it can.
  void draw(SceneTree& tree, glm::ivec2 size, glm::vec2 ui_size);
  const Stats& stats() const { return _stats; }

  // The default framebuffer as RGBA rows from the top.
  static std::vector<uint8_t> read_pixels(glm::ivec2 size);
  static bool save_png(const std::filesystem::path& file, glm::ivec2 size);

 private:
  // What a run of batches is drawn for.
  // DEPTH_FIRST: the depth of faded objects alone, before their colour.
  enum class Pass { SHADOW, COLOR, GLOW_SOURCE, DEPTH_FIRST };
  struct Frame {
    const Camera3D* camera = nullptr;
    float aspect = 1.0f;
    glm::mat4 view_proj{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 dir{0.0f, 0.0f, -1.0f};  // where the camera looks
    Environment env;
    const DirectionalLight3D* light = nullptr;
  };

  // The passes of a frame, in the order draw() runs them.
  Frame frame_of(SceneTree& tree, glm::ivec2 size) const;
  void collect(SceneTree& tree, const Frame& frame);
  // The 3D view into the scene target (or the window): spheres, meshes, the sky, then what is
  // see-through. Gives the opaque batches, which the glow drawn into the window draws again.
  std::span<const Batch> draw_scene(const Frame& frame, glm::ivec2 size);
  void draw_glow_pass(const Frame& frame, glm::ivec2 size, std::span<const Batch> opaque);
  // One way of drawing of the warm-up list, drawn ahead unseen, on frames after the first 3D one.
  void warm_up_next(glm::ivec2 size);

  void make_programs();
  // The 3D view's size in pixels for a window of this size.
  glm::ivec2 view_size(glm::ivec2 window) const;
  // Where the 3D view is drawn: the HDR picture; drawing straight, the window or, when the
  // view is smaller than the window, the picture stretched over it at the end of the frame
  // (with_glow: with its second picture, for what glows).
  void bind_view(glm::ivec2 view, bool with_glow = false);
  // That picture over the window, smoothly.
  void stretch_view(glm::ivec2 window);
  void draw_ui(SceneTree& tree, glm::ivec2 size, glm::vec2 ui_size);
  void draw_ui_only(SceneTree& tree, glm::ivec2 size, glm::vec2 ui_size, const Environment& env);
  void draw_shadows(const DirectionalLight3D& light, const Camera3D* camera, float aspect);
  void draw_sky(const Frame& frame);
  // With draw_in_parts: what is drawn so far goes to the driver's threads now.
  void hand_over_part();
  void set_lighting(GlProgram& program, const Frame& frame);
  void draw_batches(std::span<const Batch> batches, Pass pass,
                    std::span<const glm::mat4> joints);
  GlProgram& program_for(const Batch& batch, Pass pass);
  WarmUp::Shot shot_of(const Batch& batch, Pass pass) const;
  // Before the first 3D frame: readies a few milliseconds' worth of what it needs (the
  // textures in view, each way of drawing of the frame to come, then the warm-up's shots),
  // the interface alone showing meanwhile. False once nothing is left.
  bool make_ahead(glm::ivec2 size, bool shadows);
  const Texture* next_texture_to_upload() const;
  // The next batch of the frame to come, in one of its passes, that differs from all drawn
  // ahead before in its way of drawing or its texture, drawn unseen; false when none is left.
  // Its state is the frame's own, so the driver's code made for it is the code the frame uses.
  bool draw_next_batch_ahead(glm::ivec2 size, bool shadows);
  // One shot of the warm-up, drawn unseen.
  void warm_up_one(const WarmUp::Shot& shot, glm::ivec2 size);
  // A batch with one instance scaled to nothing, in its pass's target: no pixel is touched.
  void draw_unseen(const Batch& batch, Pass pass, glm::ivec2 size,
                   std::span<const glm::mat4> joints);
  void bind_instances(size_t first);
  // The instance attributes from a buffer of InstanceData, first on, advancing every divisor
  // instances (0: every vertex).
  void bind_instance_attributes(unsigned buffer, size_t first, unsigned divisor);
  // A sphere batch's instance data, six times each, for the unrolled draw.
  void bind_unrolled(const Batch& batch);
  // A batch's instances, from its first one on.
  void draw_instanced(const Batch& batch, bool sphere);
  bool is_exact_sphere(const Batch& batch) const;
  // view_share: the view's width over the window's.
  void blur_glow(float view_share);
  // The glow's quarter-size picture from a texture of this size: each pixel the mean of the
  // sixteen under it times gain, its part brighter than cut (all of it at 0).
  void reduce_into_glow(unsigned texture, glm::ivec2 size, float cut, float gain);
  void draw_glow();
  void composite(glm::ivec2 size, const Environment& env);
  // Drawing straight: the glowing surfaces in view, blurred and added over the part of the
  // picture they reach.
  void draw_direct_glow(const Frame& frame, glm::ivec2 size, std::span<const Batch> opaque);
  // Where the glow starts from: when the view has its own picture, the second picture its
  // surfaces write what glows into; drawing into the window, the glow's small picture, with
  // a depth of its own, that everything opaque is drawn into again (to hide what lies
  // behind the glowing surfaces).
  bool glows_against_view(glm::ivec2 size) const { return _settings.direct && size != _window; }
  // That small picture, to draw into.
  void bind_glow_source(glm::ivec2 size);
  void upload_instances(const std::vector<InstanceData>& instances);

  Settings _settings;
  bool _ok = false;
  // The driver draws from a given first instance (GL 4.2).
  bool _base_instance = false;
  Stats _stats;
  std::unique_ptr<GpuCache> _gpu;
  std::unique_ptr<ProgramCache> _program_cache;
  std::unique_ptr<GlProgram> _scene, _matte, _sphere, _depth, _sphere_depth, _sky, _bright, _blur,
      _composite, _glow_add, _stretch;
  std::unique_ptr<ShadowMap> _shadow_map;  // made with the first shadow
  std::unique_ptr<RenderTargets> _targets;
  std::unique_ptr<GlCanvas> _canvas;
  unsigned _instance_buffer = 0;
  // With unrolled_spheres: what the instance buffer holds, and the repeated data of a batch.
  std::vector<InstanceData> _uploaded;
  std::vector<InstanceData> _unrolled;
  unsigned _unrolled_buffer = 0;
  unsigned _empty_vao = 0;
  unsigned _sphere_vao = 0;  // no vertices: a quad from gl_VertexID, instance data only
  std::shared_ptr<Texture> _white;
  StandardMaterial _fallback;

  std::optional<WarmUp> _warm_up;
  std::unique_ptr<MeshGeometry> _warm_plain, _warm_skinned, _warm_sphere;
  std::shared_ptr<Texture> _warm_texture;

  DrawList _list;
  std::vector<InstanceData> _instances;
  std::vector<Batch> _batches;
  ShadowFit _shadow_fit;
  glm::ivec2 _window{1};  // the size of the frame being drawn
  bool _shadows_on = false;
  bool _drawn_ui_before = false;
  bool _drawn_3d_before = false;
  std::optional<std::chrono::steady_clock::time_point> _made_ahead_since;
  std::set<std::pair<WarmUp::Shot, const Texture*>> _drawn_ahead;
};

}  // namespace engine
