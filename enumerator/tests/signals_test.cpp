// The guard holds every signal whose default action ends the process and
// that can be held, but not those a fault raises, and gives back the mask it
// found however its scope is left, so that no path out of the output code
// leaves them held for good. The test compares with the mask it starts with:
// a runner may hand down signals already held.
#include "signals.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace {

// The mask as the kernel keeps it, signals 32 and 33 included, which the C
// library's sets leave out: bit sig-1 for each.
unsigned long long kernel_mask() {
  unsigned long long bits = 0;
  syscall(SYS_rt_sigprocmask, SIG_BLOCK, nullptr, &bits, sizeof bits);
  return bits;
}

bool held(int sig) { return ((kernel_mask() >> (sig - 1)) & 1) != 0; }

// The signals held, as "2 15 ..." for a readable failure.
std::string listed(unsigned long long mask) {
  std::string text;
  for (int sig = 1; sig <= 64; ++sig) {
    if ((mask >> (sig - 1)) & 1) text += std::to_string(sig) + " ";
  }
  return text;
}

TEST(SignalsHeld, HoldsForItsScopeAndReleasesOnAnException) {
  sigset_t at_start;
  sigprocmask(SIG_BLOCK, nullptr, &at_start);
  // A signal held before the guard stays held after it: the guard restores
  // what it found rather than releasing what it holds.
  sigset_t usr2;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  sigprocmask(SIG_BLOCK, &usr2, nullptr);
  const std::string before = listed(kernel_mask());
  try {
    SignalsHeld guard;
    EXPECT_TRUE(held(SIGINT));
    EXPECT_TRUE(held(SIGTERM));
    EXPECT_TRUE(held(SIGHUP));
    EXPECT_TRUE(held(32));
    EXPECT_TRUE(held(33));
    EXPECT_FALSE(held(SIGSEGV));
    const std::string holding = listed(kernel_mask());
    {
      SignalsHeld inner;  // nested: the outer hold stays
    }
    EXPECT_EQ(listed(kernel_mask()), holding);
    throw std::runtime_error("leaves the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(listed(kernel_mask()), before);
  {
    SignalsHeld not_holding(false);
    EXPECT_EQ(listed(kernel_mask()), before);
  }
  sigprocmask(SIG_SETMASK, &at_start, nullptr);
}

}  // namespace
