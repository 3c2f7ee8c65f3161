#pragma once
#include <string>

#include "engine/resources/saved_file.hpp"
#include "engine/ui/label.hpp"

namespace game {

// One line at the bottom of the HUD, for a few seconds, when the records could not be
// saved: the player learns of it where they look, not only on standard error.
class SaveNotice : public engine::Label {
 public:
  static constexpr double SHOWN_SECONDS = 5.0;

  explicit SaveNotice(std::string name = "SaveNotice");

  // Shows why a save failed ("Records could not be saved: no space left on the disk"); a
  // save that went well changes nothing.
  void report(const engine::SaveResult& saved);

 protected:
  void _process(double delta) override;

 private:
  double _left = 0.0;
};

}  // namespace game
