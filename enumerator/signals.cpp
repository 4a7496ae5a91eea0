#include "signals.h"

#include <unistd.h>

#include <initializer_list>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void (*pending_writer)() = nullptr;

// Every signal that can be held and whose default action ends the process,
// the real-time ones included: all but SIGKILL and SIGSTOP, the job-control
// stops, those ignored by default, and those a fault raises, which the
// kernel delivers even when held.
const sigset_t& ending_signal_set() {
  static const sigset_t set = [] {
    sigset_t s;
    sigfillset(&s);
    for (int sig : {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGCONT, SIGURG, SIGWINCH, SIGSEGV, SIGBUS,
                    SIGILL, SIGFPE, SIGTRAP, SIGSYS}) {
      sigdelset(&s, sig);
    }
    return s;
  }();
  return set;
}

// Only async-signal-safe calls from here on. Every ending signal is blocked
// while it runs (sa_mask): two stop signals that come together write the
// buffer once, the program ends by the first, and no other signal cuts the
// handler's write to a file. It never returns.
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
  action.sa_mask = ending_signal_set();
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

SignalsHeld::SignalsHeld(bool hold) : held_(hold) {
  if (held_) sigprocmask(SIG_BLOCK, &ending_signal_set(), &saved_);
}

SignalsHeld::~SignalsHeld() {
  if (held_) sigprocmask(SIG_SETMASK, &saved_, nullptr);
}
