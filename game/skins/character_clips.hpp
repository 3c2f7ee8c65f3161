#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animation;
class AnimationPlayer;
}  // namespace engine

namespace game {

// The six motions the player's body plays, and how any character's model supplies them:
// from the clips its wrapper names, else from clips of the game's own names, else from the
// names common sources give them. (mixamo_default has a rule of its own, in Player.)
class CharacterClips {
 public:
  static const std::vector<std::string> NAMES;
  // For each game name, the common names tried after it, in order; compared case-blind.
  static const std::vector<std::pair<std::string, std::vector<std::string>>> COMMON_NAMES;

  // The game's name -> the model's clip that plays it. `wrapper` is (game name, clip) as a
  // wrapper gives them; a name nothing is found for is left out.
  static std::map<std::string, std::string> map_clips(
      const std::vector<std::string>& clips,
      const std::vector<std::pair<std::string, std::string>>& wrapper);
  // Whether the game plays the clip in a loop (standing and walking) or holds its end.
  static bool loops(const std::string& name);
  // The clip played from its end to its start.
  static std::shared_ptr<engine::Animation> reversed(const engine::Animation& clip);

  // Puts the mapped clips into the player's default library under the game's names, in
  // place of the file's names, and starts "idle". A walk backward the model lacks is its
  // walk forward reversed; an idle it lacks is its first clip's first frame, held. The walks
  // play on the spot. False, and the library untouched, when no clip maps.
  static bool set_up(engine::AnimationPlayer& player,
                     const std::vector<std::pair<std::string, std::string>>& wrapper);
};

}  // namespace game
