#pragma once
#include <compare>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The ways of drawing that a software rasteriser turns into machine code the first time a
// frame meets them: each shader with its target, its blending, its kind of texture and its
// bones. That costs about 5 ms apiece even from the driver's own disk cache, and so a frame
// that meets several new ones at once (the first frame of a round) stalls.
//
// The renderer tells which ones its frames meet; they are kept in a small file between runs
// (beside the shader programs), and at the next start the ones in the file that no frame
// has met yet are drawn ahead, one on each quiet frame, in a way that shows nothing. A
// damaged or foreign line of the file is passed over and left out when the file is next
// written; a missing file warms nothing.
class WarmUp {
 public:
  enum class Target { SHADOW, WINDOW, GLOW };
  enum class Shader { PLAIN, MATTE, SPHERE };
  struct Shot {
    Target target = Target::WINDOW;
    Shader shader = Shader::PLAIN;
    bool textured = false;
    bool transparent = false;
    bool skinned = false;
    auto operator<=>(const Shot&) const = default;
  };

  // For a renderer with or without a matte and a sphere shader; without a file nothing is
  // read or written.
  WarmUp(bool matte_shader, bool sphere_shader, std::filesystem::path file);

  // A shot of a real frame or of the warm-up.
  void met(const Shot& shot);
  // The first shot of the file that no frame has met yet; none when all are.
  std::optional<Shot> next() const;
  // Writes the shots of the file and the ones met since, if that adds any. False when the
  // file cannot be written.
  bool save() const;

  // "window matte textured opaque rigid"
  static std::string text_of(const Shot& shot);
  static std::optional<Shot> shot_of(std::string_view text);

 private:
  bool can_draw(const Shot& shot) const;

  bool _matte = false;
  bool _sphere = false;
  std::filesystem::path _file;
  std::vector<Shot> _planned;  // from the file, in its order
  std::set<Shot> _known;       // planned or met
  std::set<Shot> _met;
  bool _learned = false;       // met one that the file lacks
};

}  // namespace engine
