// SIGINT, SIGTERM and SIGHUP end the program at once, in any state (a long
// search step, a write blocked on a full pipe, a question waiting for its
// answer), with the usual status for the signal, once the handler has let
// the output code write what it may. A signal that was ignored when the
// program started stays ignored.
#pragma once

#include <signal.h>

// Installs the handler for each stop signal not ignored at start; it calls
// `write_pending` (async-signal-safe) before the program dies by the signal.
void install_stop_signals(void (*write_pending)());

// A write beyond the file-size limit (ulimit -f) fails with EFBIG, to be
// handled as any failed write, instead of killing the program mid-row.
void ignore_file_size_signal();

// The signal mask as the kernel keeps it: one bit for each of its 64 signals.
struct KernelSignalMask {
  unsigned long bits[64 / (8 * sizeof(unsigned long))];
};

// Holds, for the life of the guard (when `hold`), every signal that would end
// the program and can be held: the stop signals, SIGQUIT, SIGUSR1, SIGALRM,
// the real-time signals (the two the C library keeps for its threads, 32 and
// 33, included) and the like; never those a fault raises (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGTRAP, SIGSYS), whoever sends them. The kernel ends a
// write to a file early when such a signal comes, mid-row; held, it acts when
// the guard ends, on a row boundary, however the scope is left. Only for a
// write that surely ends: one to a regular file, never to a pipe, a terminal
// or a socket, whose reader may never read.
class SignalsHeld {
 public:
  explicit SignalsHeld(bool hold = true);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  bool held_;
  KernelSignalMask saved_;
};
