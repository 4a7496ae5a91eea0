#include "signals.h"

#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void (*pending_writer)() = nullptr;

sigset_t stop_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  return set;
}

// Only async-signal-safe calls from here on. The other stop signals are
// blocked while it runs (sa_mask), so two signals that come together write
// the buffer once, and the program ends by the first. It never returns.
void on_stop_signal(int sig) {
  if (pending_writer != nullptr) pending_writer();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  raise(sig);  // pending until unblocked just below
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  _exit(128 + sig);
}

}  // namespace

void install_stop_signals(void (*write_pending)()) {
  pending_writer = write_pending;
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  action.sa_mask = stop_signal_set();
  for (int sig : kStopSignals) {
    struct sigaction before {};
    // A signal ignored at start (nohup, a background job of a script) is the
    // caller's choice: it stays ignored.
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

void ignore_file_size_signal() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
}

StopSignalsHeld::StopSignalsHeld(bool hold) : held_(hold) {
  if (!held_) return;
  const sigset_t set = stop_signal_set();
  sigprocmask(SIG_BLOCK, &set, &saved_);
}

StopSignalsHeld::~StopSignalsHeld() {
  if (held_) sigprocmask(SIG_SETMASK, &saved_, nullptr);
}
