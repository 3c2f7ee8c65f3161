/*
 * Builds the troff source of the manual page as one string, section by section in the order they
 * are shown. The option rows come from command_line() and the file names from the SAVE_PATH
 * constants; the rest is fixed text that has to be kept in step with the game by hand.
 */
#include "game/manual_page.hpp"

#include "game/command_line.hpp"
#include "game/game_state/level_progress.hpp"
#include "game/game_state/player_settings.hpp"
#include "game/game_state/player_stats.hpp"

namespace game {

std::string manual_page(std::string_view version, std::string_view date) {
  using engine::AppOptions;
  const std::string stats = PlayerStats::SAVE_PATH;
  const std::string progress = LevelProgress::SAVE_PATH;
  const std::string settings = PlayerSettings::SAVE_PATH;
  std::string page;
  // The date and version go in unescaped between quotes, so neither may hold a double quote. A
  // request such as .TH or .SH works only at the start of a line, so the text before each must end
  // in a newline.
  page += ".TH DODGEROOM 6 \"" + std::string(date) + "\" \"dodgeroom " + std::string(version) +
          "\" \"Games\"\n";
  page += ".SH NAME\ndodgeroom \\- single\\-player 3D dodge\\-ball game\n";
  page += ".SH SYNOPSIS\n.B dodgeroom\n[\\fIoptions\\fR] [\\fB\\-\\-\\fR \\fIuser arguments\\fR]\n";
  page +=
      ".SH DESCRIPTION\n"
      "You stand in a closed room and throw the first ball out of a glowing ring on the wall.\n"
      "From then on every ball flies straight, bounces off the walls, the floor, the ceiling\n"
      "and the other balls, and speeds up at every difficulty step, when the ring fires more\n"
      "balls.\n"
      "Run, sprint, jump, lean and duck: one touch ends the round.\n"
      "Endless play keeps your records; a campaign of seven levels has objectives of its own.\n"
      ".PP\n"
      "An argument that is not listed below, or a value that does not fit, is refused with one\n"
      "line on standard error and exit status 2.\n";
  // The flag picks the half of the table: true gives the options, false the user arguments further
  // down.
  page += ".SH OPTIONS\n" + AppOptions::manual_rows(command_line(), true);
  page +=
      ".SH USER ARGUMENTS\n"
      "These may be given among the options or after a lone \\fB\\-\\-\\fR.\n" +
      AppOptions::manual_rows(command_line(), false);
  page +=
      ".SH FILES\n"
      "The game writes only to its data directory, \\fI$XDG_DATA_HOME/dodgeroom/\\fR\n"
      "(by default \\fI~/.local/share/dodgeroom/\\fR), or the one given by\n"
      "\\fB\\-\\-data\\-dir\\fR:\n"
      ".TP\n\\fI" +
      stats + "\\fR, \\fI" + progress +
      "\\fR\n"
      "the records of endless play and the campaign's progress\n"
      ".TP\n\\fI" +
      settings +
      "\\fR\n"
      "the player's choices and the options of the Options screen\n"
      ".PP\n"
      "A file that cannot be read is kept aside as \\fINAME.bad\\-DATE\\-TIME\\fR and the game\n"
      "starts it afresh.\n";
  // Status 2 is what main() returns for a parse error; a change there must be repeated here.
  page +=
      ".SH EXIT STATUS\n"
      "0 when the game ends normally; 1 when it cannot start, or when a replay goes another way\n"
      "than the recorded game did; 2 for a refused command line.\n";
  return page;
}

}  // namespace game
