#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// The game's content: the asset root, the folder listing and the caches by path.
// Resource paths look like "assets/audio/voice"; the leading "assets" is the root itself.
class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  Resources(const Resources&) = delete;
  Resources& operator=(const Resources&) = delete;

  // The root from --assets (assets_option), else $DODGEROOM_ASSETS, else found from the
  // executable's folder.
  static std::filesystem::path find_root(const std::filesystem::path& assets_option);
  // The "assets" folder beside the executable (a build tree), else the installed content
  // folder (share/dodgeroom beside bin/), else the former.
  static std::filesystem::path root_beside(const std::filesystem::path& exe_dir);

  const std::filesystem::path& root() const { return _root; }
  // The file behind a resource path. Absolute paths are taken as they are.
  std::filesystem::path resolve(const std::string& path) const;

  // The entries of a folder, sub-folders marked with a trailing "/". From disk they come sorted;
  // a missing folder lists as empty. Once an in-memory listing is installed it answers alone.
  std::vector<std::string> list(const std::string& folder) const;
  // Stands in for the packaged build's listing in tests; entries keep the order given.
  void set_listing(const std::string& folder, std::vector<std::string> entries);
  void clear_listings();
  // How many folders have been listed so far (lets tests see that a lookup did not list).
  uint64_t listings_made() const { return _listings_made; }

  // The object loaded for a path, loaded on the first request and kept for the life of this
  // object. A failed load (null) is kept too and not tried again.
  template <class T>
  std::shared_ptr<T> cached(
      const std::string& path,
      const std::function<std::shared_ptr<T>(const std::filesystem::path&)>& load) {
    const Key key{std::type_index(typeid(T)), path};
    auto it = _cache.find(key);
    if (it == _cache.end())
      it = _cache.emplace(key, std::shared_ptr<void>(load(resolve(path)))).first;
    return std::static_pointer_cast<T>(it->second);
  }
  template <class T>
  bool is_cached(const std::string& path) const {
    return _cache.count(Key{std::type_index(typeid(T)), path}) > 0;
  }

 private:
  using Key = std::pair<std::type_index, std::string>;

  std::filesystem::path _root;
  std::map<std::string, std::vector<std::string>> _listings;
  bool _memory_listing = false;
  mutable uint64_t _listings_made = 0;
  std::map<Key, std::shared_ptr<void>> _cache;
};

}  // namespace engine
