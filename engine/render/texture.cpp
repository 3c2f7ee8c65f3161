/*
 * Decodes picture files into RGBA pixels and shares each result through one process-wide cache
 * guarded by a mutex. The cache holds owning pointers and nothing here removes them, so a loaded
 * texture outlives its users.
 */
#include "engine/render/texture.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct TextureCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Texture>> entries;
};

TextureCache& cache() {
  static TextureCache c;
  return c;
}

std::shared_ptr<Texture> decode(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The final 4 forces four channels whatever the file has; channels receives the file's own count
  // and goes unused.
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    // A missing file is a lookup that found nothing; a file that does not decode is a fault.
    if (std::error_code ec; std::filesystem::is_regular_file(file, ec))
      std::fprintf(stderr, "dodgeroom: cannot decode the picture %s (%s); drawing without it\n",
                   file.c_str(), stbi_failure_reason());
    return nullptr;
  }
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(pixels));
}

}  // namespace

// The lock is held through decoding, so two threads asking for one file decode it once, the second
// waiting. Keys are normalised as text only: "a/./b.png" and "a/b.png" share an entry, but links
// are not resolved.
std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file) {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  const std::string key = file.lexically_normal().string();
  auto it = c.entries.find(key);
  if (it != c.entries.end()) return it->second;
  std::shared_ptr<Texture> texture = decode(file);
  if (texture) texture->_path = file;
  // A failure is stored too, as null, so the file is not tried again and is_cached() answers true
  // for it.
  c.entries.emplace(key, texture);
  return texture;
}

bool Texture::is_cached(const std::filesystem::path& file) {
  auto& c = cache();
  std::lock_guard lock(c.mutex);
  return c.entries.count(file.lexically_normal().string()) > 0;
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
  set_pixels(width, height, std::move(rgba));
  // Replaces the count that set_pixels() has just raised, so that a new texture starts at revision
  // 1.
  _revision = 1;
}

void Texture::set_pixels(int width, int height, std::vector<uint8_t> rgba) {
  _width = std::max(width, 0);
  _height = std::max(height, 0);
  const size_t expected = static_cast<size_t>(_width) * _height * 4;
  // Pixels of the wrong size are replaced by zeros, so the buffer always matches the dimensions: 2
  // x 2 holds 16 bytes.
  if (rgba.size() != expected) rgba.assign(expected, 0);
  _pixels = std::move(rgba);
  ++_revision;
}

}  // namespace engine
