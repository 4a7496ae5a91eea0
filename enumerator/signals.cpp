#include "signals.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void (*pending_writer)() = nullptr;

constexpr int kBitsPerWord = 8 * sizeof(unsigned long);

constexpr void add_signal(KernelSignalMask& mask, int sig) {
  mask.bits[(sig - 1) / kBitsPerWord] |= 1UL << ((sig - 1) % kBitsPerWord);
}

constexpr bool has_signal(const KernelSignalMask& mask, int sig) {
  return ((mask.bits[(sig - 1) / kBitsPerWord] >> ((sig - 1) % kBitsPerWord)) & 1) != 0;
}

// Every signal that can be held and whose default action ends the process,
// the real-time ones included: all but SIGKILL and SIGSTOP, the job-control
// stops, those ignored by default, and those a fault raises, which the
// kernel delivers even when held. Built for the kernel itself: the C
// library's sets leave out signals 32 and 33, which it keeps for threads
// this single-threaded program never starts.
constexpr KernelSignalMask ending_signals() {
  KernelSignalMask mask{};
  for (int sig = 1; sig <= 64; ++sig) {
    switch (sig) {
      case SIGKILL:
      case SIGSTOP:
      case SIGTSTP:
      case SIGTTIN:
      case SIGTTOU:
      case SIGCHLD:
      case SIGCONT:
      case SIGURG:
      case SIGWINCH:
      case SIGSEGV:
      case SIGBUS:
      case SIGILL:
      case SIGFPE:
      case SIGTRAP:
      case SIGSYS:
        break;
      default:
        add_signal(mask, sig);
    }
  }
  return mask;
}

constexpr KernelSignalMask kEndingSignals = ending_signals();

// sigprocmask straight to the kernel, which takes every signal in the mask.
void set_kernel_mask(int how, const KernelSignalMask* mask, KernelSignalMask* saved) {
  syscall(SYS_rt_sigprocmask, how, mask, saved, sizeof(KernelSignalMask));
}

// Only async-signal-safe calls from here on. Every ending signal is blocked
// while it runs: sa_mask holds those the C library lets it name, and the
// first call holds 32 and 33 as well (one of those coming before it ends the
// program before the handler has written anything). So two stop signals that
// come together write the buffer once, the program ends by the first, and
// no other signal cuts the handler's write to a file. It never returns.
void on_stop_signal(int sig) {
  set_kernel_mask(SIG_BLOCK, &kEndingSignals, nullptr);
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
  sigemptyset(&action.sa_mask);
  // The C library refuses to add 32 and 33; the handler holds them itself.
  for (int sig = 1; sig <= 64; ++sig) {
    if (has_signal(kEndingSignals, sig)) sigaddset(&action.sa_mask, sig);
  }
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

SignalsHeld::SignalsHeld(bool hold) : held_(hold), saved_{} {
  if (held_) set_kernel_mask(SIG_BLOCK, &kEndingSignals, &saved_);
}

SignalsHeld::~SignalsHeld() {
  if (held_) set_kernel_mask(SIG_SETMASK, &saved_, nullptr);
}
