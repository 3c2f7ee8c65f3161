#pragma once
#include <csignal>

namespace engine {

// While one lives, SIGINT and SIGTERM ask the game to end as closing its window does, so
// that what it does on the way out (save a recording, remove a replay's folder) is done;
// a second such signal ends the program at once.
class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The signal that arrived since, or 0.
  static int received();

 private:
  struct sigaction _old_int {};
  struct sigaction _old_term {};
};

}  // namespace engine
