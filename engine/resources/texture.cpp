/*
 * Decodes picture files to RGBA bytes and shares one Texture per path through a cache that a mutex
 * guards. A loaded texture remembers its path, which is what lets release_pixels() drop the bytes
 * and pixels() decode them again. Replacing the pixels by hand clears that path, and from then on
 * the bytes in memory are the only copy.
 */
#include "engine/resources/texture.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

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

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

std::optional<Decoded> decode(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file has, so the buffer holds w * h * 4
  // bytes.
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    // A missing file is a lookup that found nothing; a file that does not decode is a fault.
    if (std::error_code ec; std::filesystem::is_regular_file(file, ec))
      std::fprintf(stderr, "dodgeroom: cannot decode the picture %s (%s); drawing without it\n",
                   file.c_str(), stbi_failure_reason());
    return std::nullopt;
  }
  Decoded d{w, h, std::vector<uint8_t>(data, data + static_cast<size_t>(w) * h * 4)};
  stbi_image_free(data);
  return d;
}

}  // namespace

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file) {
  auto& c = cache();
  // Held during the decode as well, so two threads that ask for the same new file decode it once.
  std::lock_guard lock(c.mutex);
  // Normalized as text only: "a/./b.png" and "a/b.png" share an entry, but links are not resolved.
  const std::string key = file.lexically_normal().string();
  auto it = c.entries.find(key);
  if (it != c.entries.end()) return it->second;
  std::shared_ptr<Texture> texture;
  if (auto d = decode(file)) {
    texture = std::make_shared<Texture>(d->width, d->height, std::move(d->rgba));
    // Set after construction, because the constructor goes through set_pixels(), which clears the
    // path.
    texture->_path = file;
  }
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
  // Undoes the step that set_pixels() just made; 1 still differs from the initial gpu_revision of
  // 0.
  _revision = 1;
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (!holds_pixels()) {
    auto d = decode(_path);
    // The size must match, since width and height stay as first loaded.
    if (d && d->width == _width && d->height == _height) {
      _pixels = std::move(d->rgba);
    } else {
      // decode() has said so for a file that is there but broken.
      if (std::error_code ec; d || !std::filesystem::is_regular_file(_path, ec))
        std::fprintf(stderr, "dodgeroom: the picture %s is gone or changed; drawing without it\n",
                     _path.c_str());
      // The blank pixels count as held, so the file is not tried again until they are released.
      _pixels.assign(static_cast<size_t>(_width) * _height * 4, 0);
    }
  }
  return _pixels;
}

void Texture::release_pixels() const {
  if (_path.empty()) return;
  _pixels.clear();
  _pixels.shrink_to_fit();
}

void Texture::set_pixels(int width, int height, std::vector<uint8_t> rgba) {
  _width = std::max(width, 0);
  _height = std::max(height, 0);
  const size_t expected = static_cast<size_t>(_width) * _height * 4;
  // A 2 x 3 picture needs 24 bytes; a buffer of any other length is replaced by zeros.
  if (rgba.size() != expected) rgba.assign(expected, 0);
  _pixels = std::move(rgba);
  _path.clear();  // no longer the file's pixels
  ++_revision;
}

}  // namespace engine
