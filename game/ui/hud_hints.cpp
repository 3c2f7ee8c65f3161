/*
 * Turns the player's current bindings into the wording of the HUD's key hints. Nothing is stored:
 * each call reads the bindings it is given and builds its string anew, so a text must be asked for
 * again once the bindings change. key_of() supplies labels to the other methods; an empty one
 * means the action has no binding, and caption_with_key(), restart_line() and shortcut_keys() each
 * word that case in their own way.
 */
#include "game/ui/hud_hints.hpp"

#include <vector>

#include "engine/input/binding_names.hpp"

namespace game {
namespace {

constexpr const char* DOT = "   \xC2\xB7   ";

// The digit key's place in the keyboard's row 1 ... 9, 0; -1 for any other key.
int digit_place(const std::string& label) {
  if (label.size() != 1 || label[0] < '0' || label[0] > '9') return -1;
  // "0" sits to the right of "9", so it counts as 10: 9 and 0 are neighbours, 0 and 1 are not. No
  // digit gives 0, which lets shortcut_keys() test for a digit with > 0.
  return label[0] == '0' ? 10 : label[0] - '0';
}

}  // namespace

std::string HudHints::key_of(const InputBindings& bindings, const char* action) {
  for (auto device : {BindingDevice::KEYBOARD_MOUSE, BindingDevice::GAMEPAD})
    if (const auto& list = bindings.bindings(action, device); !list.empty())
      return engine::binding_label(list.front());
  return "";
}

std::string HudHints::caption_with_key(const char* caption, const InputBindings& bindings,
                                       const char* action) {
  const std::string key = key_of(bindings, action);
  return key.empty() ? caption : std::string(caption) + " (" + key + ")";
}

std::string HudHints::shortcut_keys(const InputBindings& bindings,
                                    std::initializer_list<const char*> actions) {
  std::vector<std::string> keys;
  for (const char* a : actions) keys.push_back(key_of(bindings, a));
  bool in_a_row = keys.size() > 1;
  // Each label must be a digit exactly one place after the label before it. "8", "9", "0" have
  // places 8, 9, 10 and become "8-0"; "1", "5", "3" fail at 5, since 2 was due, and are listed one
  // by one.
  for (size_t i = 0; i < keys.size() && in_a_row; ++i)
    in_a_row = digit_place(keys[i]) > 0 &&
               (i == 0 || digit_place(keys[i]) == digit_place(keys[i - 1]) + 1);
  if (in_a_row) return keys.front() + "-" + keys.back();
  std::string text;
  // An action without a binding keeps its place as "?", so the keys still match the order of the
  // choices.
  for (const std::string& k : keys) text += (text.empty() ? "" : "/") + (k.empty() ? "?" : k);
  return text;
}

std::string HudHints::aiming_prompt(const InputBindings& bindings, bool campaign, bool captured) {
  // "click (or press T)": the mouse's click first, as a player aims with the mouse.
  std::string click, keys;
  for (const engine::Binding& b : bindings.bindings("throw", BindingDevice::KEYBOARD_MOUSE)) {
    // The left button is worded as "click" and kept apart; other mouse buttons join the keys under
    // "press".
    if (b == engine::Binding{engine::MouseButtonBinding{engine::MouseButton::LEFT}}) {
      click = "click";
    } else {
      keys += (keys.empty() ? "" : " or ") + engine::binding_label(b);
    }
  }
  std::string how = click.empty()  ? "press " + keys
                    : keys.empty() ? click
                                   : click + " (or press " + keys + ")";
  // With no binding at all the text above would stop after "press ", so the on-screen button is
  // named instead.
  if (click.empty() && keys.empty()) how = "use Throw!";
  std::string prompt = "Aim at the glowing ring and " + how + " to throw the first ball\n";
  if (captured) prompt += key_of(bindings, "toggle_mouse_capture") + " frees the pointer" + DOT;
  prompt +=
      shortcut_keys(bindings, {"select_easy", "select_medium", "select_hard"}) + " difficulty";
  if (!campaign) {
    prompt += DOT +
              shortcut_keys(bindings, {"select_room_classic", "select_room_corridor",
                                       "select_room_octagon"}) +
              " room shape" + DOT +
              shortcut_keys(bindings, {"select_room_small", "select_room_medium",
                                       "select_room_large", "select_room_huge"}) +
              " room size";
  }
  return prompt;
}

std::string HudHints::restart_line(const InputBindings& bindings) {
  const std::string key = key_of(bindings, "restart");
  return key.empty() ? "tap Restart to retry" : "press " + key + " or tap Restart to retry";
}

}  // namespace game
