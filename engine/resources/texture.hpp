#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Something the renderer keeps on the GPU for a CPU-side object; it frees its GL objects
// only while the context that made them is alive.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

// An RGBA8 picture, decoded on the CPU, so it exists without a window. The renderer
// uploads it (with mipmaps) at its first draw and again whenever revision() moves on.
// A picture from a file lets its decoded pixels go once they are on the GPU and decodes
// the file again if they are asked for later (a new window's context).
class Texture {
 public:
  enum class Filter { LINEAR, NEAREST };

  // Decodes an image file (PNG, JPEG, ...). Cached by path for the life of the process,
  // failures too: a missing or broken file gives null now and on every later call.
  static std::shared_ptr<Texture> load(const std::filesystem::path& file);
  // Whether load() holds an entry for the path (tests of the cache).
  static bool is_cached(const std::filesystem::path& file);

  // From raw RGBA pixels, row by row from the top; not cached. A wrong-sized buffer
  // gives a transparent picture of that size.
  Texture(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return _width; }
  int height() const { return _height; }
  // Decodes the file again when the pixels were let go; a file that no longer decodes
  // gives a transparent picture of the same size.
  const std::vector<uint8_t>& pixels() const;
  // Lets the decoded pixels go, for a picture from a file; raw pixels are kept, since
  // nothing could make them again.
  void release_pixels() const;
  bool holds_pixels() const { return _pixels.size() == static_cast<size_t>(_width) * _height * 4; }
  // The file it came from; empty for raw pixels and once set_pixels replaced the file's.
  const std::filesystem::path& path() const { return _path; }

  // Replaces the pixels (a growing glyph atlas); the next draw uploads them again.
  void set_pixels(int width, int height, std::vector<uint8_t> rgba);
  uint64_t revision() const { return _revision; }

  // Colour pictures are sRGB; masks and atlases of coverage are not.
  bool srgb = true;
  bool repeat = true;
  bool mipmaps = true;
  Filter filter = Filter::LINEAR;

  // Owned by the renderer.
  mutable std::unique_ptr<GpuResource> gpu;
  mutable uint64_t gpu_revision = 0;

 private:
  std::filesystem::path _path;
  int _width = 0;
  int _height = 0;
  mutable std::vector<uint8_t> _pixels;
  uint64_t _revision = 1;
};

}  // namespace engine
