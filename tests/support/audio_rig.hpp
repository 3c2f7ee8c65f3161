#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/null_audio.hpp"
#include "engine/core/os.hpp"
#include "engine/resources/resources.hpp"

namespace test_support {

// What an audio service is built from, with an in-memory asset listing, a silent backend
// that records and a clock the test moves by hand.
struct AudioRig {
  AudioRig() : resources("/no/such/assets") {
    os.set_clock([this] { return msec; });
    os.seed(7);
  }
  // A category folder under root holding the given files.
  void add_category(const std::string& root, const std::string& category,
                    std::vector<std::string> files) {
    categories[root].push_back(category + "/");
    resources.set_listing(root, categories[root]);
    resources.set_listing(root + "/" + category, std::move(files));
  }
  void advance(double seconds) { msec += static_cast<uint64_t>(seconds * 1000.0 + 0.5); }

  engine::Resources resources;
  engine::NullAudio audio;
  engine::Os os;
  uint64_t msec = 100000;
  std::map<std::string, std::vector<std::string>> categories;
};

}  // namespace test_support
