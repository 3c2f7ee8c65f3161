#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {
class Resources;
}  // namespace engine

namespace game {

// The clips of every category under one content root, with what and when each category
// played last: the shared bookkeeping of the voice and effect services.
class CategoryPicks {
 public:
  using Index = std::map<std::string, std::vector<std::string>>;

  // Lists the root's categories and their clips anew.
  void rebuild(const engine::Resources& resources, const std::string& root);
  const Index& index() const { return _index; }
  bool has_clips(const std::string& category) const;
  // NEVER_PLAYED for a category that has not played yet.
  double last_played_at(const std::string& category) const;
  void set_played_at(const std::string& category, double now);
  // The next clip of a category that has clips, never the last one again; remembered as last.
  const std::string& pick(const std::string& category, double roll);

 private:
  Index _index;
  std::map<std::string, int> _last_index;
  std::map<std::string, double> _last_played_at;
};

}  // namespace game
