// The guard holds every signal whose default action ends the process and
// that can be held, but not those a fault raises, and gives back the mask it
// found however its scope is left, so that no path out of the output code
// leaves them held for good. The test compares with the mask it starts with:
// a runner may hand down signals already held.
#include "signals.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

sigset_t current_mask() {
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return mask;
}

bool held(int sig) {
  const sigset_t mask = current_mask();
  return sigismember(&mask, sig) == 1;
}

// The signals held in `mask`, as "2 15 ..." for a readable failure.
std::string listed(const sigset_t& mask) {
  std::string text;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&mask, sig) == 1) text += std::to_string(sig) + " ";
  }
  return text;
}

TEST(SignalsHeld, HoldsForItsScopeAndReleasesOnAnException) {
  const sigset_t at_start = current_mask();
  // A signal held before the guard stays held after it: the guard restores
  // what it found rather than releasing what it holds.
  sigset_t usr2;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  sigprocmask(SIG_BLOCK, &usr2, nullptr);
  const std::string before = listed(current_mask());
  try {
    SignalsHeld guard;
    EXPECT_TRUE(held(SIGINT));
    EXPECT_TRUE(held(SIGTERM));
    EXPECT_TRUE(held(SIGHUP));
    const std::string holding = listed(current_mask());
    {
      SignalsHeld inner;  // nested: the outer hold stays
    }
    EXPECT_EQ(listed(current_mask()), holding);
    throw std::runtime_error("leaves the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(listed(current_mask()), before);
  {
    SignalsHeld not_holding(false);
    EXPECT_EQ(listed(current_mask()), before);
  }
  sigprocmask(SIG_SETMASK, &at_start, nullptr);
}

}  // namespace
