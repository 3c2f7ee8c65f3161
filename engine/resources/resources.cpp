/*
 * Finds the asset root and maps resource paths to files and folder listings under it. The root is
 * chosen by find_root and stays with the object; resolve turns names into paths, and list goes
 * through it unless set_listing has switched the object to listings held in memory.
 */
#include "engine/resources/resources.hpp"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <system_error>


namespace engine {
namespace {

constexpr const char* ROOT_NAME = "assets";

// "assets/audio/" and "assets/audio" name the same folder.
std::string folder_key(const std::string& folder) {
  // The size test in the loop keeps "/" itself from becoming empty.
  std::string key = folder;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key;
}

std::filesystem::path executable_dir() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return std::filesystem::current_path();
  return std::filesystem::path(std::string(buf, static_cast<size_t>(n))).parent_path();
}

}  // namespace

Resources::Resources(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path Resources::find_root(const std::filesystem::path& assets_option) {
  if (!assets_option.empty()) return assets_option;
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("DODGEROOM_ASSETS"); env && *env) return env;
  return root_beside(executable_dir());
}

std::filesystem::path Resources::root_beside(const std::filesystem::path& exe_dir) {
  std::error_code ec;
  const std::filesystem::path beside = exe_dir / ROOT_NAME;
  if (std::filesystem::is_directory(beside, ec)) return beside;
  // An installed program: bin/dodgeroom and share/dodgeroom/ under one prefix.
  const std::filesystem::path installed = (exe_dir / DODGEROOM_CONTENT_FROM_BIN).lexically_normal();
  if (std::filesystem::is_directory(installed, ec)) return installed;
  // Neither folder exists, so the caller gets a path that is not there, and no error.
  return beside;
}

std::filesystem::path Resources::resolve(const std::string& path) const {
  const std::filesystem::path p(path);
  if (p.is_absolute()) return p;
  const std::string name = ROOT_NAME;
  if (path == name) return _root;
  // The slash is part of the match: "assets/audio" becomes audio under the root, while
  // "assets2/audio" keeps its whole name below it.
  if (path.rfind(name + "/", 0) == 0) return _root / path.substr(name.size() + 1);
  return _root / p;
}

std::vector<std::string> Resources::list(const std::string& folder) const {
  ++_listings_made;
  if (_memory_listing) {
    // A folder that was never set lists as empty; the disk is not asked.
    auto it = _listings.find(folder_key(folder));
    return it == _listings.end() ? std::vector<std::string>{} : it->second;
  }
  std::vector<std::string> entries;
  std::error_code ec;
  std::filesystem::directory_iterator it(resolve(folder), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (it->is_directory(ec)) name += "/";
    entries.push_back(std::move(name));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

void Resources::set_listing(const std::string& folder, std::vector<std::string> entries) {
  // One call switches every folder to memory, not just this one, until clear_listings.
  _memory_listing = true;
  _listings[folder_key(folder)] = std::move(entries);
}

void Resources::clear_listings() {
  _memory_listing = false;
  _listings.clear();
}

}  // namespace engine
