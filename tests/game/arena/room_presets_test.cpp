/*
 * Checks how a shape name and a size name become a scaled room record, and how bounds and
 * containment are worked out from its footprint. Expected values come partly from the base records
 * themselves and partly from literal numbers, so a wrong scaling rule and an edited table fail in
 * different tests. The base records are shared constants that are compared by address as well as
 * by value, and scaling must leave them as they were.
 */
#include "game/arena/room_presets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

using game::RoomPreset;
using game::RoomPresets;

namespace {

// Shoelace sum: the cross product of each vertex with the next, the modulo closing the loop from
// last to first. The sign gives the winding, positive for counter-clockwise with y up. For a
// square with corners at ±10 each of the four edges adds 200, so the result is 800 / 2 = 400. An
// empty polygon skips the loop and gives 0.
double signed_area(const std::vector<glm::vec2>& poly) {
  double a = 0.0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const glm::vec2& p = poly[i];
    const glm::vec2& q = poly[(i + 1) % poly.size()];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a / 2.0;
}

}  // namespace

TEST(RoomPresets, EveryShapeAndSizeScalesLengthsAndKeepsRatios) {
  struct Shape {
    const char* name;
    const RoomPreset* base;
    size_t vertices;
  };
  const Shape shapes[] = {{"Classic", &RoomPresets::CLASSIC, 4},
                          {"Corridor", &RoomPresets::CORRIDOR, 4},
                          {"Octagon", &RoomPresets::OCTAGON, 8}};
  const std::pair<const char*, double> sizes[] = {
      {"Small", 0.7}, {"Medium", 1.0}, {"Large", 1.3}, {"Huge", 1.6}};
  for (const Shape& shape : shapes) {
    EXPECT_GT(signed_area(shape.base->footprint), 0.0) << shape.name << " is counter-clockwise";
    for (const auto& [size, scale] : sizes) {
      SCOPED_TRACE(std::string(shape.name) + " " + size);
      const RoomPreset p = RoomPresets::get_preset(shape.name, size);
      ASSERT_EQ(p.footprint.size(), shape.vertices);
      for (size_t i = 0; i < shape.vertices; ++i) {
        // The scale is a double, so the product is rounded back to float before the comparison,
        // which tolerates the last few bits.
        EXPECT_FLOAT_EQ(p.footprint[i].x, shape.base->footprint[i].x * scale);
        EXPECT_FLOAT_EQ(p.footprint[i].y, shape.base->footprint[i].y * scale);
      }
      // The height starts from 5.0 for all three shapes, so Huge expects 5.0 * 1.6 = 8.0.
      EXPECT_DOUBLE_EQ(p.height, 5.0 * scale);
      EXPECT_DOUBLE_EQ(p.characteristic_half_extent,
                       shape.base->characteristic_half_extent * scale);
      // These two are ratios, not lengths: they must come through bit for bit, whatever the size.
      EXPECT_EQ(p.spawn_scale, shape.base->spawn_scale);
      EXPECT_EQ(p.camera_far_multiplier, shape.base->camera_far_multiplier);
    }
  }
}

TEST(RoomPresets, BaseShapesHoldTheirTables) {
  EXPECT_EQ(RoomPresets::CLASSIC.footprint[1], glm::vec2(10.0f, -10.0f));
  EXPECT_EQ(RoomPresets::CLASSIC.spawn_scale, 0.9);
  EXPECT_EQ(RoomPresets::CORRIDOR.footprint[2], glm::vec2(6.0f, 15.0f));
  EXPECT_EQ(RoomPresets::CORRIDOR.camera_far_multiplier, 0.7);
  EXPECT_EQ(RoomPresets::OCTAGON.footprint[0], glm::vec2(10.163f, 4.21f));
  EXPECT_EQ(RoomPresets::OCTAGON.characteristic_half_extent, 9.5);
  // As written to three decimals: diagonal edges about 8.419 m, the others exactly 8.42 m.
  const auto& oct = RoomPresets::OCTAGON.footprint;
  // A diagonal edge spans 10.163 - 4.21 = 5.953 on both axes, and 5.953 * √2 is about 8.4188,
  // hence the wider tolerance here.
  EXPECT_NEAR(glm::length(oct[1] - oct[0]), 8.419, 1e-3);
  EXPECT_NEAR(glm::length(oct[2] - oct[1]), 8.42, 1e-5);
}

TEST(RoomPresets, ScaledBuildsANewRecord) {
  // 1.5 belongs to no named size, so the factor is free. It is also exact in binary, which lets
  // the products be compared with EXPECT_EQ.
  const RoomPreset big = RoomPresets::scaled(RoomPresets::CLASSIC, 1.5);
  EXPECT_EQ(big.footprint[1], glm::vec2(15.0f, -15.0f));
  EXPECT_EQ(big.height, 7.5);
  EXPECT_EQ(big.characteristic_half_extent, 13.5);
  EXPECT_EQ(big.spawn_scale, 0.9);
  EXPECT_EQ(RoomPresets::CLASSIC.footprint[1], glm::vec2(10.0f, -10.0f));  // untouched

  const RoomPreset narrow = RoomPresets::scaled(RoomPresets::CORRIDOR, 0.7);
  // A ratio scaled by mistake would show here: 0.85 * 0.7 = 0.595, and 0.7 * 0.7 = 0.49 for the
  // camera.
  EXPECT_EQ(narrow.spawn_scale, 0.85);
  EXPECT_EQ(narrow.camera_far_multiplier, 0.7);
  EXPECT_EQ(RoomPresets::scaled(RoomPresets::CLASSIC, 1.0), RoomPresets::CLASSIC);
}

TEST(RoomPresets, NamesFallBackToClassicAndScaleOne) {
  const RoomPreset large = RoomPresets::get_preset("Classic", "Large");
  EXPECT_EQ(large.footprint[1], glm::vec2(13.0f, -13.0f));
  EXPECT_DOUBLE_EQ(large.height, 6.5);
  EXPECT_EQ(RoomPresets::get_preset("Classic"), RoomPresets::CLASSIC);
  // The lookup is exact: a lower-case initial or a trailing space already misses. Comparing
  // addresses also proves that a reference to the shared record comes back, not a copy.
  for (const char* name : {"", "corridor", "Hexagon", "Classic "})
    EXPECT_EQ(&RoomPresets::get_shape(name), &RoomPresets::CLASSIC) << name;
  EXPECT_EQ(&RoomPresets::get_shape("Corridor"), &RoomPresets::CORRIDOR);
  // The two names fall back separately: an unknown size keeps the octagon at scale one, while an
  // unknown shape becomes the classic room.
  EXPECT_EQ(RoomPresets::get_preset("Octagon", "Gigantic"), RoomPresets::OCTAGON);
  EXPECT_EQ(RoomPresets::get_preset("Nowhere", "small"), RoomPresets::CLASSIC);
}

TEST(RoomPresets, FootprintBounds) {
  const auto classic = RoomPresets::footprint_bounds(RoomPresets::CLASSIC.footprint, 0.9);
  EXPECT_FLOAT_EQ(classic.position.x, -9.0f);
  EXPECT_FLOAT_EQ(classic.position.y, -9.0f);
  EXPECT_FLOAT_EQ(classic.size.x, 18.0f);
  EXPECT_FLOAT_EQ(classic.size.y, 18.0f);
  EXPECT_FLOAT_EQ(classic.end().x, 9.0f);

  const auto corridor = RoomPresets::footprint_bounds(RoomPresets::CORRIDOR.footprint, 1.0);
  EXPECT_EQ(corridor.size, glm::vec2(12.0f, 30.0f));
  const RoomPreset medium = RoomPresets::get_preset("Corridor", "Medium");
  // The spawn scale shrinks the box about the origin: 6 * 0.85 = 5.1 and 15 * 0.85 = 12.75.
  const auto bots = RoomPresets::footprint_bounds(medium.footprint, medium.spawn_scale);
  EXPECT_FLOAT_EQ(bots.position.x, -5.1f);
  EXPECT_FLOAT_EQ(bots.position.y, -12.75f);
  EXPECT_FLOAT_EQ(bots.end().y, 12.75f);

  const auto octagon = RoomPresets::footprint_bounds(RoomPresets::OCTAGON.footprint, 1.0);
  EXPECT_FLOAT_EQ(octagon.position.x, -10.163f);
  EXPECT_FLOAT_EQ(octagon.size.y, 2 * 10.163f);

  constexpr float INF = std::numeric_limits<float>::infinity();
  // With no points the box stays inverted, with position at +infinity and a negative infinite
  // size, so a caller must not treat it as a usable area.
  const auto empty = RoomPresets::footprint_bounds({}, 1.0);
  EXPECT_EQ(empty.position, glm::vec2(INF, INF));
  EXPECT_EQ(empty.size, glm::vec2(-INF, -INF));
}

TEST(RoomPresets, ContainsKeepsAMarginFromEveryEdge) {
  const auto& octagon = RoomPresets::OCTAGON.footprint;
  struct Case {
    glm::vec2 point;
    float margin;
    bool inside;
  };
  // The diagonal wall runs where x + y = 14.373. The point (9, 9) sums to 18 and lies beyond it,
  // while (6, 6) sums to 12 and keeps about 1.68 m.
  const Case cases[] = {
      {{0.0f, 0.0f}, 0.5f, true},
      {{9.5f, 0.0f}, 0.5f, true},     // 0.66 m from the east wall
      {{9.8f, 0.0f}, 0.5f, false},    // 0.36 m from it
      {{9.0f, 9.0f}, 0.0f, false},    // a corner of the bounds, outside the diagonal
      {{6.0f, 6.0f}, 0.5f, true},
      {{-11.0f, 0.0f}, 0.0f, false},  // past the west wall
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoomPresets::contains(c.point, octagon, c.margin), c.inside)
        << c.point.x << ", " << c.point.y << " margin " << c.margin;
  // A degenerate edge counts for nothing; fewer than three points hold nothing.
  const std::vector<glm::vec2> square{{-1, -1}, {1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // The repeated (1, -1) forms an edge of zero length, which has no direction to measure a
  // distance from. The real walls are 1 away, enough for the margin of 0.9.
  EXPECT_TRUE(RoomPresets::contains({0.0f, 0.0f}, square, 0.9f));
  EXPECT_FALSE(RoomPresets::contains({0.0f, 0.0f}, std::vector<glm::vec2>{{-1, -1}, {1, 1}}, 0.0f));
}
