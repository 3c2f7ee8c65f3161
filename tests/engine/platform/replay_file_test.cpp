/*
 * Checks that a recording survives encoding and decoding field by field, stays small, and is
 * refused with a one-line reason when its bytes are damaged or its content breaks a limit. Tests
 * start from sample(), change what they are about, encode it and decode the result. Decoding
 * yields either a Replay or a text saying why not, which why_refused() reduces to a string that is
 * empty on success. Because a checksum guards the bytes, resealed() renews it where a test wants
 * to reach the checks behind it. The last test does the same through real files in a temporary
 * folder.
 */
#include "engine/platform/replay.hpp"

#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <filesystem>
#include <fstream>

#include "engine/core/fnv1a.hpp"
#include "support/temp_dir.hpp"

namespace {

using engine::Replay;

// A recording with awkward values in its fields: a seed with its top bit set, a full button mask,
// a negative touch index, fractional and very large coordinates, and several events on one step.
// Steps must not go backwards, and the events and checkpoints must not lie past end_step, or
// decoding refuses the whole.
Replay sample() {
  Replay r;
  r.game_version = "1.2.3";
  r.seed = 0xfedcba9876543210ULL;
  r.user_args = {"--autostart", "--level=3"};
  r.selections = {{"room_shape_name", "Octagon"}, {"music_enabled", "true"}};
  // The explicit length keeps the zero byte, which would otherwise end the string early. Of the 20
  // bytes, 17 are text, then come the zero, 0xff and the literal's own terminator, so a file's
  // content is shown to be kept as raw bytes.
  r.data_files = {{"player_stats.cfg", std::string("[all]\nrounds = 3\n\0\xff", 20)}};
  r.window_size = {1280, 720};
  engine::InputEventMouseButton click(engine::MouseButton::WHEEL_DOWN, true, {-3.5f, 1e7f});
  click.double_click = true;
  engine::InputEventMouseMotion motion({640.0f, 360.0f}, {0.125f, -7.0f});
  motion.button_mask = 0xffffffffu;
  r.events = {
      {0, engine::WindowSize{{800, 600}}},
      {0, engine::InputEventKey(SDLK_w, true)},
      {3, engine::InputEventKey(SDLK_RIGHT, true, true)},
      {3, click},
      {4, motion},
      {70000, engine::InputEventScreenTouch(-2, true, {10.0f, 20.0f})},
      {70000, engine::InputEventScreenDrag(5, {11.0f, 21.5f}, {1.0f, 1.5f})},
      {70001, engine::InputEventJoypadButton(engine::JoyButton::DPAD_RIGHT, true, 3)},
      {70001, engine::InputEventJoypadMotion(engine::JoyAxis::TRIGGER_RIGHT, -0.33f, 0)},
      {70002, engine::FocusLost{}},
  };
  // The last checkpoint lies on end_step itself, which is still allowed, and the largest 64-bit
  // digest shows that no bit of it is lost.
  r.checkpoints = {{30, 1}, {60, 0xffffffffffffffffULL}, {70005, 42}};
  r.end_step = 70005;
  return r;
}

// The bytes with a checksum that matches again, so the decoder looks past it.
std::string resealed(std::string bytes) {
  // The last 8 bytes are dropped as the old checksum whatever they are, so the input must hold at
  // least 8. The new sum covers the bytes that remain and is appended lowest byte first.
  bytes.resize(bytes.size() - 8);
  engine::Fnv1a sum;
  sum.add(bytes);
  const uint64_t v = sum.value();
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
  return bytes;
}

std::string why_refused(const std::string& bytes) {
  // The result must stay in a variable, since the pointer taken from it is read on the line after.
  auto result = Replay::decode(bytes);
  const auto* why = std::get_if<std::string>(&result);
  return why ? *why : "";
}

TEST(ReplayFile, EveryFieldAndEveryKindOfEventComesBackExactly) {
  const Replay original = sample();
  auto decoded = Replay::decode(original.encode());
  // The refusal text is fetched only when the assertion fails, so std::get does not throw on a
  // good result.
  ASSERT_TRUE(std::holds_alternative<Replay>(decoded)) << std::get<std::string>(decoded);
  const Replay& r = std::get<Replay>(decoded);
  EXPECT_EQ(r.game_version, original.game_version);
  EXPECT_EQ(r.seed, original.seed);
  EXPECT_EQ(r.user_args, original.user_args);
  EXPECT_EQ(r.selections, original.selections);
  EXPECT_EQ(r.data_files, original.data_files);
  EXPECT_EQ(r.window_size, original.window_size);
  EXPECT_EQ(r.end_step, original.end_step);
  ASSERT_EQ(r.events.size(), original.events.size());
  for (size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(r.events[i].step, original.events[i].step) << i;
    // Stops at the first event of a wrong kind, because the std::get calls below would throw on
    // it.
    ASSERT_EQ(r.events[i].event.index(), original.events[i].event.index()) << i;
  }
  const auto& click = std::get<engine::InputEventMouseButton>(r.events[3].event);
  EXPECT_EQ(click.button, engine::MouseButton::WHEEL_DOWN);
  EXPECT_TRUE(click.pressed && click.double_click);
  EXPECT_EQ(click.position, glm::vec2(-3.5f, 1e7f));
  const auto& motion = std::get<engine::InputEventMouseMotion>(r.events[4].event);
  EXPECT_EQ(motion.relative, glm::vec2(0.125f, -7.0f));
  EXPECT_EQ(motion.button_mask, 0xffffffffu);
  EXPECT_TRUE(std::get<engine::InputEventKey>(r.events[2].event).echo);
  EXPECT_EQ(std::get<engine::InputEventScreenTouch>(r.events[5].event).index, -2);
  EXPECT_EQ(std::get<engine::InputEventScreenDrag>(r.events[6].event).position, glm::vec2(11.0f, 21.5f));
  EXPECT_EQ(std::get<engine::InputEventJoypadButton>(r.events[7].event).device, 3);
  EXPECT_EQ(std::get<engine::InputEventJoypadMotion>(r.events[8].event).value, -0.33f);
  EXPECT_EQ(std::get<engine::WindowSize>(r.events[0].event).size, glm::ivec2(800, 600));
  ASSERT_EQ(r.checkpoints.size(), 3u);
  EXPECT_EQ(r.checkpoints[1].digest, 0xffffffffffffffffULL);
  EXPECT_EQ(r.checkpoints[2].step, 70005u);
}

TEST(ReplayFile, AMinuteOfPlayTakesAFewKilobytes) {
  // The strings, the data file and the window size of sample() stay in, so the limit covers a
  // whole recording and not just its events.
  Replay r = sample();
  r.events.clear();
  r.checkpoints.clear();
  // A minute: the keys pressed and let go twice a second, the pointer moving half the time.
  for (uint64_t step = 0; step < 3600; ++step) {
    // Over 3600 steps this gives 120 key events, beside 1800 pointer events and 120 checkpoints.
    if (step % 30 == 0) r.events.push_back({step, engine::InputEventKey(SDLK_a + step % 7, step % 60 == 0)});
    if (step % 2 == 0)
      r.events.push_back({step, engine::InputEventMouseMotion({640.0f, 360.0f}, {float(step % 9) - 4.0f, 1.0f})});
    // Multiplying spreads the step over 64 bits, so the digests are not small numbers that would
    // pack unrealistically well.
    if (step % 30 == 0) r.checkpoints.push_back({step, step * 0x9e3779b97f4a7c15ULL});
  }
  r.end_step = 3600;
  EXPECT_LT(r.encode().size(), 4u * 1024) << r.encode().size();
}

TEST(ReplayFile, DamagedOrForeignBytesAreRefusedWithAReason) {
  const std::string good = sample().encode();
  std::string other_format = good;
  // The checksum is not renewed here, yet the expected reason names the format: the version is
  // judged before the checksum.
  other_format[16] = 2;  // the format version, right after the magic
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  // Past the checksum: the decoder itself must hold.
  Replay escape = sample();
  // encode() writes such values without complaint and with a matching checksum, so this recording
  // and those below test what decode() itself refuses.
  escape.data_files = {{"../../.profile", "x"}};
  Replay tiny_window_size = sample();
  tiny_window_size.window_size = {0, 720};
  Replay late_event = sample();
  late_event.end_step = 5;
  // Steps out of order: the second step's gap wraps around 2^64 back to step 3.
  Replay wrapping = sample();
  // From 2^64 - 1 to 3 the gap is 4 in wrapping arithmetic, so a decoder that only adds up gaps
  // would end on a harmless-looking step.
  wrapping.events = {{~uint64_t{0}, engine::FocusLost{}}, {3, engine::FocusLost{}}};
  Replay wrapping_checks = sample();
  wrapping_checks.checkpoints = {{~uint64_t{0}, 1}, {30, 2}};
  Replay repeated_check = sample();
  // A gap of zero is fine between events but not between checkpoints, whose steps must rise.
  repeated_check.checkpoints = {{30, 1}, {30, 2}};
  // As many events as a mouse, a stick and every key at once make, and one more.
  const auto focus_losses = [](uint64_t count, uint64_t every) {
    // Puts the given number of events on each step by integer division: with 3 a step, events 0 to
    // 2 fall on step 0 and event 3 on step 1. The count must be at least 1, because the end is
    // read from the last event.
    Replay r = sample();
    r.events.clear();
    for (uint64_t i = 0; i < count; ++i) r.events.push_back({i / every, engine::FocusLost{}});
    r.checkpoints.clear();
    r.end_step = r.events.back().step;
    return r;
  };
  // With 100000 to a step the whole count lands on step 0, as long as the limit stays below that
  // number.
  const Replay crowded_step = focus_losses(Replay::MAX_EVENTS_PER_STEP + 1, 100000);
  // One more than the average rate allows in a step, so no single step is too full but the total
  // outgrows its allowance.
  const uint64_t per_step = Replay::MAX_EVENTS_PER_SECOND / 60 + 1;
  const Replay too_many = focus_losses(Replay::event_allowance(3000) + per_step, per_step);
  Replay too_long = sample();
  too_long.end_step = Replay::MAX_STEPS + 1;

  // Each reason is a part of the expected text, so the words around it may change. Resealing the
  // recording cut by 20 bytes drops 8 more before the new sum is added, and in the case after it
  // the digits are a dummy checksum for resealed() to remove.
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a replay"},
      {"another file", "[stats]\nrounds = 1\n", "not a replay"},
      {"only the magic", "DODGEROOM-REPLAY", "ends too early"},
      {"another format", other_format, "another format (2; this game reads 1)"},
      {"a flipped bit", flipped, "checksum"},
      {"cut short", good.substr(0, good.size() - 20), "checksum"},
      {"one byte more", good + "x", "checksum"},
      {"cut short, resealed", resealed(good.substr(0, good.size() - 20)), "damaged"},
      {"bytes after the packed content, resealed",
       resealed(good.substr(0, good.size() - 8) + "xyz" + "12345678"), "does not unpack"},
      {"a path for a file name", escape.encode(), "no plain file name"},
      {"a zero window size", tiny_window_size.encode(), "window size"},
      {"events after the end", late_event.encode(), "after its end"},
      {"steps that wrap around", wrapping.encode(), "past the longest recording"},
      {"checks that wrap around", wrapping_checks.encode(), "out of order"},
      {"two checks at one step", repeated_check.encode(), "out of order"},
      {"more events in a step than devices make", crowded_step.encode(), "in one step"},
      {"more events than devices make in that time", too_many.encode(), "in its time"},
      {"longer than the longest recording", too_long.encode(), "longest recording"},
  };
  // An accepted recording fails here too, since its empty answer contains none of the reasons.
  for (const auto& c : cases) {
    const std::string why = why_refused(c.bytes);
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << c.name;
  }
}

TEST(ReplayFile, WhatDevicesCanMakeIsRead) {
  Replay busy = sample();
  busy.events.clear();
  // A full step, then the average rate to the last event allowed.
  for (uint64_t i = 0; i < Replay::MAX_EVENTS_PER_STEP; ++i)
    busy.events.push_back({0, engine::FocusLost{}});
  for (uint64_t step = 1; step <= 600; ++step)
    for (uint64_t i = 0; i < Replay::MAX_EVENTS_PER_SECOND / 60; ++i)
      busy.events.push_back({step, engine::FocusLost{}});
  busy.checkpoints = {{0, 7}, {600, 8}};
  // The longest length itself is accepted, where one step more is refused in the test above.
  busy.end_step = Replay::MAX_STEPS;
  // Has to stop the test on a refusal, because std::get on the next line would throw.
  ASSERT_EQ(why_refused(busy.encode()), "");
  EXPECT_EQ(std::get<Replay>(Replay::decode(busy.encode())).events.size(), busy.events.size());
}

TEST(ReplayFile, EveryTruncationAndEveryResealedByteFlipIsRefusedOrReadWithoutHarm) {
  const std::string good = sample().encode();
  // Starts with no bytes at all and ends one byte short of the whole.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(why_refused(good.substr(0, n)).empty()) << n;
  // Begins after the 16 bytes of the magic and stops before the checksum, which resealed()
  // replaces anyway. Adding 8 on the left avoids an unsigned subtraction.
  for (size_t i = 16; i + 8 < good.size(); ++i) {
    std::string bytes = good;
    bytes[i] = static_cast<char>(bytes[i] ^ 0xa5);
    (void)Replay::decode(resealed(bytes));  // any answer but a crash
  }
}

TEST(ReplayFile, LoadRefusesWhatIsNoFileAndSaveLeavesNoHalfFile) {
  test_support::TempDir dir;
  const auto file = dir.path() / "a.replay";
  EXPECT_TRUE(sample().save(file));
  EXPECT_TRUE(std::holds_alternative<Replay>(Replay::load(file)));
  EXPECT_EQ(std::get<std::string>(Replay::load(dir.path())), "it is not a file");
  EXPECT_EQ(std::get<std::string>(Replay::load(dir.path() / "missing")), "there is no such file");
  const auto huge = dir.write("huge.replay");
  // One byte over the limit is enough, and growing the file this way spares building its content
  // in memory.
  std::filesystem::resize_file(huge, Replay::MAX_FILE_BYTES + 1);
  EXPECT_NE(std::get<std::string>(Replay::load(huge)).find("cannot be read (larger than"),
            std::string::npos);
  // Where no folder can be: nothing is written, nothing is left behind.
  EXPECT_FALSE(sample().save(huge / "b.replay"));
  // Over an old file: the new one replaces it whole, no temporary file stays.
  Replay other = sample();
  // A seed unlike that of sample() tells the new file from the old one.
  other.seed = 7;
  ASSERT_TRUE(other.save(file));
  EXPECT_EQ(std::get<Replay>(Replay::load(file)).seed, 7u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // and huge
}

}  // namespace
