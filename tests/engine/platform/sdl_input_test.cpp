/*
 * Feeds hand-built SDL events to the translator and checks the engine events that come out. The
 * translator keeps state between calls, namely the mouse buttons held and the index given to each
 * finger, so the order of the feeds within a test matters. Each test gets a fresh fixture and so
 * starts with nothing held. One SDL event may give one engine event, two for the wheel, or none
 * when it is not input or its finger is unknown.
 */
#include "engine/platform/sdl_input.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// SDL events built by hand: translation needs no display.
class SdlInputTest : public ::testing::Test {
 protected:
  // The viewport of 1000 by 500 turns SDL's finger coordinates, which run from 0 to 1, into pixels
  // with different factors for x and y, so swapped axes would show. The returned vector owns the
  // events, so it must outlive pointers taken from them.
  std::vector<std::unique_ptr<InputEvent>> feed(const SDL_Event& e) {
    return input.translate(e, {1000.0f, 500.0f});
  }
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
  }
  SdlInput input;
};

TEST_F(SdlInputTest, KeysWithAutoRepeatAsEcho) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_r;
  auto first = feed(e);
  // The same event is fed again with SDL's repeat flag set, as happens while a key is held down.
  e.key.repeat = 1;
  auto again = feed(e);
  e.type = SDL_KEYUP;
  e.key.repeat = 0;
  auto up = feed(e);
  // The size is checked before the first element is touched, since an empty vector has none.
  ASSERT_EQ(first.size(), 1u);
  const auto* k = first[0]->as<InputEventKey>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->keycode, 'r');
  EXPECT_TRUE(k->pressed);
  EXPECT_FALSE(k->echo);
  EXPECT_TRUE(again[0]->as<InputEventKey>()->echo);
  EXPECT_FALSE(up[0]->as<InputEventKey>()->pressed);
}

TEST_F(SdlInputTest, WheelIsAPressAndReleaseAtThePointer) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -1;
  e.wheel.mouseX = 40;
  e.wheel.mouseY = 30;
  auto out = feed(e);
  // A wheel has no state to hold, so a press without its release would leave a button down for
  // good.
  ASSERT_EQ(out.size(), 2u);
  const auto* press = out[0]->as<InputEventMouseButton>();
  const auto* release = out[1]->as<InputEventMouseButton>();
  ASSERT_TRUE(press && release);
  EXPECT_EQ(press->button, MouseButton::WHEEL_DOWN);
  EXPECT_TRUE(press->pressed);
  EXPECT_FALSE(release->pressed);
  EXPECT_EQ(press->position, glm::vec2(40, 30));

  // Positive y would be up, but the flipped direction reverses the sign: 2 counts as -2, which is
  // down.
  e.wheel.y = 2;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // natural scrolling turns it round
  out = feed(e);
  EXPECT_EQ(out[0]->as<InputEventMouseButton>()->button, MouseButton::WHEEL_DOWN);
}

TEST_F(SdlInputTest, MouseMotionCarriesRelativeMotionAndHeldButtons) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 5;
  e.button.y = 6;
  e.button.clicks = 1;
  auto press = feed(e);
  EXPECT_EQ(press[0]->as<InputEventMouseButton>()->button, MouseButton::RIGHT);
  // The event's own button state stays zero, so the mask checked below has to come from the press
  // fed before.
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 10;
  m.motion.y = 12;
  m.motion.xrel = 5;
  m.motion.yrel = -3;
  auto motion = feed(m);
  const auto* mm = motion[0]->as<InputEventMouseMotion>();
  ASSERT_NE(mm, nullptr);
  EXPECT_EQ(mm->relative, glm::vec2(5, -3));
  EXPECT_EQ(mm->button_mask, 1u << 2);
  e.type = SDL_MOUSEBUTTONUP;
  // Fed for its effect on the held buttons; the same motion then reports an empty mask.
  feed(e);
  EXPECT_EQ(feed(m)[0]->as<InputEventMouseMotion>()->button_mask, 0u);
}

// SDL's finger ids are arbitrary numbers, while the engine wants small indices. Here 77 comes
// first and gets 0, then 12 gets 1: order of arrival decides, not the size of the id.
TEST_F(SdlInputTest, FingersTakeTheLowestFreeIndex) {
  auto a = feed(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  auto b = feed(finger(SDL_FINGERDOWN, 12, 0.1f, 0.2f));
  ASSERT_EQ(a.size(), 1u);
  const auto* ta = a[0]->as<InputEventScreenTouch>();
  const auto* tb = b[0]->as<InputEventScreenTouch>();
  EXPECT_EQ(ta->index, 0);
  EXPECT_EQ(tb->index, 1);
  EXPECT_EQ(ta->position, glm::vec2(500, 250));

  // The relative motion is scaled like the position: 0.1 of a width of 1000 is 100 pixels.
  auto drag = feed(finger(SDL_FINGERMOTION, 12, 0.2f, 0.2f, 0.1f, 0.0f));
  const auto* d = drag[0]->as<InputEventScreenDrag>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->index, 1);
  EXPECT_EQ(d->relative, glm::vec2(100, 0));

  // The release still carries the finger's index, which is given back afterwards.
  auto up = feed(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  EXPECT_FALSE(up[0]->as<InputEventScreenTouch>()->pressed);
  EXPECT_EQ(up[0]->as<InputEventScreenTouch>()->index, 0);
  // Index 0 is free again; finger 12 keeps 1.
  EXPECT_EQ(feed(finger(SDL_FINGERDOWN, 99, 0, 0))[0]->as<InputEventScreenTouch>()->index, 0);
  // A finger never seen going down gives nothing.
  EXPECT_TRUE(feed(finger(SDL_FINGERMOTION, 5, 0, 0)).empty());
  EXPECT_TRUE(feed(finger(SDL_FINGERUP, 5, 0, 0)).empty());
  // After the reset finger 12 counts as never seen, so its release gives nothing although it was
  // down.
  input.reset_touches();
  EXPECT_TRUE(feed(finger(SDL_FINGERUP, 12, 0, 0)).empty());
}

TEST_F(SdlInputTest, ControllerButtonsAndAxesInRange) {
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  b.cbutton.which = 3;
  auto out = feed(b);
  const auto* jb = out[0]->as<InputEventJoypadButton>();
  ASSERT_NE(jb, nullptr);
  EXPECT_EQ(jb->button, JoyButton::START);
  EXPECT_EQ(jb->device, 3);

  struct Case {
    int16_t raw;
    float want;
  };
  // The raw range is lopsided, with one more step below zero than above, yet both ends must come
  // out as full deflection. The tolerance leaves room for either divisor: 16384 gives 0.5 over
  // 32768 and about 0.500015 over 32767.
  for (Case c : {Case{0, 0.0f}, Case{32767, 1.0f}, Case{-32768, -1.0f}, Case{16384, 0.5f}}) {
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    a.caxis.value = c.raw;
    auto m = feed(a);
    const auto* jm = m[0]->as<InputEventJoypadMotion>();
    ASSERT_NE(jm, nullptr);
    EXPECT_EQ(jm->axis, JoyAxis::LEFT_Y);
    EXPECT_NEAR(jm->value, c.want, 1e-4f) << c.raw;
  }
}

TEST_F(SdlInputTest, WindowEventsAndMouseEventsMadeUpFromTouchesAreNotInput) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  EXPECT_TRUE(feed(e).empty());
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  // SDL makes mouse events out of touches and marks them with this id. Taking them as well would
  // report one tap twice, as a touch and as a click.
  click.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(feed(click).empty());
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  EXPECT_TRUE(feed(motion).empty());
  // The same click from a real mouse gets through, so it was the id that decided.
  click.button.which = 0;
  EXPECT_EQ(feed(click).size(), 1u);
}

}  // namespace
}  // namespace engine
