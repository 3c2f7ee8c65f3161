#pragma once
#include "engine/platform/app_options.hpp"

namespace game {

// Every option and user argument of dodgeroom, each with its one line of --help.
engine::CommandLine command_line();

}  // namespace game
