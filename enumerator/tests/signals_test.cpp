// The guard that holds the stop signals gives them back however its scope is
// left, so that no path out of the output code leaves them held for good.
#include "signals.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

bool held(int sig) {
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, sig) == 1;
}

TEST(SignalsHeld, HoldsForItsScopeAndReleasesOnAnException) {
  ASSERT_FALSE(held(SIGINT));
  try {
    SignalsHeld guard;
    EXPECT_TRUE(held(SIGINT));
    EXPECT_TRUE(held(SIGTERM));
    EXPECT_TRUE(held(SIGHUP));
    {
      SignalsHeld inner;  // nested: the outer hold stays
    }
    EXPECT_TRUE(held(SIGINT));
    throw std::runtime_error("leaves the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(held(SIGINT));
  EXPECT_FALSE(held(SIGTERM));
  EXPECT_FALSE(held(SIGHUP));
  {
    SignalsHeld not_holding(false);
    EXPECT_FALSE(held(SIGINT));
  }
}

}  // namespace
