/*
 * Records SIGINT or SIGTERM in one flag that callers poll through received(), and puts the earlier
 * handlers back on destruction.
 */
#include "engine/platform/quit_signals.hpp"

namespace engine {
namespace {

volatile std::sig_atomic_t g_received = 0;

void on_signal(int signal) {
  // Only stores the number, as little else is allowed in a signal handler.
  g_received = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
  g_received = 0;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &_old_int);
  sigaction(SIGTERM, &action, &_old_term);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &_old_int, nullptr);
  sigaction(SIGTERM, &_old_term, nullptr);
}

int QuitSignals::received() {
  return g_received;
}

}  // namespace engine
