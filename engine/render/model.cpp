/*
 * Turns a model file into a Model, and a Model into node trees. Model::load goes through
 * load_nested, which hands ordinary files to assimp and, for a scene file, loads the model it
 * names and puts one node on top. The assimp path copies materials before meshes, since meshes
 * refer to them by index. Bones and animation tracks refer to nodes by name; instantiate resolves
 * the bones once its nodes exist. A failed read prints a line and gives null, which passes up
 * through the wrapping files.
 */
#include "engine/render/model.hpp"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image.h>

#include "engine/animation/animation.hpp"
#include "engine/animation/animation_player.hpp"
#include "engine/render/color.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_instance_3d.hpp"
#include "engine/resources/scene_file.hpp"

namespace engine {
namespace {

// A scene file may wrap another one, but not without end.
constexpr int MAX_NESTING = 4;

// assimp stores a matrix row by row and make_mat4 reads column by column, so without the transpose
// the translation would land in the bottom row.
glm::mat4 to_glm(const aiMatrix4x4& m) {
  return glm::transpose(glm::make_mat4(&m.a1));
}

Color srgb_of(const aiColor4D& c) {
  return {linear_to_srgb(c.r), linear_to_srgb(c.g), linear_to_srgb(c.b), c.a};
}

// Asks for the base colour texture first and the diffuse one second. The path may name a picture
// inside the model file, so that is looked up before the disk.
std::shared_ptr<Texture> texture_of(const aiScene& scene, const aiMaterial& m,
                                    const std::filesystem::path& folder) {
  aiString path;
  if (m.GetTexture(aiTextureType_BASE_COLOR, 0, &path) != AI_SUCCESS &&
      m.GetTexture(aiTextureType_DIFFUSE, 0, &path) != AI_SUCCESS)
    return nullptr;
  if (const aiTexture* embedded = scene.GetEmbeddedTexture(path.C_Str())) {
    int w = 0, h = 0, channels = 0;
    // A height of 0 marks a picture still packed as a file such as PNG; mWidth is then its length
    // in bytes. The 4 asks for RGBA whatever the file holds.
    if (embedded->mHeight == 0) {
      stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(embedded->pcData),
                                            static_cast<int>(embedded->mWidth), &w, &h,
                                            &channels, 4);
      if (!data) return nullptr;
      std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
      stbi_image_free(data);
      return std::make_shared<Texture>(w, h, std::move(rgba));
    }
    std::vector<uint8_t> rgba;
    // Raw texels, which assimp keeps in b, g, r, a order, so they are copied by field rather than
    // as a block.
    for (unsigned i = 0; i < embedded->mWidth * embedded->mHeight; ++i) {
      const aiTexel& t = embedded->pcData[i];
      rgba.insert(rgba.end(), {t.r, t.g, t.b, t.a});
    }
    return std::make_shared<Texture>(static_cast<int>(embedded->mWidth),
                                     static_cast<int>(embedded->mHeight), std::move(rgba));
  }
  return Texture::load(folder / path.C_Str());
}

std::shared_ptr<StandardMaterial> material_of(const aiScene& scene, const aiMaterial& m,
                                              const std::filesystem::path& folder) {
  auto mat = std::make_shared<StandardMaterial>();
  aiColor4D color(1.0f, 1.0f, 1.0f, 1.0f);
  if (m.Get(AI_MATKEY_BASE_COLOR, color) == AI_SUCCESS ||
      m.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS)
    mat->albedo_color = srgb_of(color);
  float opacity = 1.0f;
  // The smaller value wins instead of the product, as a file may state the same alpha twice: 0.5
  // and 0.5 stay 0.5, not 0.25.
  if (m.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && opacity < 1.0f)
    mat->albedo_color.a = std::min(mat->albedo_color.a, opacity);
  if (mat->albedo_color.a < 1.0f) mat->transparency = Transparency::ALPHA;
  // Files without a roughness (FBX) get a soft, mostly matte surface.
  mat->roughness = 0.7f;
  // Get leaves the value alone when the key is missing, which keeps the default above.
  m.Get(AI_MATKEY_ROUGHNESS_FACTOR, mat->roughness);
  m.Get(AI_MATKEY_METALLIC_FACTOR, mat->metallic);
  aiColor4D emissive(0.0f, 0.0f, 0.0f, 1.0f);
  if (m.Get(AI_MATKEY_COLOR_EMISSIVE, emissive) == AI_SUCCESS &&
      emissive.r + emissive.g + emissive.b > 0.0f) {
    mat->emission_enabled = true;
    mat->emission = srgb_of(emissive);
  }
  int two_sided = 0;
  if (m.Get(AI_MATKEY_TWOSIDED, two_sided) == AI_SUCCESS && two_sided)
    mat->cull_mode = CullMode::DISABLED;
  mat->albedo_texture = texture_of(scene, m, folder);
  return mat;
}

// Copies one assimp mesh into a geometry of our own, with its bones beside it. Joint numbers in
// the skin weights are positions in part.bones, so the two must keep the same order.
Model::Part part_of(const aiMesh& mesh, std::shared_ptr<StandardMaterial> material) {
  std::vector<MeshVertex> vertices(mesh.mNumVertices);
  for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
    MeshVertex& v = vertices[i];
    v.position = {mesh.mVertices[i].x, mesh.mVertices[i].y, mesh.mVertices[i].z};
    if (mesh.mNormals) v.normal = {mesh.mNormals[i].x, mesh.mNormals[i].y, mesh.mNormals[i].z};
    if (mesh.mTextureCoords[0]) v.uv = {mesh.mTextureCoords[0][i].x, mesh.mTextureCoords[0][i].y};
  }
  std::vector<uint32_t> indices;
  indices.reserve(mesh.mNumFaces * 3);
  // Points and lines are skipped. The part is still made, perhaps with no indices, so that part
  // numbers stay equal to assimp's mesh numbers.
  for (unsigned f = 0; f < mesh.mNumFaces; ++f)
    if (mesh.mFaces[f].mNumIndices == 3)
      indices.insert(indices.end(), mesh.mFaces[f].mIndices, mesh.mFaces[f].mIndices + 3);

  Model::Part part;
  std::vector<SkinWeights> skin;
  if (mesh.mNumBones > 0) {
    // Starts at weight 0, not at SkinWeights' default of 1 on the first joint, so that the sum
    // below shows which vertices no bone holds.
    skin.assign(mesh.mNumVertices, SkinWeights{glm::vec4(0.0f), glm::vec4(0.0f)});
    std::vector<int> used(mesh.mNumVertices, 0);
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
      const aiBone& bone = *mesh.mBones[b];
      part.bones.push_back({bone.mName.C_Str(), to_glm(bone.mOffsetMatrix)});
      for (unsigned w = 0; w < bone.mNumWeights; ++w) {
        const unsigned id = bone.mWeights[w].mVertexId;
        // used counts the filled slots; a fifth weight would write past the vec4.
        if (id >= mesh.mNumVertices || used[id] >= 4) continue;
        skin[id].joints[used[id]] = static_cast<float>(b);
        skin[id].weights[used[id]] = bone.mWeights[w].mWeight;
        ++used[id];
      }
    }
    for (SkinWeights& s : skin) {
      // Scaled to sum to 1: weights 0.6 and 0.2 become 0.75 and 0.25.
      const float sum = s.weights.x + s.weights.y + s.weights.z + s.weights.w;
      // A vertex no bone holds follows the first bone.
      s.weights = sum > 0.0f ? s.weights / sum : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f);
    }
  }
  part.mesh = std::make_shared<Mesh>(
      std::make_shared<MeshGeometry>(std::move(vertices), std::move(indices), 0.0f, std::move(skin)),
      std::move(material));
  return part;
}

// Makes up to three tracks per channel, addressed by node name, with times in seconds.
std::shared_ptr<Animation> animation_of(const aiAnimation& a) {
  auto clip = std::make_shared<Animation>();
  // A file without a rate is read at 25 ticks a second, so 50 ticks last 2 seconds.
  const double tps = a.mTicksPerSecond > 0.0 ? a.mTicksPerSecond : 25.0;
  clip->length = a.mDuration / tps;
  for (unsigned c = 0; c < a.mNumChannels; ++c) {
    const aiNodeAnim& ch = *a.mChannels[c];
    clip->loop = clip->loop || ch.mPostState == aiAnimBehaviour_REPEAT;
    // The reference holds only until the next track is added, so each track is filled before the
    // next is begun.
    auto track = [&](TrackType type) -> AnimationTrack& {
      AnimationTrack& t = clip->tracks.emplace_back();
      t.path = ch.mNodeName.C_Str();
      t.type = type;
      return t;
    };
    auto vectors = [&](TrackType type, const aiVectorKey* keys, unsigned count) {
      if (count == 0) return;
      AnimationTrack& t = track(type);
      for (const aiVectorKey* k = keys; k != keys + count; ++k) {
        t.times.push_back(k->mTime / tps);
        t.vectors.emplace_back(k->mValue.x, k->mValue.y, k->mValue.z);
      }
    };
    vectors(TrackType::POSITION, ch.mPositionKeys, ch.mNumPositionKeys);
    if (ch.mNumRotationKeys) {
      AnimationTrack& t = track(TrackType::ROTATION);
      for (const aiQuatKey* k = ch.mRotationKeys; k != ch.mRotationKeys + ch.mNumRotationKeys; ++k) {
        t.times.push_back(k->mTime / tps);
        t.rotations.emplace_back(k->mValue.w, k->mValue.x, k->mValue.y, k->mValue.z);
      }
    }
    vectors(TrackType::SCALE, ch.mScalingKeys, ch.mNumScalingKeys);
  }
  return clip;
}

// Walks depth first and appends a node before its children, which gives the parent-first order
// instantiate relies on. data is not used after the recursion begins, as the growing vector may
// move it.
void add_nodes(const aiNode& node, int parent, Model& model) {
  const int index = static_cast<int>(model.nodes.size());
  Model::NodeData& data = model.nodes.emplace_back();
  data.name = node.mName.C_Str();
  data.parent = parent;
  aiVector3D s, p;
  aiQuaternion r;
  node.mTransformation.Decompose(s, r, p);
  data.position = {p.x, p.y, p.z};
  data.rotation = glm::normalize(glm::quat(r.w, r.x, r.y, r.z));
  data.scale = {s.x, s.y, s.z};
  data.parts.assign(node.mMeshes, node.mMeshes + node.mNumMeshes);
  for (unsigned i = 0; i < node.mNumChildren; ++i) add_nodes(*node.mChildren[i], index, model);
}

// The importer owns the scene and frees it on return, so everything kept is copied out.
std::shared_ptr<Model> read_with_assimp(const std::filesystem::path& file,
                                        const std::string& wrapped_by) {
  Assimp::Importer importer;
  // With pivots kept, assimp splits an FBX node into several helper nodes; folded in, one node
  // carries the whole transform.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
  // LimitBoneWeights cuts a vertex to four weights, as many as SkinWeights holds.
  const aiScene* scene = importer.ReadFile(
      file.string(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                         aiProcess_LimitBoneWeights | aiProcess_GenSmoothNormals |
                         aiProcess_SortByPType | aiProcess_FlipUVs);
  // A file of clips alone has no meshes, which assimp calls incomplete; that is fine here.
  if (!scene || !scene->mRootNode) {
    std::cerr << "model: cannot read " << file.string() << wrapped_by << ": "
              << importer.GetErrorString() << "\n";
    return nullptr;
  }
  // A file cut short may still read, as a scene with nothing in it.
  const bool drawable = std::any_of(scene->mMeshes, scene->mMeshes + scene->mNumMeshes,
                                    [](const aiMesh* mesh) { return mesh->mNumVertices > 0; });
  if (!drawable && scene->mNumAnimations == 0) {
    std::cerr << "model: cannot read " << file.string() << wrapped_by
              << ": it holds neither a mesh nor a clip (is it cut short?)\n";
    return nullptr;
  }
  auto model = std::make_shared<Model>();
  std::vector<std::shared_ptr<StandardMaterial>> materials;
  for (unsigned i = 0; i < scene->mNumMaterials; ++i)
    materials.push_back(material_of(*scene, *scene->mMaterials[i], file.parent_path()));
  for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
    const aiMesh& mesh = *scene->mMeshes[i];
    const unsigned m = mesh.mMaterialIndex;
    model->parts.push_back(part_of(mesh, m < materials.size() ? materials[m] : nullptr));
  }
  // The file's root node is kept as a node: it may carry an axis or unit change.
  add_nodes(*scene->mRootNode, -1, *model);
  for (unsigned i = 0; i < scene->mNumAnimations; ++i) {
    const aiAnimation& a = *scene->mAnimations[i];
    std::string name = a.mName.C_Str();
    if (name.empty()) name = "animation_" + std::to_string(i);
    model->animations.emplace_back(name, animation_of(a));
  }
  return model;
}

// Hero.GLB gives glb. The unsigned char matters: tolower is undefined for most negative values.
std::string lower_extension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

std::shared_ptr<Model> Model::load(const std::filesystem::path& file) {
  return load_nested(file, "", 0);
}

// Loads one file; for a scene file it calls itself on the model named there and edits a copy of
// the result, so the offsets and turns of several wrappers stack as nested nodes.
std::shared_ptr<Model> Model::load_nested(const std::filesystem::path& file,
                                          const std::string& wrapped_by, int depth) {
  if (lower_extension(file) != SceneFile::EXTENSION) return read_with_assimp(file, wrapped_by);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "model: cannot open " << file.string() << wrapped_by << "\n";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const std::optional<SceneFile> scene = SceneFile::parse(text.str(), file.parent_path(), error);
  if (!scene) {
    std::cerr << "model: " << file.string() << ": " << error << "\n";
    return nullptr;
  }
  // Counted from 0 in load, so four scene files may wrap one another and the fifth is refused.
  // This also ends a file that names itself. A plain model has already been handed to assimp above
  // and is not limited.
  if (depth >= MAX_NESTING) {
    std::cerr << "model: " << file.string() << ": scene files wrap each other too deeply\n";
    return nullptr;
  }
  std::shared_ptr<Model> inner =
      load_nested(scene->model, " (named in " + file.string() + ")", depth + 1);
  if (!inner) return nullptr;
  // One node more on top, at the offset and turned to face +z, holding the wrapped model's
  // top nodes.
  auto model = std::make_shared<Model>(*inner);
  // Goes with the insert at the front, which moves each node up one place: parent 3 becomes 4, and
  // -1 becomes 0, the new top. Part numbers do not move.
  for (NodeData& node : model->nodes) ++node.parent;  // the old top node now hangs from 0
  NodeData top;
  top.name = file.stem().string();
  top.position = scene->offset.value_or(glm::vec3(0.0f));
  top.rotation = SceneFile::facing_turn(scene->yaw_degrees);
  model->nodes.insert(model->nodes.begin(), top);
  model->offset_given = model->offset_given || scene->offset.has_value();
  for (const auto& names : scene->clip_names) {
    // Named, not bound: the browser's compiler (clang 14) captures no structured binding.
    const auto& name = names.first;
    const auto& clip = names.second;
    // Looks among the clips' own names; a name given by an inner wrapper does not count. A missing
    // clip costs just this entry, not the model.
    const bool held = std::any_of(model->animations.begin(), model->animations.end(),
                                  [&](const auto& entry) { return entry.first == clip; });
    if (!held) {
      std::cerr << "model: " << file.string() << ": no clip \"" << clip << "\" in "
                << scene->model.string() << "; clip." << name << " left out\n";
      continue;
    }
    // The wrapper's own name wins over one the wrapped file gave.
    std::erase_if(model->clip_names, [&](const auto& entry) { return entry.first == name; });
    model->clip_names.emplace_back(name, clip);
  }
  return model;
}

// Works in two passes, nodes first and then meshes, because a bone may name a node that comes
// later in the list. Meshes and clips are shared with the model; nodes and skins are new.
std::unique_ptr<Node3D> Model::instantiate(const std::string& name) const {
  auto root = std::make_unique<Node3D>(name);
  std::vector<Node3D*> made(nodes.size(), nullptr);
  std::map<std::string, Node3D*> by_name;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const NodeData& data = nodes[i];
    Node3D* parent = data.parent >= 0 ? made[data.parent] : root.get();
    Node3D* node = parent->emplace_child<Node3D>(data.name);
    node->position = data.position;
    node->rotation = data.rotation;
    node->scale = data.scale;
    made[i] = node;
    // emplace keeps the first node of a name, so with duplicates a bone binds to the earliest.
    by_name.emplace(data.name, node);
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    const NodeData& data = nodes[i];
    for (size_t k = 0; k < data.parts.size(); ++k) {
      if (data.parts[k] < 0 || static_cast<size_t>(data.parts[k]) >= parts.size()) continue;
      const Part& part = parts[data.parts[k]];
      const std::string mesh_name =
          data.parts.size() == 1 ? data.name + "_mesh" : data.name + "_mesh" + std::to_string(k);
      auto* instance = made[i]->emplace_child<MeshInstance3D>(mesh_name, part.mesh);
      if (part.bones.empty()) continue;
      auto skin = std::make_shared<Skin>();
      for (const Bone& bone : part.bones) {
        auto it = by_name.find(bone.node);
        // A bone without its node leaves the mesh unskinned rather than torn.
        if (it == by_name.end()) {
          skin.reset();
          break;
        }
        // Added in the order of part.bones, which the vertex joint numbers count by.
        skin->add_joint(*it->second, bone.inverse_bind);
      }
      instance->skin = std::move(skin);
    }
  }
  if (!animations.empty()) {
    auto* player = root->emplace_child<AnimationPlayer>();
    for (const auto& [clip_name, clip] : animations) player->library().add_animation(clip_name, clip);
  }
  return root;
}

}  // namespace engine
