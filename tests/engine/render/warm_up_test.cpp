/*
 * Checks the record of the kinds of draw a run has met, kept in a text file so that the next run
 * can prepare them early. A WarmUp takes its plan from the file, next() offers a planned shot,
 * met() marks one as seen and takes it off the plan, and save() writes the record back. Several
 * tests therefore play two runs in a row against one file. Unreadable lines and shots that can't
 * be drawn are dropped, and a file that can't be used leaves an empty plan.
 */
#include "engine/render/warm_up.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using Shot = WarmUp::Shot;
using Target = WarmUp::Target;
using Shader = WarmUp::Shader;

class WarmUpTest : public ::testing::Test {
 protected:
  // Clears leftovers but doesn't create the folder, so save() has to make it and its shaders
  // subfolder itself.
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("warm_up_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

  std::filesystem::path file() const { return _dir / "shaders" / "warm-up.txt"; }
  std::string file_text() const {
    std::ifstream in(file());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write_file(const std::string& text) const {
    std::filesystem::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << text;
  }
  // Every shot that next() offers, met one after the other.
  static std::vector<Shot> drain(WarmUp& warm_up) {
    std::vector<Shot> shots;
    while (const auto shot = warm_up.next()) {
      shots.push_back(*shot);
      warm_up.met(*shot);
      // Ends the loop after 101 shots should met() not take a shot off the plan; the caller's
      // comparison then fails instead of the test hanging.
      if (shots.size() > 100) break;
    }
    return shots;
  }

  std::filesystem::path _dir;
};

// The three flags stand for textured, transparent and skinned, as the text expected for GHOST
// below spells out.
const Shot BALL{Target::WINDOW, Shader::SPHERE, true, false, false};
const Shot WALL{Target::WINDOW, Shader::MATTE, true, false, false};
const Shot GHOST{Target::WINDOW, Shader::PLAIN, false, true, true};
const Shot BALL_SHADOW{Target::SHADOW, Shader::SPHERE, false, false, false};
const Shot RING_GLOW{Target::GLOW, Shader::PLAIN, false, false, false};

TEST_F(WarmUpTest, ShotsReadBackFromTheirText) {
  for (const Shot& shot : {BALL, WALL, GHOST, BALL_SHADOW, RING_GLOW}) {
    const std::string text = WarmUp::text_of(shot);
    EXPECT_EQ(WarmUp::shot_of(text), shot) << text;
  }
  EXPECT_EQ(WarmUp::text_of(GHOST), "window plain untextured transparent skinned");
  // A line needs exactly five known words. These have too few, one too many, an unknown word in
  // one place, or bytes that are no words at all.
  for (const char* bad : {"", "window", "window plain textured opaque", "window plain textured opaque rigid x",
                          "screen plain textured opaque rigid", "window shiny textured opaque rigid",
                          "window plain textured opaque skinny", "\x01\xff binary"})
    EXPECT_FALSE(WarmUp::shot_of(bad)) << bad;
}

TEST_F(WarmUpTest, WhatOneRunMetTheNextWarmsUpUntilItIsMet) {
  {
    WarmUp first(true, true, file());
    EXPECT_FALSE(first.next());  // no file yet: nothing to warm
    for (const Shot& shot : {BALL, WALL, GHOST, BALL}) first.met(shot);
    EXPECT_TRUE(first.save());
  }
  ASSERT_TRUE(std::filesystem::exists(file()));
  WarmUp second(true, true, file());
  // A real frame of the second run has drawn the wall already.
  second.met(WALL);
  // BALL was met twice in the first run yet is planned once, and WALL is gone because it was met
  // before it was offered. The plan is expected in Shot's own sort order.
  const std::vector<Shot> planned = drain(second);
  std::vector<Shot> expected{BALL, GHOST};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(planned, expected);
  // Nothing new was met: the file stays as it is.
  const std::string before = file_text();
  EXPECT_TRUE(second.save());
  EXPECT_EQ(file_text(), before);
}

TEST_F(WarmUpTest, ADamagedFileKeepsItsGoodLinesAndIsWrittenCleanWhenSomethingIsLearned) {
  write_file("window sphere textured opaque rigid\n\x01\x02\xff garbage\n"
             "window matte textured opaque rigid extra\n\nshadow sphere untextured opaque rigid\n");
  WarmUp warm_up(true, true, file());
  // Two of the five lines survive: the second is garbage, the third has a word too many and the
  // fourth is blank.
  EXPECT_EQ(drain(warm_up), (std::vector<Shot>{BALL, BALL_SHADOW}));
  warm_up.met(GHOST);
  ASSERT_TRUE(warm_up.save());
  WarmUp again(true, true, file());
  std::vector<Shot> expected{BALL, BALL_SHADOW, GHOST};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(drain(again), expected);
  const std::string text = file_text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

// The filter has to work on both ways in, the file written beforehand and met() during the run, so
// the same four shots are sent through each.
TEST_F(WarmUpTest, ShotsTheRendererCannotDrawAreNeitherWarmedNorKept) {
  const Shot cannot[] = {
      WALL,                                                  // no matte shader here
      {Target::WINDOW, Shader::SPHERE, true, false, true},   // a sphere has no bones
      {Target::SHADOW, Shader::PLAIN, true, false, false},   // the shadow pass samples nothing
      {Target::GLOW, Shader::PLAIN, false, true, false},     // only what is opaque glows
  };
  std::string text;
  for (const Shot& shot : cannot) text += WarmUp::text_of(shot) + "\n";
  write_file(text);
  // The first argument says whether the matte shader exists; false rules out WALL, which the runs
  // built with true accept.
  WarmUp warm_up(false, true, file());
  EXPECT_FALSE(warm_up.next());
  for (const Shot& shot : cannot) warm_up.met(shot);
  warm_up.met(BALL);
  ASSERT_TRUE(warm_up.save());
  EXPECT_EQ(file_text(), WarmUp::text_of(BALL) + "\n");
}

TEST_F(WarmUpTest, WithoutAFileOrWhereItCannotBeWrittenNothingBreaks) {
  WarmUp nowhere(true, true, "");
  nowhere.met(BALL);
  EXPECT_FALSE(nowhere.next());
  EXPECT_FALSE(nowhere.save());
  // A file stands where the folder should be.
  std::filesystem::create_directories(_dir);
  // A plain file now holds the name shaders, so the folder can't be made and save() must return
  // false.
  std::ofstream(_dir / "shaders") << "not a folder";
  WarmUp blocked(true, true, file());
  EXPECT_FALSE(blocked.next());
  blocked.met(BALL);
  EXPECT_FALSE(blocked.save());
}

}  // namespace
}  // namespace engine
