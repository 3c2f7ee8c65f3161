/*
 * Walks the node tree into a flat list of draw items, then sorts that list into instanced batches
 * for the view and for the shadow map. collect() only appends, so clear() must come before the
 * next frame's objects. The batch builders sort indices and leave the items alone, so both can run
 * on the same list. Items out of view stay in it because their shadows may still fall into view.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/node.hpp"
#include "engine/render/mesh_instance_3d.hpp"

namespace engine {
namespace {

glm::vec4 linear(const Color& c) {
  return {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b), c.a};
}

struct Gather {
  const Frustum& frustum;
  const glm::vec3& eye;
  const glm::vec3& dir;
  const StandardMaterial& fallback;
};

// Opacity multiplies down the tree: a parent at 0.5 and a child at 0.5 draw the child at 0.25. The
// joints vector is scratch space shared by the whole walk to save allocations.
void gather(const Node& node, DrawList& list, const Gather& g, float opacity,
            std::vector<glm::mat4>& joints) {
  if (auto* n3 = dynamic_cast<const Node3D*>(&node)) {
    // Returning here skips the children as well, so zero opacity hides a subtree just as visible =
    // false does.
    if (!n3->visible || n3->opacity <= 0.0f) return;
    opacity *= n3->opacity;
  }
  if (auto* mi = dynamic_cast<const MeshInstance3D*>(&node); mi && mi->mesh) {
    const StandardMaterial* mat = mi->active_material();
    const glm::mat4 model = mi->global_transform();
    // The joints of a skinned object carry its whole transform.
    const bool skinned = mi->is_skinned();
    // A skinned item gets the identity as its model; applying the node's transform here too would
    // move it twice.
    DrawItem item = DrawList::make_item(*mi->mesh->geometry(), mat ? *mat : g.fallback,
                                        skinned ? glm::mat4(1.0f) : model, g.eye, g.dir);
    if (opacity < 1.0f) {
      // Blending needs the back-to-front pass, so a faded object leaves the opaque group even when
      // its material is opaque.
      item.key.transparent = true;
      item.key.faded = true;
      item.instance.albedo.a *= opacity;
    }
    item.cast_shadow = mi->cast_shadow;
    if (skinned) {
      // Bones may take the vertices anywhere, so a skinned object is always drawn.
      item.distance = glm::dot(glm::vec3(model[3]) - g.eye, g.dir);
      // make_item measured the distance with the identity model, hence the new one above from the
      // node's origin. The scratch vector is emptied so that the previous object's joints don't
      // come along.
      joints.clear();
      mi->skin->joint_matrices(model, joints);
      list.add_skinned(item, joints);
    } else {
      const Aabb box = mi->mesh->bounds().transformed(model);
      // The sphere around the box has half its diagonal as radius: a box of 2 by 2 by 1 gives 1.5.
      item.in_view = g.frustum.intersects_sphere(box.center(), glm::length(box.size) * 0.5f);
      list.add(item);
    }
  }
  for (size_t i = 0; i < node.child_count(); ++i)
    gather(*node.child(i), list, g, opacity, joints);
}

// Appends runs of equal keys, in the given order, as batches.
// A shadow caster's key: what decides its triangles and which of them face the light.
BatchKey shadow_key(const BatchKey& key) {
  // Texture and shading fields keep their defaults, so casters that differ only in those share a
  // batch.
  BatchKey k;
  k.geometry = key.geometry;
  k.cull = key.cull;
  k.mirrored = key.mirrored;
  k.joint_first = key.joint_first;
  k.joint_count = key.joint_count;
  return k;
}

void emit_runs(const std::vector<DrawItem>& items, const std::vector<size_t>& order,
               std::vector<InstanceData>& instances, std::vector<Batch>& batches,
               bool shadow) {
  for (size_t i : order) {
    BatchKey key = items[i].key;
    if (shadow) key = shadow_key(key);
    // The last test starts a new batch when the previous one does not end where the next instance
    // goes, as when the caller's instance array already holds other entries. Only neighbours
    // merge: keys A, B, A give three batches.
    if (batches.empty() || batches.back().key != key ||
        batches.back().first + batches.back().count != instances.size())
      batches.push_back({key, instances.size(), 0});
    instances.push_back(items[i].instance);
    ++batches.back().count;
  }
}

// Opaque, in view, and its own light (its emission; an unshaded surface's colour as well)
// past the threshold in some channel.
bool glows(const DrawItem& item) {
  if (!item.in_view || item.key.transparent) return false;
  const InstanceData& d = item.instance;
  const glm::vec3 light =
      glm::vec3(d.emission) + (item.key.unshaded ? glm::vec3(d.albedo) : glm::vec3(0.0f));
  return std::max({light.r, light.g, light.b}) > DrawList::GLOW_THRESHOLD;
}

}  // namespace

DrawItem DrawList::make_item(const MeshGeometry& geometry, const StandardMaterial& m,
                             const glm::mat4& model, const glm::vec3& eye,
                             const glm::vec3& view_direction) {
  DrawItem item;
  item.key.geometry = &geometry;
  item.key.texture = m.albedo_texture.get();
  item.key.transparent = m.is_transparent();
  item.key.unshaded = m.unshaded;
  item.key.cull = m.cull_mode;
  // A scale of (-1, 1, 1) has determinant -1 and reverses the triangles' winding, so culling must
  // know of it.
  item.key.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  item.key.matte = !m.unshaded && m.metallic <= 0.0f && m.roughness >= MATTE_ROUGHNESS;
  item.instance.model = model;
  item.instance.albedo = linear(m.albedo_color);
  item.instance.emission = glm::vec4(m.emitted_linear(), 0.0f);
  item.instance.surface = {m.metallic, m.roughness, m.uv_offset.x, m.uv_offset.y};
  item.instance.uv_scale = glm::vec4(m.uv_scale, 0.0f);
  const glm::vec3 center = glm::vec3(model * glm::vec4(geometry.bounds().center(), 1.0f));
  // Depth along the view direction, not straight-line distance; it is negative behind the eye.
  item.distance = glm::dot(center - eye, view_direction);
  return item;
}

Frustum::Frustum(const glm::mat4& m) {
  // GLM stores columns, so the transpose makes t[i] the i-th row. Each plane then states one clip
  // condition, such as w + x >= 0 for the left side.
  const glm::mat4 t = glm::transpose(m);
  for (int i = 0; i < 3; ++i) {
    _planes[2 * i] = t[3] + t[i];
    _planes[2 * i + 1] = t[3] - t[i];
  }
  // With unit normals the plane equation yields a true distance, which intersects_sphere compares
  // with the radius.
  for (glm::vec4& p : _planes) p /= glm::length(glm::vec3(p));
}

bool Frustum::intersects_sphere(const glm::vec3& center, float radius) const {
  // A sphere is rejected only when wholly outside one plane. Near a corner of the frustum one may
  // pass although it is out of view, which costs a draw but loses nothing.
  for (const glm::vec4& p : _planes)
    if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
  return true;
}

void DrawList::collect(const Node& root, const glm::mat4& view_proj, const glm::vec3& eye,
                       const glm::vec3& view_direction, const StandardMaterial& fallback) {
  const Frustum frustum(view_proj);
  std::vector<glm::mat4> joints;
  gather(root, *this, Gather{frustum, eye, view_direction, fallback}, 1.0f, joints);
}

void DrawList::add_skinned(DrawItem item, const std::vector<glm::mat4>& joints) {
  // The offset is taken before the joints are appended, so it points at this object's first
  // matrix.
  item.key.joint_first = static_cast<int>(_joints.size());
  item.key.joint_count = static_cast<int>(joints.size());
  _joints.insert(_joints.end(), joints.begin(), joints.end());
  _items.push_back(item);
}

void DrawList::build_batches(std::vector<InstanceData>& instances,
                             std::vector<Batch>& batches) const {
  std::vector<size_t> opaque, transparent;
  for (size_t i = 0; i < _items.size(); ++i)
    if (_items[i].in_view) (_items[i].key.transparent ? transparent : opaque).push_back(i);
  // Equal keys become neighbours, which emit_runs needs in order to merge them; the stable sort
  // keeps their tree order.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [&](size_t a, size_t b) { return _items[a].key < _items[b].key; });
  // Farther surfaces must be drawn first for blending to come out right, so distance decides here
  // and not the key.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [&](size_t a, size_t b) { return _items[a].distance > _items[b].distance; });
  emit_runs(_items, opaque, instances, batches, false);
  emit_runs(_items, transparent, instances, batches, false);
}

void DrawList::build_shadow_batches(std::vector<InstanceData>& instances,
                                    std::vector<Batch>& batches) const {
  std::vector<size_t> casters;
  for (size_t i = 0; i < _items.size(); ++i)
    if (_items[i].cast_shadow && !_items[i].key.transparent) casters.push_back(i);
  std::stable_sort(casters.begin(), casters.end(), [&](size_t a, size_t b) {
    return shadow_key(_items[a].key) < shadow_key(_items[b].key);
  });
  emit_runs(_items, casters, instances, batches, true);
}

std::optional<ScreenRect> DrawList::glow_bounds(const glm::mat4& view_proj, glm::ivec2 size,
                                                int margin) const {
  // Inverted infinite bounds mean nothing found yet; lo.x stays above hi.x if no item glows.
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (const DrawItem& item : _items) {
    if (!glows(item)) continue;
    const InstanceData& d = item.instance;
    const Aabb box = item.key.geometry->bounds();
    for (int i = 0; i < 8; ++i) {
      // The three bits of i choose the corner: 5 is binary 101, so x and z are at their far ends
      // and y at its near end.
      const glm::vec3 corner = box.position + box.size * glm::vec3(i & 1, (i >> 1) & 1, (i >> 2) & 1);
      const glm::vec4 clip = view_proj * d.model * glm::vec4(corner, 1.0f);
      // A corner behind the eye: the object may reach anywhere on the view.
      if (clip.w <= 1e-4f) return ScreenRect{0, 0, size.x, size.y};
      const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
      lo = glm::min(lo, pixel);
      hi = glm::max(hi, pixel);
    }
  }
  if (lo.x > hi.x) return std::nullopt;
  // With margin 8, an x range of 10.4 to 20.2 becomes 2 to 29, a width of 27. Bounds wholly off
  // the view clamp to the same edge and count as empty below.
  const glm::ivec2 a = glm::clamp(glm::ivec2(glm::floor(lo)) - margin, glm::ivec2(0), size);
  const glm::ivec2 b = glm::clamp(glm::ivec2(glm::ceil(hi)) + margin, glm::ivec2(0), size);
  if (a.x >= b.x || a.y >= b.y) return std::nullopt;
  return ScreenRect{a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace engine
