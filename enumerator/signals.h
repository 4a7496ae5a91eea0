// SIGINT, SIGTERM and SIGHUP end the program at once, in any state (a long
// search step, a write blocked on a full pipe, a question waiting for its
// answer), with the whole lines of the output buffer written first and the
// usual status for the signal. A signal that was ignored when the program
// started stays ignored.
#pragma once

#include <signal.h>

// Installs the handler for each stop signal not ignored at start.
void install_stop_signals();

// Holds the stop signals for the life of the guard (when `hold`); a signal
// that comes meanwhile acts when the guard ends, however the scope is left.
class StopSignalsHeld {
 public:
  explicit StopSignalsHeld(bool hold = true);
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  bool held_;
  sigset_t saved_;
};
