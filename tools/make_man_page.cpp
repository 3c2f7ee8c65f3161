// Writes the manual page dodgeroom(6) to standard output; the build runs it.
// Usage: make_man_page VERSION DATE
#include <cstdio>

#include "game/manual_page.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_man_page VERSION DATE\n", stderr);
    return 2;
  }
  std::fputs(game::manual_page(argv[1], argv[2]).c_str(), stdout);
  return 0;
}
