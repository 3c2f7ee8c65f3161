#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Animation;
class Mesh;
class Node3D;

// A model file read into plain data: its node tree, its meshes with their materials and
// bones, and its clips. Read once (glTF "glb"/"gltf", FBX, or our scene file that wraps one
// of them), then instanced any number of times; the instances share meshes and clips.
class Model {
 public:
  struct NodeData {
    std::string name;
    int parent = -1;  // into nodes; parents come before their children
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<int> parts;  // into parts
  };
  struct Bone {
    std::string node;
    glm::mat4 inverse_bind{1.0f};
  };
  struct Part {
    std::shared_ptr<Mesh> mesh;
    std::vector<Bone> bones;  // empty for a mesh its node carries
  };

  std::vector<NodeData> nodes;
  std::vector<Part> parts;
  // In the file's order; the first is the model's first animation.
  std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations;
  // What a wrapping scene file says: names for some of the clips, (name, clip's own name),
  // each naming a clip the model holds; and whether it set the model's offset itself.
  std::vector<std::pair<std::string, std::string>> clip_names;
  bool offset_given = false;

  // Reads a file; on failure one line on standard error naming the file, and null.
  static std::shared_ptr<Model> load(const std::filesystem::path& file);

  // A new node tree: a Node3D of the given name holding the model's top nodes, each node
  // with its mesh instances, skinned meshes bound to their bone nodes, and, when the model
  // has clips, an AnimationPlayer (child of the root) holding them in its default library.
  std::unique_ptr<Node3D> instantiate(const std::string& name) const;

 private:
  // wrapped_by names the scene file that asked for this one, for the error line.
  static std::shared_ptr<Model> load_nested(const std::filesystem::path& file,
                                            const std::string& wrapped_by, int depth);
};

}  // namespace engine
