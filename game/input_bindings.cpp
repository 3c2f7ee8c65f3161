/*
 * Keeps the table of default bindings and the rules by which a player's choice or a settings file
 * may change them. A set starts as a copy of the table, is altered by bind() or read_from(), is
 * stored by write_to() and reaches the input map through apply_to(). Entries stay in table order,
 * one for each action, and BindingDevice's value is the index of an entry's list for that device.
 * bind() and read_from() both use _holder() to keep a binding out of two actions: bind() moves or
 * refuses it, read_from() puts one of the two back to its default.
 */
#include "game/input_bindings.hpp"

#include <SDL_keycode.h>

#include <algorithm>

#include "engine/input/binding_names.hpp"
#include "game/ui/text_format.hpp"

namespace game {
namespace {

using engine::Binding;
using engine::InputMap;
using engine::JoyAxis;
using engine::JoyAxisBinding;
using engine::JoyButton;
using engine::JoyButtonBinding;
using engine::KeyBinding;
using engine::MouseButton;
using engine::MouseButtonBinding;

constexpr const char* KEYS_SECTION = "keys";
constexpr const char* CONTROLLER_SECTION = "controller";

// One row of the table. An empty list means no default on that device. The constructor copies keys
// and pad in this order, which has to match KEYBOARD_MOUSE = 0 and GAMEPAD = 1.
struct Default {
  BindableAction action;
  std::vector<Binding> keys;
  std::vector<Binding> pad;
};

KeyBinding key(engine::KeyCode code) {
  return KeyBinding{code};
}
JoyButtonBinding pad(JoyButton button) {
  return JoyButtonBinding{button};
}
// The sign of direction picks the half of the axis: LEFT_Y with -1 moves forward, with 1 back.
JoyAxisBinding axis(JoyAxis a, float direction) {
  return JoyAxisBinding{a, direction};
}

// Built at the first call and shared from then on. Its row order becomes the order of actions()
// and of the entries, and so decides which of two clashing actions counts as the later in
// read_from(). No binding may stand in two rows, or the loop there that undoes clashes might never
// end.
const std::vector<Default>& defaults() {
  static const std::vector<Default> TABLE{
      {{"move_forward", "Move forward"}, {key(SDLK_w), key(SDLK_UP)}, {axis(JoyAxis::LEFT_Y, -1)}},
      {{"move_back", "Move back"}, {key(SDLK_s), key(SDLK_DOWN)}, {axis(JoyAxis::LEFT_Y, 1)}},
      {{"move_left", "Move left"}, {key(SDLK_a), key(SDLK_LEFT)}, {axis(JoyAxis::LEFT_X, -1)}},
      {{"move_right", "Move right"}, {key(SDLK_d), key(SDLK_RIGHT)}, {axis(JoyAxis::LEFT_X, 1)}},
      // The mouse looks by itself; these are for the right stick or keys of one's own.
      {{"look_up", "Look up"}, {}, {axis(JoyAxis::RIGHT_Y, -1)}},
      {{"look_down", "Look down"}, {}, {axis(JoyAxis::RIGHT_Y, 1)}},
      {{"look_left", "Look left"}, {}, {axis(JoyAxis::RIGHT_X, -1)}},
      {{"look_right", "Look right"}, {}, {axis(JoyAxis::RIGHT_X, 1)}},
      {{"sprint", "Sprint"}, {key(SDLK_LSHIFT), key(SDLK_RSHIFT)}, {pad(JoyButton::LEFT_STICK)}},
      {{"dodge_jump", "Jump"}, {key(SDLK_SPACE)}, {pad(JoyButton::A)}},
      {{"dodge_duck", "Duck"}, {key(SDLK_c), key(SDLK_LCTRL)}, {pad(JoyButton::B)}},
      {{"dodge_lean_left", "Lean left"}, {key(SDLK_q)}, {pad(JoyButton::LEFT_SHOULDER)}},
      {{"dodge_lean_right", "Lean right"}, {key(SDLK_e)}, {pad(JoyButton::RIGHT_SHOULDER)}},
      {{"dodge_lean_forward", "Lean forward"}, {key(SDLK_z)}, {}},
      {{"dodge_lean_back", "Lean back"}, {key(SDLK_x)}, {}},
      {{"throw", "Throw"},
       {MouseButtonBinding{MouseButton::LEFT}, key(SDLK_t)},
       {pad(JoyButton::X), axis(JoyAxis::TRIGGER_RIGHT, 1)}},
      {{"toggle_view", "Switch view"}, {key(SDLK_v)}, {pad(JoyButton::Y)}},
      {{"toggle_facing", "Turn the character"}, {key(SDLK_f)}, {}},
      {{"toggle_mouse_capture", "Free the pointer"}, {key(SDLK_TAB)}, {}},
      {{"pause", "Pause"}, {key(SDLK_ESCAPE), key(SDLK_p)}, {pad(JoyButton::START)}},
      {{"restart", "Restart"}, {key(SDLK_r)}, {pad(JoyButton::BACK)}},
      // The ten choices while aiming: keys 1 to 9 and 0.
      {{"select_easy", "Easy"}, {key(SDLK_1)}, {}},
      {{"select_medium", "Medium"}, {key(SDLK_2)}, {}},
      {{"select_hard", "Hard"}, {key(SDLK_3)}, {}},
      {{"select_room_classic", "Classic room"}, {key(SDLK_4)}, {}},
      {{"select_room_corridor", "Corridor room"}, {key(SDLK_5)}, {}},
      {{"select_room_octagon", "Octagon room"}, {key(SDLK_6)}, {}},
      {{"select_room_small", "Small room"}, {key(SDLK_7)}, {}},
      {{"select_room_medium", "Medium room"}, {key(SDLK_8)}, {}},
      {{"select_room_large", "Large room"}, {key(SDLK_9)}, {}},
      {{"select_room_huge", "Huge room"}, {key(SDLK_0)}, {}},
  };
  return TABLE;
}

BindingDevice device_of(const Binding& b) {
  return engine::is_gamepad_binding(b) ? BindingDevice::GAMEPAD : BindingDevice::KEYBOARD_MOUSE;
}

// Keys the game keeps for itself, and why; null for a key that may be bound. Escape stays
// the way back on every screen (and cancels a capture), the wheel zooms.
const char* reserved(const Binding& b) {
  if (const auto* k = std::get_if<KeyBinding>(&b)) {
    if (k->key == SDLK_ESCAPE) return "Escape is kept for going back";
    if (k->key == SDLK_F3) return "F3 is kept for the frame time";
    if (k->key == SDLK_F11) return "F11 is kept for full screen";
  }
  if (const auto* m = std::get_if<MouseButtonBinding>(&b); m && m->button != MouseButton::LEFT &&
                                                           m->button != MouseButton::RIGHT &&
                                                           m->button != MouseButton::MIDDLE)
    return "The wheel is kept for zooming";
  return nullptr;
}

template <class List>
bool holds(const List& list, const Binding& b) {
  return std::find(list.begin(), list.end(), b) != list.end();
}

}  // namespace

InputBindings::InputBindings() {
  for (const Default& d : defaults()) _entries.push_back({d.action.name, {d.keys, d.pad}});
}

const std::vector<BindableAction>& InputBindings::actions() {
  static const std::vector<BindableAction> ACTIONS = [] {
    std::vector<BindableAction> out;
    for (const Default& d : defaults()) out.push_back(d.action);
    return out;
  }();
  return ACTIONS;
}

std::string InputBindings::caption(std::string_view action) {
  for (const BindableAction& a : actions())
    if (a.name == action) return a.caption;
  return std::string(action);
}

InputBindings::Entry* InputBindings::_find(std::string_view action) {
  for (Entry& e : _entries)
    if (e.action == action) return &e;
  return nullptr;
}

const InputBindings::Entry* InputBindings::_find(std::string_view action) const {
  // The search is written once, in the overload above; it only reads, and its result becomes const
  // again on return.
  return const_cast<InputBindings*>(this)->_find(action);
}

// Looks only in the lists of the binding's own device. except is the action being changed, which
// may hold the binding itself.
InputBindings::Entry* InputBindings::_holder(const Binding& binding, const Entry* except) {
  const auto device = static_cast<size_t>(device_of(binding));
  for (Entry& e : _entries)
    if (&e != except && holds(e.lists[device], binding)) return &e;
  return nullptr;
}

const std::vector<Binding>& InputBindings::bindings(std::string_view action,
                                                    BindingDevice device) const {
  // Static, since a reference to it is returned and must outlive the call.
  static const std::vector<Binding> NONE;
  const Entry* e = _find(action);
  return e ? e->lists[static_cast<size_t>(device)] : NONE;
}

// Checks everything that can refuse before it changes a list, so a REFUSED outcome leaves the set
// as it was. When no other action has the binding, the outcome stays a plain BOUND with no
// message.
BindOutcome InputBindings::bind(std::string_view action, const Binding& binding) {
  Entry* entry = _find(action);
  if (!entry) return {BindOutcome::REFUSED, caption(action) + " cannot be bound"};
  if (const char* why = reserved(binding)) return {BindOutcome::REFUSED, why};
  const std::string name = engine::binding_label(binding);
  auto& mine = entry->lists[static_cast<size_t>(device_of(binding))];
  BindOutcome outcome;
  if (Entry* other = _holder(binding, entry)) {
    auto& theirs = other->lists[static_cast<size_t>(device_of(binding))];
    const std::string other_caption = caption(other->action);
    // The other action has more bindings and can spare this one: giving W to Jump leaves Move
    // forward with Up.
    if (theirs.size() > 1) {
      theirs.erase(std::find(theirs.begin(), theirs.end(), binding));
      outcome = {BindOutcome::SWAPPED,
                 format_text("%s no longer does %s", name.c_str(), other_caption.c_str())};
    } else if (!mine.empty()) {
      // The other action would be left empty, so it gets the first of this action's bindings:
      // giving Space to Move forward (W, Up) puts Jump on W. Up is then in no action, as the list
      // is replaced below. mine must stay untouched until the message has named its front.
      theirs = {mine.front()};
      outcome = {BindOutcome::SWAPPED,
                 format_text("Swapped: %s is now on %s", other_caption.c_str(),
                             engine::binding_label(mine.front()).c_str())};
    } else {
      // Nothing to give in return: Lean forward has no controller binding by default, so it cannot
      // take A, the only one of Jump.
      return {BindOutcome::REFUSED,
              format_text("%s is the only binding of %s: give it another one first", name.c_str(),
                          other_caption.c_str())};
    }
  }
  // Replaces the whole list, also when the binding was already in it: choosing Up for Move forward
  // drops W.
  mine = {binding};
  return outcome;
}

std::string InputBindings::label(std::string_view action, BindingDevice device) const {
  std::string text;
  for (const Binding& b : bindings(action, device))
    text += (text.empty() ? "" : " / ") + engine::binding_label(b);
  return text.empty() ? "\xE2\x80\x94" : text;
}

void InputBindings::write_to(engine::ConfigFile& file) const {
  for (const Entry& e : _entries) {
    for (auto device : {BindingDevice::KEYBOARD_MOUSE, BindingDevice::GAMEPAD}) {
      engine::ConfigFile::StringList names;
      for (const Binding& b : e.lists[static_cast<size_t>(device)])
        names.push_back(engine::binding_name(b));
      // Empty lists are written too, because read_from() leaves an action that the section lacks
      // as it was, while an empty list clears it.
      file.set_value(device == BindingDevice::GAMEPAD ? CONTROLLER_SECTION : KEYS_SECTION, e.action,
                     std::move(names));
    }
  }
}

std::vector<std::string> InputBindings::read_from(const engine::ConfigFile& file) {
  std::vector<std::string> problems;
  const InputBindings fallback;
  for (auto device : {BindingDevice::KEYBOARD_MOUSE, BindingDevice::GAMEPAD}) {
    const bool gamepad = device == BindingDevice::GAMEPAD;
    const auto index = static_cast<size_t>(device);
    const char* section = gamepad ? CONTROLLER_SECTION : KEYS_SECTION;
    auto keep_default = [&](Entry& entry, const std::string& why) {
      entry.lists[index] = fallback.bindings(entry.action, device);
      problems.push_back(format_text("[%s] %s %s; it keeps its default", section,
                                     entry.action.c_str(), why.c_str()));
    };
    // Actions the section does not name keep what this set held before the call.
    for (const std::string& action : file.section_keys(section)) {
      Entry* entry = _find(action);
      if (!entry) {
        problems.push_back(
            format_text("[%s] %s is no action of the game", section, action.c_str()));
        continue;
      }
      const auto* names =
          std::get_if<engine::ConfigFile::StringList>(file.get_value(section, action));
      if (!names) {
        keep_default(*entry, "is not a list of names");
        continue;
      }
      std::vector<Binding> read;
      std::string unknown;
      for (const std::string& name : *names) {
        const auto b = engine::binding_from_name(name, gamepad);
        if (!b) {
          unknown = name;
          break;
        }
        // A name listed twice counts once, at its first place: W, Up, W reads as W, Up.
        if (!holds(read, *b)) read.push_back(*b);
      }
      if (unknown.empty()) {
        entry->lists[index] = std::move(read);
      } else {
        keep_default(*entry,
                     format_text("names \"%s\", which is no %s", unknown.c_str(),
                                 gamepad ? "controller button or axis" : "key or mouse button"));
      }
    }
    // Once all are read, no binding may be in two actions: the one whose list is not its
    // default goes back to it (the defaults never clash), until none is doubled.
    for (bool doubled = true; doubled;) {
      doubled = false;
      // Suppose the file gives Throw only W and Sprint only T. Move forward is on its default, so
      // Throw goes back to the left button and T; the next pass finds T in Sprint too, and Sprint
      // goes back to its Shift keys. Each pass that finds a clash puts one changed list back on
      // its default, so the passes come to an end.
      for (Entry& entry : _entries) {
        for (const Binding& b : entry.lists[index]) {
          Entry* other = _holder(b, &entry);
          if (!other) continue;
          auto is_default = [&](const Entry& e) {
            return e.lists[index] == fallback.bindings(e.action, device);
          };
          // The one not on its default, or of two such the later.
          const bool mine_goes = !is_default(entry) && (is_default(*other) || other < &entry);
          Entry& loser = mine_goes ? entry : *other;
          const Entry& keeper = mine_goes ? *other : entry;
          // The text is made before keep_default() runs, as b may be an element of the list it
          // replaces.
          keep_default(loser, format_text("names %s, which %s has already",
                                          engine::binding_name(b).c_str(), keeper.action.c_str()));
          doubled = true;
          // A list that these loops walk may just have been replaced, so both are left and the
          // search starts at the first entry again.
          break;
        }
        if (doubled) break;
      }
    }
  }
  return problems;
}

void InputBindings::apply_to(InputMap& map) const {
  for (const Entry& e : _entries) {
    std::vector<Binding> all = e.lists[0];
    all.insert(all.end(), e.lists[1].begin(), e.lists[1].end());
    map.set_bindings(e.action, std::move(all));
  }
}

// The rule of one action per binding covers the bindable actions only. The ui_ actions are fixed
// and share with them: by default Up is both move_forward and ui_up, and A both dodge_jump and
// ui_accept.
void install_input_bindings(InputMap& map, const InputBindings& bindings) {
  // The sticks' dead zones, set before anything binds the actions.
  for (const char* a : {"move_left", "move_right", "move_forward", "move_back"})
    map.add_action(a, 0.2f);
  for (const char* a : {"look_left", "look_right", "look_up", "look_down"})
    map.add_action(a, 0.15f);
  bindings.apply_to(map);

  // Screen navigation: the arrows, Enter, Escape, the D-pad and the face buttons.
  auto keys = [&map](const char* action, std::initializer_list<engine::KeyCode> codes) {
    for (auto k : codes) map.bind(action, KeyBinding{k});
  };
  keys("ui_accept", {SDLK_RETURN, SDLK_KP_ENTER});
  map.bind("ui_accept", JoyButtonBinding{JoyButton::A});
  keys("ui_cancel", {SDLK_ESCAPE});
  map.bind("ui_cancel", JoyButtonBinding{JoyButton::B});
  keys("ui_up", {SDLK_UP});
  keys("ui_down", {SDLK_DOWN});
  keys("ui_left", {SDLK_LEFT});
  keys("ui_right", {SDLK_RIGHT});
  map.bind("ui_up", JoyButtonBinding{JoyButton::DPAD_UP});
  map.bind("ui_down", JoyButtonBinding{JoyButton::DPAD_DOWN});
  map.bind("ui_left", JoyButtonBinding{JoyButton::DPAD_LEFT});
  map.bind("ui_right", JoyButtonBinding{JoyButton::DPAD_RIGHT});
}

}  // namespace game
