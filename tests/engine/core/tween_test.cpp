/*
 * Checks the easing curves at known points, then tweens driven by a scene tree. A Holder node
 * creates each tween, lambdas carry values between the tween and the test's variables, and
 * tree.frame() moves time on by a chosen delta. Steps run one after another unless parallel()
 * joins a track to the step before it.
 */
#include <gtest/gtest.h>

#include "engine/core/easing.hpp"
#include "engine/core/scene_tree.hpp"

using namespace engine;

TEST(Easing, CurvesAtKnownPoints) {
  struct Case { Transition trans; Ease ease; double t; double expected; };
  // Cubic out mirrors cubic in, so 1 - 0.5^3 = 0.875, and the first half of cubic in-out is 4t^3,
  // so 4 * 0.25^3 = 0.0625.
  const Case cases[] = {
      {Transition::LINEAR, Ease::IN_OUT, 0.25, 0.25},
      {Transition::SINE, Ease::IN, 0.5, 1.0 - std::cos(M_PI / 4.0)},
      {Transition::SINE, Ease::OUT, 0.5, std::sin(M_PI / 4.0)},
      {Transition::SINE, Ease::IN_OUT, 0.5, 0.5},
      {Transition::CUBIC, Ease::IN, 0.5, 0.125},
      {Transition::CUBIC, Ease::OUT, 0.5, 0.875},
      {Transition::CUBIC, Ease::IN_OUT, 0.25, 0.0625},
      {Transition::BACK, Ease::IN, 0.5, 0.125 * (2.70158) - 0.25 * 1.70158},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ease(c.trans, c.ease, c.t), c.expected, 1e-9) << static_cast<int>(c.trans);
    EXPECT_NEAR(ease(c.trans, c.ease, 0.0), 0.0, 1e-9);
    EXPECT_NEAR(ease(c.trans, c.ease, 1.0), 1.0, 1e-9);
  }
  // Back overshoots below zero on the way in.
  EXPECT_LT(ease(Transition::BACK, Ease::IN, 0.2), 0.0);
}

namespace {
struct Holder : Node {
  using Node::Node;
  float value = 0.0f;
};
}  // namespace

TEST(Tween, SequencesParallelTracksDelaysCallbacksAndTheFinishedEvent) {
  SceneTree tree;
  auto* h = tree.root().emplace_child<Holder>("H");
  float other = 0.0f;
  std::vector<std::string> events;
  auto tw = h->create_tween();
  // No start value is passed, so the getter supplies it: from 0 to 10 in 0.5 s gives 5 after 0.25
  // s.
  tw->tween_property<float>([h] { return h->value; }, [h](float v) { h->value = v; }, 10.0f, 0.5);
  tw->parallel().tween_method<float>([&](float v) { other = v; }, 0.0f, 4.0f, 1.0);
  // The delay counts from the end of the longer parallel track, so the callback is due at 1.0 +
  // 0.25 = 1.25 s.
  tw->tween_callback([&] { events.push_back("after both"); }).set_delay(0.25);
  tw->finished.connect(*h, [&] { events.push_back("finished"); });

  for (int i = 0; i < 15; ++i) tree.frame(1.0 / 60.0);  // 0.25 s
  EXPECT_NEAR(h->value, 5.0f, 1e-3f);
  EXPECT_NEAR(other, 1.0f, 1e-3f);
  for (int i = 0; i < 45; ++i) tree.frame(1.0 / 60.0);  // 1.0 s: both tracks done
  EXPECT_FLOAT_EQ(h->value, 10.0f);
  EXPECT_FLOAT_EQ(other, 4.0f);
  EXPECT_TRUE(events.empty());
  // 15 frames would make exactly 0.25 s; the extra one keeps rounding from deciding the result.
  for (int i = 0; i < 16; ++i) tree.frame(1.0 / 60.0);
  EXPECT_EQ(events, (std::vector<std::string>{"after both", "finished"}));
  EXPECT_FALSE(tw->is_running());
}

TEST(Tween, WaitsWhileItsNodeIsPausedAndDiesWithIt) {
  SceneTree tree;
  auto* h = tree.root().emplace_child<Holder>("H");
  auto tw = h->create_tween();
  tw->tween_property<float>([h] { return h->value; }, [h](float v) { h->value = v; }, 1.0f, 1.0);
  tree.frame(0.5);
  EXPECT_NEAR(h->value, 0.5f, 1e-4f);
  tree.set_paused(true);
  // Paused time is not made up: the value stays at the 0.5 reached before the pause.
  tree.frame(0.25);
  EXPECT_NEAR(h->value, 0.5f, 1e-4f);
  tree.set_paused(false);
  h->queue_free();
  tree.frame(0.1);  // the node goes at the end of this frame; the tween with it
  tree.frame(0.1);
  EXPECT_EQ(tree.root().get_node("H"), nullptr);
}

TEST(Tween, LoopsRepeatTheirStepsAndKillStops) {
  SceneTree tree;
  auto* h = tree.root().emplace_child<Holder>("H");
  int loops = 0;
  auto tw = h->create_tween();
  // Three passes of 0.1 s need 0.3 s, and the 30 frames give 0.5 s. The last pass reports
  // loop_finished too.
  tw->set_loops(3);
  tw->tween_interval(0.1);
  tw->loop_finished.connect(*h, [&](int) { ++loops; });
  for (int i = 0; i < 30; ++i) tree.frame(1.0 / 60.0);
  EXPECT_EQ(loops, 3);
  EXPECT_TRUE(tw->is_finished());

  auto forever = h->create_tween();
  // Zero means repeat without end, so the tween still runs after five times its interval.
  forever->set_loops(0);
  forever->tween_interval(0.1);
  for (int i = 0; i < 30; ++i) tree.frame(1.0 / 60.0);
  EXPECT_TRUE(forever->is_running());
  forever->kill();
  EXPECT_FALSE(forever->is_running());
}
