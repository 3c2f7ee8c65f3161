/*
 * Checks how a tree of mesh nodes becomes sorted, instanced draw calls. collect() walks the tree
 * and makes an item for each mesh to be drawn, with a key for what must match within one call and
 * instance data for what may differ. build_batches() then groups items for the picture, and
 * build_shadow_batches() does so for the shadow pass by looser rules. Tests that gather or build
 * twice clear the list and the output vectors in between, so that the counts belong to one pass.
 */
#include "engine/render/draw_list.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera_3d.hpp"
#include "engine/render/mesh_instance_3d.hpp"

namespace engine {
namespace {

// A camera at the origin looking along -z and a scene of meshes in front of it.
class DrawListTest : public ::testing::Test {
 protected:
  Node3D root{"Root"};
  StandardMaterial fallback;
  glm::mat4 view_proj = glm::perspective(glm::radians(75.0f), 16.0f / 9.0f, 0.05f, 100.0f);
  // Shared by many nodes, so tests that need a variant duplicate it instead of changing it.
  std::shared_ptr<StandardMaterial> opaque = std::make_shared<StandardMaterial>();
  std::shared_ptr<StandardMaterial> glass = make_glass();

  // Static because it runs while the fixture's members are still being initialised.
  static std::shared_ptr<StandardMaterial> make_glass() {
    auto m = std::make_shared<StandardMaterial>();
    m->transparency = Transparency::ALPHA;
    return m;
  }
  // Hangs the node under the root unless a parent is given. The tree owns it, and the returned
  // pointer serves to adjust it before collecting.
  MeshInstance3D* add(std::shared_ptr<Mesh> mesh, std::shared_ptr<StandardMaterial> m, glm::vec3 at,
                      Node* parent = nullptr) {
    auto* n = (parent ? parent : &root)->emplace_child<MeshInstance3D>("M", std::move(mesh));
    n->material_override = std::move(m);
    n->position = at;
    return n;
  }
  // The eye and the direction passed here must agree with view_proj, which holds no view transform
  // and so looks from the origin along -z.
  void collect() { list.collect(root, view_proj, {0, 0, 0}, {0, 0, -1}, fallback); }
  // A red light of this energy from a surface like base: it glows from an energy of about 1.
  static std::shared_ptr<StandardMaterial> emitting(const StandardMaterial& base, float energy) {
    // Works on a copy, so the base material given by the test does not start to glow.
    auto m = base.duplicate();
    m->emission_enabled = true;
    m->emission = {1.0f, 0.2f, 0.2f, 1.0f};
    m->emission_energy = energy;
    return m;
  }
  DrawList list;
  std::vector<InstanceData> instances;
  std::vector<Batch> batches;
};

TEST_F(DrawListTest, BallsOfOneTextureShareOneCallWhateverTheirTints) {
  auto tex = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
  auto sphere = Mesh::sphere(0.5f);
  for (int i = 0; i < 300; ++i) {
    auto m = std::make_shared<StandardMaterial>();  // each ball owns its material
    m->albedo_color = color_from_hsv(i * 0.618f, 0.85f, 0.95f);
    m->albedo_texture = tex;
    // Duplicated meshes still share one geometry, and it is the geometry that the key compares.
    // The balls stand in rows of ten, from z = -10 back to -39.
    add(sphere->duplicate(), m, {float(i % 10) - 5.0f, 0.0f, -10.0f - float(i / 10)});
  }
  // The two boxes come from separate calls yet end up in one batch, so equal sizes must lead to
  // the same geometry.
  add(Mesh::box({1, 1, 1}), opaque, {0, 0, -5});
  add(Mesh::box({1, 1, 1}), opaque, {1, 0, -5});
  collect();
  list.build_batches(instances, batches);
  ASSERT_EQ(batches.size(), 2u);
  size_t balls = 0;
  for (const Batch& b : batches)
    if (b.key.geometry == sphere->geometry().get()) balls = b.count;
  EXPECT_EQ(balls, 300u);
  EXPECT_EQ(instances.size(), 302u);
  // The tints travel with the instances, in linear light.
  const Color c = color_from_hsv(0.0f, 0.85f, 0.95f);
  // Searched for instead of looked up, because sorting may have moved the first ball away from the
  // first place.
  bool found = false;
  for (const InstanceData& d : instances)
    found |= std::abs(d.albedo.r - srgb_to_linear(c.r)) < 1e-5f && std::abs(d.albedo.g - srgb_to_linear(c.g)) < 1e-5f;
  EXPECT_TRUE(found);
}

TEST_F(DrawListTest, OpaqueFirstThenTransparentFromBackToFront) {
  auto box = Mesh::box({1, 1, 1});
  add(box, glass, {0, 0, -3});
  add(box, glass, {0, 0, -9});
  add(box, opaque, {0, 0, -1});
  add(box, glass, {0, 0, -6});
  collect();
  list.build_batches(instances, batches);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_FALSE(batches[0].key.transparent);
  EXPECT_TRUE(batches[1].key.transparent);
  EXPECT_EQ(batches[1].count, 3u);
  // The opaque box leads although it is nearest; the glass ones follow from far to near, so that
  // each blends over what lies behind it. The depth is read from the translation column of each
  // model matrix.
  const float want_z[] = {-1, -9, -6, -3};
  ASSERT_EQ(instances.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(instances[i].model[3].z, want_z[i]);
}

TEST_F(DrawListTest, NeighbouringTransparentObjectsOfOneKeyShareACall) {
  auto quad = Mesh::quad({1, 1});
  add(quad, glass, {0, 0, -8});
  add(quad, glass, {0, 0, -7});
  add(Mesh::box({1, 1, 1}), glass, {0, 0, -6});
  add(quad, glass, {0, 0, -5});
  collect();
  list.build_batches(instances, batches);
  // The nearest quad has the same key as the first two, but the box lies between them in depth.
  // Joining it to them would draw it before the box behind it, so the calls are two quads, one
  // box, one quad.
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].count, 2u);
  EXPECT_EQ(batches[2].count, 1u);
}

TEST_F(DrawListTest, HiddenSubtreesAndMeshlessNodesAreLeftOut) {
  auto* group = root.emplace_child<Node3D>("Group");
  add(Mesh::box({1, 1, 1}), opaque, {0, 0, -4}, group);
  root.emplace_child<MeshInstance3D>("Empty");
  // Hiding the group must also hide the box below it, whose own flag stays set.
  group->visible = false;
  collect();
  EXPECT_TRUE(list.items().empty());
  group->visible = true;
  list.clear();
  collect();
  EXPECT_EQ(list.items().size(), 1u);
}

// A faded group (the player's body near the camera) is drawn blended at its opacity, nested
// opacities multiply, and a group faded out entirely is not drawn.
TEST_F(DrawListTest, AFadedSubtreeIsDrawnBlendedAtItsOpacity) {
  auto* body = root.emplace_child<Node3D>("Body");
  auto* part = body->emplace_child<Node3D>("Part");
  add(Mesh::box({1, 1, 1}), opaque, {0, 0, -4}, part);
  add(Mesh::box({1, 1, 1}), opaque, {1, 0, -4});
  // The box's material is opaque, so it is the opacity alone, 0.5 x 0.6 = 0.3, that moves it to
  // the blended items. The items are in tree order here, with the faded box before its neighbour.
  body->opacity = 0.5f;
  part->opacity = 0.6f;
  collect();
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_TRUE(list.items()[0].key.transparent);
  EXPECT_FLOAT_EQ(list.items()[0].instance.albedo.a, 0.3f);
  EXPECT_FALSE(list.items()[1].key.transparent) << "its neighbour keeps its look";
  EXPECT_FLOAT_EQ(list.items()[1].instance.albedo.a, 1.0f);
  body->opacity = 0.0f;
  list.clear();
  collect();
  EXPECT_EQ(list.items().size(), 1u);
}

TEST_F(DrawListTest, OutOfViewObjectsStillCastShadows) {
  auto box = Mesh::box({1, 1, 1});
  add(box, opaque, {0, 0, -4});
  add(box, opaque, {0, 0, 10})->cast_shadow = true;  // behind the camera
  add(box, opaque, {1, 0, -4})->cast_shadow = false;
  add(box, glass, {2, 0, -4});                         // glass casts no shadow
  collect();
  list.build_batches(instances, batches);
  // Three boxes are in view: two opaque ones in one batch and the glass one in another. The one
  // behind the camera is left out of this pass.
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].count + batches[1].count, 3u);

  instances.clear();
  batches.clear();
  // Now the box behind the camera counts, since its shadow may fall into view, while the glass and
  // the box with shadows turned off do not. Two casters remain.
  list.build_shadow_batches(instances, batches);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].count, 2u);
}

TEST_F(DrawListTest, MirroredTransformsAndMaterialModesSplitBatches) {
  auto box = Mesh::box({1, 1, 1});
  add(box, opaque, {0, 0, -4});
  // A negative scale on one axis reverses the winding of the triangles, so front and back faces
  // swap. The face setting holds for a whole call, which is why such a node cannot share one with
  // its unmirrored twin.
  add(box, opaque, {1, 0, -4})->scale = {-1, 1, 1};
  auto two_sided = opaque->duplicate();
  two_sided->cull_mode = CullMode::DISABLED;
  add(box, two_sided, {2, 0, -4});
  auto flat = opaque->duplicate();
  flat->unshaded = true;
  add(box, flat, {3, 0, -4});
  collect();
  list.build_batches(instances, batches);
  EXPECT_EQ(batches.size(), 4u);
  int mirrored = 0;
  for (const Batch& b : batches) mirrored += b.key.mirrored;
  EXPECT_EQ(mirrored, 1);
}

TEST_F(DrawListTest, OnlyRoughNonMetalLitSurfacesAreMatte) {
  struct Case {
    float roughness, metallic;
    bool unshaded, matte;
  };
  // Matte needs high roughness, no metal and lighting, together. Roughness 0.9 passes and 0.85
  // does not, so the boundary lies between them; the last two rows each break one other condition.
  const Case cases[] = {
      {1.0f, 0.0f, false, true},   {0.9f, 0.0f, false, true},  {0.85f, 0.0f, false, false},
      {1.0f, 0.3f, false, false}, {1.0f, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    StandardMaterial m;
    m.roughness = c.roughness;
    m.metallic = c.metallic;
    m.unshaded = c.unshaded;
    // Made directly, without a tree, because this flag depends on the material alone.
    const DrawItem item =
        DrawList::make_item(*Mesh::box({1, 1, 1})->geometry(), m, glm::mat4(1.0f), {}, {0, 0, -1});
    EXPECT_EQ(item.key.matte, c.matte) << c.roughness << " " << c.metallic << " " << c.unshaded;
  }
}

TEST_F(DrawListTest, ShadowCastersSplitByTheFacesTheyDrawButNotByColour) {
  auto box = Mesh::box({1, 1, 1});
  auto red = opaque->duplicate();
  red->albedo_color = {1, 0, 0, 1};
  auto two_sided = opaque->duplicate();
  two_sided->cull_mode = CullMode::DISABLED;
  add(box, opaque, {0, 0, -4});
  add(box, red, {1, 0, -4});
  add(box, two_sided, {2, 0, -4});
  add(box, opaque, {3, 0, -4})->scale = {-1, 1, 1};
  collect();
  list.build_shadow_batches(instances, batches);
  // The plain and the red box share a call, since a shadow does not depend on the caster's colour.
  // The two-sided and the mirrored box need other face settings and get one call each.
  ASSERT_EQ(batches.size(), 3u);
  size_t culled_back = 0;
  for (const Batch& b : batches)
    if (b.key.cull == CullMode::BACK && !b.key.mirrored) culled_back = b.count;
  EXPECT_EQ(culled_back, 2u);
}

TEST_F(DrawListTest, GlowBoundsCoverWhatGlowsInViewAndNothingElse) {
  const glm::ivec2 size(1280, 720);
  auto box = Mesh::box({1, 1, 1});
  add(box, opaque, {0, 0, -4});
  collect();
  // Nothing glows yet, which is told by an empty optional and not by an empty rectangle.
  EXPECT_EQ(list.glow_bounds(view_proj, size, 10), std::nullopt);

  auto bright = emitting(*opaque, 3.0f);
  // Too weak to glow. It stands left of the centre, so if it were counted, the left edge checked
  // below would fall under 640.
  add(box, emitting(*opaque, 0.5f), {-2, 0, -4});
  // Its centre lands near x = 734 and its width is about 47 pixels, well inside the bounds checked
  // below.
  add(box, bright, {2, 0, -10});
  add(box, bright, {0, 0, 10});  // behind the camera, out of view
  list.clear();
  collect();
  const auto rect = list.glow_bounds(view_proj, size, 10);
  ASSERT_TRUE(rect.has_value());
  // Right of the centre, around the far box's own few dozen pixels.
  EXPECT_GT(rect->x, 640);
  EXPECT_LT(rect->x + rect->width, 1000);
  EXPECT_GT(rect->width, 20);
  EXPECT_LT(rect->height, 200);

  // Reaching behind the eye, it may cover the whole view.
  add(box, bright, {0, 0, -0.2f})->scale = {1, 1, 4};
  list.clear();
  collect();
  EXPECT_EQ(list.glow_bounds(view_proj, size, 10), (ScreenRect{0, 0, 1280, 720}));
}

TEST_F(DrawListTest, EmissionAndSurfaceTravelWithTheInstance) {
  auto ring = std::make_shared<StandardMaterial>();
  ring->emission_enabled = true;
  ring->emission = {1, 0, 0, 1};
  ring->emission_energy = 3.0f;
  ring->metallic = 0.7f;
  ring->roughness = 0.25f;
  ring->uv_scale = {4, 2, 1};
  add(Mesh::torus(0.5f, 0.7f), ring, {0, 0, -4});
  root.emplace_child<MeshInstance3D>("Plain", Mesh::box({1, 1, 1}))->position = {0, 1, -4};
  collect();
  ASSERT_EQ(list.items().size(), 2u);
  const InstanceData& d = list.items()[0].instance;
  // Emission is multiplied by its energy beforehand: red 1 x 3 = 3, well above the range of a
  // plain colour.
  EXPECT_FLOAT_EQ(d.emission.r, 3.0f);
  // Metallic and roughness share one vector, in this order; swapping them would still compile but
  // change the look.
  EXPECT_FLOAT_EQ(d.surface.x, 0.7f);
  EXPECT_FLOAT_EQ(d.surface.y, 0.25f);
  EXPECT_EQ(glm::vec3(d.uv_scale), glm::vec3(4, 2, 1));
  // No material: the fallback's plain look.
  EXPECT_EQ(list.items()[1].instance.albedo, glm::vec4(1.0f));
}

TEST(FrustumTest, SpheresInsideTouchingAndOutside) {
  // With 90 degrees and a square view the side planes lie at |x| = |z|, so at z = -10 the view
  // ends at x = 10.
  const Frustum f(glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 50.0f));
  EXPECT_TRUE(f.intersects_sphere({0, 0, -10}, 0.5f));
  EXPECT_FALSE(f.intersects_sphere({0, 0, 10}, 0.5f));     // behind
  EXPECT_FALSE(f.intersects_sphere({0, 0, -60}, 0.5f));    // past far
  EXPECT_FALSE(f.intersects_sphere({20, 0, -10}, 0.5f));   // off to the side
  // The centre is outside by 0.5 along x, about 0.35 from the slanted plane, which is less than
  // the radius of 1. A test of centres alone would drop it.
  EXPECT_TRUE(f.intersects_sphere({10.5f, 0, -10}, 1.0f)); // straddles the side plane
}

}  // namespace
TEST_F(DrawListTest, ASkinnedMeshIsABatchOfItsOwnWithItsJointsInBothPasses) {
  // Two triangles of one geometry, each following its own joint.
  std::vector<MeshVertex> vertices(6);
  for (size_t i = 0; i < 6; ++i) vertices[i].position = {float(i % 3), float(i / 3), 0.0f};
  std::vector<SkinWeights> skin(6);
  // The second triangle follows joint 1, while the first keeps the default joint 0. The numbers
  // refer to the order in which add_joint() is called below.
  for (size_t i = 3; i < 6; ++i) skin[i].joints.x = 1.0f;
  auto geometry = std::make_shared<MeshGeometry>(vertices, std::vector<uint32_t>{0, 1, 2, 3, 4, 5},
                                                 0.0f, skin);
  auto* bones = root.emplace_child<Node3D>("Bones");
  auto* hip = bones->emplace_child<Node3D>("Hip");
  auto* knee = hip->emplace_child<Node3D>("Knee");
  knee->position = {0.0f, 0.0f, -5.0f};
  for (int copy = 0; copy < 2; ++copy) {
    auto* mesh = add(std::make_shared<Mesh>(geometry), opaque, {0, 0, -5});
    mesh->skin = std::make_shared<Skin>();
    mesh->skin->add_joint(*hip, glm::mat4(1.0f));
    mesh->skin->add_joint(*knee, glm::mat4(1.0f));
  }
  collect();
  ASSERT_EQ(list.items().size(), 2u);
  // Two meshes with two joints each: the matrices are laid one after another, even though both
  // skins use the same bones.
  ASSERT_EQ(list.joint_matrices().size(), 4u);
  EXPECT_EQ(list.joint_matrices()[1][3], glm::vec4(0.0f, 0.0f, -5.0f, 1.0f));
  // The joints carry the node's place: the instance itself stays where the bones put it.
  EXPECT_EQ(list.items()[0].instance.model, glm::mat4(1.0f));
  list.build_batches(instances, batches);
  // Geometry and material are the same, but each mesh reads its own stretch of the joint matrices,
  // so they cannot be instanced together. The second starts at 2, after the two of the first.
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1].key.joint_first, 2);
  EXPECT_EQ(batches[1].key.joint_count, 2);
  instances.clear();
  batches.clear();
  list.build_shadow_batches(instances, batches);
  ASSERT_EQ(batches.size(), 2u);
  // Summed, so the check does not depend on the order of the two shadow batches.
  EXPECT_EQ(batches[0].key.joint_count + batches[1].key.joint_count, 4);

  // A gone bone stands still where the mesh's node is.
  bones->remove_child(hip);
  list.clear();
  collect();
  EXPECT_EQ(list.joint_matrices()[0][3], glm::vec4(0.0f, 0.0f, -5.0f, 1.0f));
}

}  // namespace engine
