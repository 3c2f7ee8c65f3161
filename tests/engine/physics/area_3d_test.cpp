/*
 * Checks which bodies an Area3D reports, and when. The fixture puts a box area at the origin and a
 * ball, walker, outside it, and both signals append to one log in the order they fire. Each test
 * changes something, calls step() and then compares the log.
 */
#include "engine/physics/area_3d.hpp"

#include <vector>

#include "engine/physics/physics_fixture.hpp"

using namespace engine;

namespace {

class AreaTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    area = add_body<Area3D>({0, 0, 0}, std::make_shared<BoxShape3D>(glm::vec3(2, 2, 2)));
    area->collision_layer = 16;
    // Layers and masks are bit values: 2 matches the walker's layer but not layer 1.
    area->collision_mask = 2;
    area->body_entered.connect([this](PhysicsBody3D* b) { log.push_back({"in", b}); });
    area->body_exited.connect([this](PhysicsBody3D* b) { log.push_back({"out", b}); });
    walker = add_ball({-5, 0, 0}, 0.3f);
    walker->collision_layer = 2;
  }
  struct Event {
    std::string what;
    PhysicsBody3D* body;
    bool operator==(const Event&) const = default;
  };
  Area3D* area = nullptr;
  CharacterBody3D* walker = nullptr;
  std::vector<Event> log;
};

TEST_F(AreaTest, ReportsBodiesEnteringAndLeavingOnceEach) {
  step();
  EXPECT_TRUE(log.empty());
  // The box reaches from -1 to 1, so a ball of 0.3 here is wholly inside. The second step must not
  // report it again.
  walker->position = {-0.5f, 0, 0};
  step();
  step();
  EXPECT_EQ(log, (std::vector<Event>{{"in", walker}}));
  EXPECT_TRUE(area->overlaps_body(walker));
  walker->position = {5, 0, 0};
  step();
  EXPECT_EQ(log, (std::vector<Event>{{"in", walker}, {"out", walker}}));
  EXPECT_TRUE(area->get_overlapping_bodies().empty());
}

TEST_F(AreaTest, SeesOnlyTheLayersOfItsMaskAndNothingWhenNotMonitoring) {
  CharacterBody3D* other = add_ball({0.5f, 0, 0}, 0.3f);  // layer 1
  StaticBody3D* solid = add_box({0, 0, 0.5f}, {0.5f, 0.5f, 0.5f});
  // One bit shared with the mask is enough to be seen.
  solid->collision_layer = 2 | 1;
  step();
  EXPECT_EQ(log, (std::vector<Event>{{"in", solid}}));
  (void)other;
  // Switching monitoring off reports the body inside as leaving, while the walker that moves in
  // meanwhile goes unreported.
  area->monitoring = false;
  walker->position = {0, 0, 0};
  step();
  EXPECT_EQ(log, (std::vector<Event>{{"in", solid}, {"out", solid}}));
  area->monitoring = true;
  shape_of(area)->set_disabled(true);
  step();
  EXPECT_EQ(log.size(), 2u);
  shape_of(area)->set_disabled(false);
  step();
  // Both the box and the walker are inside by now, so two entries join the earlier two.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(AreaTest, ABodyFreedInsideLeavesSilentlyAndAFreedAreaReportsNothing) {
  walker->position = {0, 0, 0};
  step();
  ASSERT_EQ(log.size(), 1u);
  walker->queue_free();
  step();
  step();
  // The log still holds the freed walker's pointer, so only its size is checked.
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(area->get_overlapping_bodies().empty());

  // An area whose report frees it does not report again.
  CharacterBody3D* next = add_ball({0, 0, 0}, 0.3f);
  next->collision_layer = 2;
  int reports = 0;
  area->body_entered.connect([&](PhysicsBody3D*) {
    ++reports;
    tree.root().remove_child(area);  // destroyed here
  });
  step();
  EXPECT_EQ(reports, 1);
  step();
  EXPECT_EQ(reports, 1);
}

}  // namespace
