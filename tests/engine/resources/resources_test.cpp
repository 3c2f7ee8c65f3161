/*
 * Checks how the asset root is chosen, how resource paths map onto it, how folders are listed from
 * disk or from memory, and how loaded objects are cached. The root tests change the process
 * environment through a scope guard that puts the old value back, so they leave no trace for later
 * tests. Listing tests build real folders in a temporary directory, while the path and cache tests
 * work on a made-up root and a loader that touches no file.
 */
#include "engine/resources/resources.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/temp_dir.hpp"

using engine::Resources;
using Entries = std::vector<std::string>;

namespace {

// Sets or unsets an environment variable for the life of the scope.
class ScopedEnv {
 public:
  // The old value is copied into a string before the change, since setenv may invalidate the
  // pointer getenv gave. An empty optional means the variable was not set, which differs from set
  // but empty.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (_old)
      setenv(_name, _old->c_str(), 1);
    else
      unsetenv(_name);
  }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the guard;
  // the string literals used here do.
  const char* _name;
  std::optional<std::string> _old;
};

}  // namespace

TEST(Resources, RootComesFromOptionThenEnvironmentThenBesideTheExecutable) {
  {
    // The inner scope restores the variable before the next guard is made, so the guards undo
    // their changes in the right order.
    ScopedEnv env("DODGEROOM_ASSETS", "/from/env");
    EXPECT_EQ(Resources::find_root(""), "/from/env");
    EXPECT_EQ(Resources::find_root("/from/option"), "/from/option");
  }
  ScopedEnv unset("DODGEROOM_ASSETS", nullptr);
  // Linux's link to the running program, resolved to the real location of the test executable.
  const auto exe_dir = std::filesystem::canonical("/proc/self/exe").parent_path();
  EXPECT_EQ(Resources::find_root(""), exe_dir / "assets");
}

TEST(Resources, AnInstalledProgramFindsItsContentUnderShare) {
  test_support::TempDir prefix;
  const auto bin = prefix.make_dir("bin");
  EXPECT_EQ(Resources::root_beside(bin), bin / "assets");  // nothing there yet: the usual place
  const auto share = prefix.make_dir("share/dodgeroom");
  EXPECT_EQ(Resources::root_beside(bin), share);
  // A build tree's own folder wins over an installed copy.
  const auto beside = prefix.make_dir("bin/assets");
  EXPECT_EQ(Resources::root_beside(bin), beside);
}

TEST(Resources, ResolvesResourcePathsUnderTheRoot) {
  Resources res("/game/assets");
  EXPECT_EQ(res.resolve("assets/audio/voice"), "/game/assets/audio/voice");
  EXPECT_EQ(res.resolve("assets"), "/game/assets");
  EXPECT_EQ(res.resolve("audio/voice"), "/game/assets/audio/voice");
  // The leading "assets" is dropped only as a whole path component; "assetsx" merely begins with
  // the same letters and is kept.
  EXPECT_EQ(res.resolve("assetsx/a"), "/game/assets/assetsx/a");
  EXPECT_EQ(res.resolve("/elsewhere/a.png"), "/elsewhere/a.png");
}

TEST(Resources, DiskListingIsSortedMarksFoldersAndMissingFoldersAreEmpty) {
  test_support::TempDir dir;
  dir.write("skins/rooms/b.png");
  dir.write("skins/rooms/A.png");
  dir.make_dir("skins/rooms/old");
  dir.write("skins/rooms/old/x.png");
  Resources res(dir.path());
  // Sorting is by character code, which puts "A.png" before "b.png". The content of old/ is not
  // listed: x.png is absent.
  EXPECT_EQ(res.list("assets/skins/rooms"), (Entries{"A.png", "b.png", "old/"}));
  EXPECT_EQ(res.list("assets/skins/rooms/"), (Entries{"A.png", "b.png", "old/"}));
  EXPECT_EQ(res.list("assets/skins"), (Entries{"rooms/"}));
  EXPECT_TRUE(res.list("assets/skins/missing").empty());
  // A file is not a folder.
  EXPECT_TRUE(res.list("assets/skins/rooms/b.png").empty());
  // Each of the five calls above counts, including the repeated folder, the missing one and the
  // file, so a disk listing is not remembered between calls.
  EXPECT_EQ(res.listings_made(), 5u);
}

TEST(Resources, InMemoryListingAnswersAloneKeepsOrderAndCanBeCleared) {
  test_support::TempDir dir;
  dir.write("audio/voice/hit/a.wav");
  Resources res(dir.path());
  // Stored with a trailing slash and asked for without one; the order is deliberately not
  // alphabetical, to show that it is kept.
  res.set_listing("assets/audio/music/", {"theme/", "readme.txt", "jingles/"});
  EXPECT_EQ(res.list("assets/audio/music"), (Entries{"theme/", "readme.txt", "jingles/"}));
  // The disk is not consulted while an in-memory listing is installed.
  EXPECT_TRUE(res.list("assets/audio/voice/hit").empty());
  res.clear_listings();
  EXPECT_EQ(res.list("assets/audio/voice/hit"), (Entries{"a.wav"}));
  EXPECT_TRUE(res.list("assets/audio/music").empty());
}

TEST(Resources, CacheLoadsEachPathOnceKeepsFailuresAndSeparatesTypes) {
  Resources res("/game/assets");
  // Also serves as the loaded value, so the number in an object tells which call of the loader
  // made it.
  int loads = 0;
  std::vector<std::filesystem::path> files;
  auto load_int = [&](const std::filesystem::path& file) -> std::shared_ptr<int> {
    ++loads;
    files.push_back(file);
    if (file.filename() == "broken.png") return nullptr;
    return std::make_shared<int>(loads);
  };
  auto a = res.cached<int>("assets/a.png", load_int);
  EXPECT_EQ(res.cached<int>("assets/a.png", load_int), a);
  EXPECT_EQ(res.cached<int>("assets/broken.png", load_int), nullptr);
  EXPECT_EQ(res.cached<int>("assets/broken.png", load_int), nullptr);
  // Four requests, two loads: the null result for broken.png was remembered and not tried again.
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(files.front(), "/game/assets/a.png");
  EXPECT_TRUE(res.is_cached<int>("assets/broken.png"));

  // Another kind of object for the same path is a separate entry.
  auto s = res.cached<std::string>("assets/a.png", [](const std::filesystem::path& f) {
    return std::make_shared<std::string>(f.string());
  });
  EXPECT_EQ(*s, "/game/assets/a.png");
  // Still the object of the first load: neither the failure nor the string stored under the same
  // path replaced it.
  EXPECT_EQ(*res.cached<int>("assets/a.png", load_int), 1);
}
