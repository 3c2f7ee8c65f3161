#pragma once
#include <string>

#include "game/input_bindings.hpp"

namespace game {

// The HUD's texts that name a key, filled with the player's bindings: the aiming prompt,
// the summary's line about restarting and the captions of the buttons with a key. With
// the game's own bindings they read as they always did ("Restart (R)").
class HudHints {
 public:
  // The first key or mouse button of the action, else its first controller binding; empty
  // when it has none.
  static std::string key_of(const InputBindings& bindings, const char* action);
  // "Restart (R)"; the caption alone for an action without a binding.
  static std::string caption_with_key(const char* caption, const InputBindings& bindings,
                                      const char* action);
  // The aiming prompt: how to throw, and the shortcuts that choose (only the difficulty in
  // a level, which fixes its room); with the pointer held, how to free it as well.
  static std::string aiming_prompt(const InputBindings& bindings, bool campaign, bool captured);
  // "press R or tap Restart to retry".
  static std::string restart_line(const InputBindings& bindings);
  // The keys of a run of shortcuts: "1-3" for keys in a row, else "1/5/3".
  static std::string shortcut_keys(const InputBindings& bindings,
                                   std::initializer_list<const char*> actions);
};

}  // namespace game
