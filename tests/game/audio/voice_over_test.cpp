/*
 * Covers spoken lines from folder listing to playback. The static helpers are tested alone first:
 * picking a clip index, the cooldown test and the cleaning of listings. The fixture tests then run
 * the whole player on a fake audio rig and a hand-moved clock. A request speaks only if no line is
 * in progress, both the global and the category cooldown have passed, and the category has clips;
 * otherwise it is dropped without touching the cooldowns.
 */
#include "game/audio/voice_over.hpp"

#include <gtest/gtest.h>

#include "support/audio_rig.hpp"

using game::VoiceOver;
using Paths = std::vector<std::string>;

TEST(PickIndex, EdgeCasesAndFirstPicks) {
  struct Case {
    int count, last;
    double roll;
    int expected;
  };
  // With a valid last index the roll is spread over the count - 1 others, and results from last
  // upwards move up by one. For 6 clips and last 2, roll 0.3 gives 0.3 * 5 = 1.5, so 1, while 0.4
  // gives 2, which shifts to 3. A roll of 1.0 is held to the final index, a last of 7 among 5
  // clips counts as none, a single clip may repeat, and a count of zero or less gives -1.
  const Case cases[] = {
      {0, -1, 0.5, -1}, {-3, -1, 0.5, -1}, {1, -1, 0.0, 0}, {1, 0, 0.99, 0},
      {5, -1, 0.0, 0},  {5, -1, 0.2, 1},   {5, -1, 0.4, 2}, {5, -1, 0.6, 3},
      {5, -1, 0.8, 4},  {5, -1, 1.0, 4},   {5, 7, 0.99, 4}, {6, 2, 0.0, 0},
      {6, 2, 0.999, 5}, {6, 2, 1.0, 5},    {6, 2, 0.3, 1},  {6, 2, 0.4, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VoiceOver::pick_index(c.count, c.last, c.roll), c.expected)
        << c.count << " variants, last " << c.last << ", roll " << c.roll;
}

TEST(PickIndex, NeverRepeatsAndReachesEveryOtherVariantEqually) {
  for (int last = 0; last < 4; ++last) {
    std::vector<int> hits(4, 0);
    for (int step = 0; step < 20; ++step) {
      const int i = VoiceOver::pick_index(4, last, step * 0.05);
      ASSERT_NE(i, last) << "roll " << step * 0.05;
      ++hits[static_cast<size_t>(i)];
    }
    for (int i = 0; i < 4; ++i) {
      if (i == last) continue;
      // Twenty rolls over three candidates split 7, 7 and 6, so six is the lowest fair share.
      EXPECT_GE(hits[static_cast<size_t>(i)], 6) << "last " << last << " index " << i;
    }
  }
}

TEST(IsOffCooldown, BoundaryCountsAsOff) {
  EXPECT_TRUE(VoiceOver::is_off_cooldown(10.0, 8.0, 2.0));
  EXPECT_FALSE(VoiceOver::is_off_cooldown(9.9, 8.0, 2.0));
  // The sentinel has to lie far enough before time zero that a first request at 0.0 passes even a
  // five-second cooldown.
  EXPECT_TRUE(VoiceOver::is_off_cooldown(0.0, VoiceOver::NEVER_PLAYED, 5.0));
}

TEST(FolderListing, ScanCleansPackagedSuffixesDeduplicatesAndSorts) {
  engine::Resources res("/none");
  // The listing stands in for a real folder. a.wav and a.wav.import fold into one entry,
  // d.remap.ogg.import loses both markers and becomes d.ogg, and the extension check ignores case.
  // C.MP3 comes first because upper-case letters sort before lower-case ones.
  res.set_listing("assets/audio/sfx/hit",
                  {"a.wav", "a.wav.import", "b.ogg.import", "C.MP3", "notes.txt", "old/",
                   "d.remap.ogg.import", "noext", "e.jpg"});
  EXPECT_EQ(VoiceOver::scan_category(res, "assets/audio/sfx", "hit"),
            (Paths{"assets/audio/sfx/hit/C.MP3", "assets/audio/sfx/hit/a.wav",
                   "assets/audio/sfx/hit/b.ogg", "assets/audio/sfx/hit/d.ogg"}));
  // A given extension list replaces the default one, so the sound files disappear from the result.
  EXPECT_EQ(VoiceOver::scan_category(res, "assets/audio/sfx", "hit", {"jpg"}),
            (Paths{"assets/audio/sfx/hit/e.jpg"}));
  EXPECT_TRUE(VoiceOver::scan_category(res, "assets/audio/sfx", "missing").empty());
}

TEST(FolderListing, DiscoverKeepsListingOrderAndOnlyFolders) {
  engine::Resources res("/none");
  // A trailing slash marks a folder. theme stays ahead of jingles, which sorting would have
  // swapped.
  res.set_listing("assets/audio/music", {"theme/", "readme.txt", "jingles/"});
  EXPECT_EQ(VoiceOver::discover_categories(res, "assets/audio/music"), (Paths{"theme", "jingles"}));
  EXPECT_TRUE(VoiceOver::discover_categories(res, "assets/audio/nothing").empty());
}

namespace {

class VoiceOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.add_category(VoiceOver::VOICE_ROOT, "near_miss", {"close1.wav", "close2.ogg"});
    rig.add_category(VoiceOver::VOICE_ROOT, "hit", {"ouch.mp3"});
    rig.add_category(VoiceOver::VOICE_ROOT, "round_start", {"go.wav"});
    rig.add_category(VoiceOver::VOICE_ROOT, "empty", {"readme.txt"});
  }
  // The end of whatever line is speaking.
  void line_ends() {
    rig.audio.finish_all();
    rig.audio.update();
  }
  size_t spoken() const { return rig.audio.plays.size(); }

  test_support::AudioRig rig;
};

}  // namespace

TEST_F(VoiceOverTest, IndexesEveryCategoryOnce) {
  VoiceOver voice(rig.resources, rig.audio, rig.os, false);
  EXPECT_TRUE(voice.enabled);
  EXPECT_EQ(voice.index().size(), 4u);
  EXPECT_EQ(voice.index().at("near_miss"), (Paths{"assets/audio/voice/near_miss/close1.wav",
                                                  "assets/audio/voice/near_miss/close2.ogg"}));
  EXPECT_TRUE(voice.index().at("empty").empty());
  // Taken after construction, so an equal count later proves that playing works from the index and
  // lists no folder again.
  const auto listed = rig.resources.listings_made();
  voice.play("hit");
  EXPECT_EQ(rig.resources.listings_made(), listed);
}

TEST_F(VoiceOverTest, NearMissCooldownAndLineInProgress) {
  VoiceOver voice(rig.resources, rig.audio, rig.os, false);
  voice.play("near_miss");
  EXPECT_EQ(spoken(), 1u);
  // Ending the line first makes sure that the next refusal comes from the cooldown and not from a
  // line still speaking. One second would satisfy the default cooldown, so near_miss must have a
  // longer one.
  line_ends();
  rig.advance(1.0);
  voice.play("near_miss");
  EXPECT_EQ(spoken(), 1u);
  // The refused request did not restart the cooldown: 3.0 s after the spoken line it speaks.
  rig.advance(2.0);
  voice.play("near_miss");
  EXPECT_EQ(spoken(), 2u);
  // A line in progress is never cut off; the request is dropped, not queued.
  rig.advance(5.0);
  voice.play("hit");
  EXPECT_EQ(spoken(), 2u);
  line_ends();
  voice.play("hit");
  EXPECT_EQ(spoken(), 3u);
  EXPECT_EQ(rig.audio.plays.back(), "/no/such/assets/audio/voice/hit/ouch.mp3");
}

TEST_F(VoiceOverTest, GlobalCooldownHoldsAfterTheLineEnded) {
  VoiceOver voice(rig.resources, rig.audio, rig.os, false);
  voice.play("round_start");
  line_ends();
  // hit has not been spoken yet, so only the global cooldown can refuse it: 0.3 s is too soon, 0.4
  // s is enough.
  rig.advance(0.3);
  voice.play("hit");
  EXPECT_EQ(spoken(), 1u);
  rig.advance(0.1);
  voice.play("hit");
  EXPECT_EQ(spoken(), 2u);
  // The default per-category cooldown is one second.
  line_ends();
  rig.advance(0.9);
  voice.play("hit");
  EXPECT_EQ(spoken(), 2u);
  rig.advance(0.1);
  voice.play("hit");
  EXPECT_EQ(spoken(), 3u);
}

TEST_F(VoiceOverTest, AlternatesTheClipsOfACategoryAndLoadsEachOnce) {
  VoiceOver voice(rig.resources, rig.audio, rig.os, false);
  for (int i = 0; i < 6; ++i) {
    voice.play("near_miss");
    line_ends();
    // Three seconds are enough for the near_miss cooldown, so each of the six requests speaks.
    rig.advance(3.0);
  }
  ASSERT_EQ(spoken(), 6u);
  for (size_t i = 1; i < 6; ++i) EXPECT_NE(rig.audio.plays[i], rig.audio.plays[i - 1]);
  EXPECT_EQ(rig.audio.loads, 2);
}

TEST_F(VoiceOverTest, CategoriesWithoutClipsPlayNothing) {
  VoiceOver voice(rig.resources, rig.audio, rig.os, false);
  // One category is indexed with an empty clip list and the other is not indexed at all; both must
  // be refused quietly.
  voice.play("empty");
  voice.play("level_clear");
  EXPECT_EQ(spoken(), 0u);
  // A refusal leaves the global cooldown alone.
  voice.play("hit");
  EXPECT_EQ(spoken(), 1u);
}

TEST_F(VoiceOverTest, HeadlessSwitchesItOff) {
  // Taken before construction this time, because a headless player must not even scan the folders.
  const auto listed = rig.resources.listings_made();
  VoiceOver voice(rig.resources, rig.audio, rig.os, true);
  EXPECT_FALSE(voice.enabled);
  voice.play("hit");
  EXPECT_TRUE(voice.index().empty());
  EXPECT_EQ(spoken(), 0u);
  EXPECT_EQ(rig.resources.listings_made(), listed);
}
