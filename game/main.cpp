#include <cstdio>

#include "engine/platform/app.hpp"
#include "game/input_bindings.hpp"

int main(int argc, char** argv) {
  engine::AppOptions options = engine::AppOptions::parse(argc, argv);
  if (options.help) {
    std::fputs(engine::AppOptions::usage(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("dodgeroom %s\n", DODGEROOM_VERSION);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "dodgeroom: cannot understand %s\n%s", options.error.c_str(),
                 engine::AppOptions::usage());
    return 2;
  }
  engine::App app(options);
  game::install_input_bindings(app.tree().input().map());
  return app.run();
}
