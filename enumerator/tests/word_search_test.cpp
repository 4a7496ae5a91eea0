// The machine-word fast path gives exactly the listing of the ZZ routines,
// also when values outgrow a machine word in the middle of a search and the
// steps move to ZZ and back.
#include "word_search.h"

#include <gtest/gtest.h>

#include "search_fixture.h"

namespace {

using Rows = std::vector<std::vector<long>>;

struct Listing {
  std::string text;
  int64_t count = 0;
};

Listing list(const SearchSetup& setup, bool words, int bits = 62) {
  const WordPath path(words, bits);
  ScriptedConsole console;
  prepare_search(setup);
  while (search.depth >= 0) {
    if (search.equation_type == 2) {
      search_step_type2();
    } else {
      search_step_type1();
    }
  }
  return {console.output(), search.solution_count};
}

TEST(WordSearch, SameListingAsZZForEveryOption) {
  const std::pair<long, long> fractions[] = {{1, 1}, {2, 3}, {7, 15}, {13, 12}, {3, 2}, {4, 5}, {9, 10}};
  for (int type = 1; type <= 2; ++type) {
    for (int n = 1; n <= 4; ++n) {
      for (const auto& [p, q] : fractions) {
        for (int parity = 0; parity <= 2; ++parity) {
          for (long m : {0L, 30L, 101L}) {
            const SearchSetup setup(type, n, p, q, parity, m);
            const Listing zz = list(setup, false);
            const Listing words = list(setup, true);
            ASSERT_EQ(words.count, zz.count) << type << " " << n << " " << p << "/" << q << " " << parity << " " << m;
            ASSERT_EQ(words.text, zz.text) << type << " " << n << " " << p << "/" << q << " " << parity << " " << m;
          }
        }
      }
    }
  }
}

TEST(WordSearch, SameListingForLongerSearchesAndTheStopSequence) {
  for (const SearchSetup& setup :
       {SearchSetup(1, 5, 1, 1), SearchSetup(2, 5, 1, 1), SearchSetup(2, 5, 4, 5, 1), SearchSetup(1, 5, 2, 3, 2, 60),
        SearchSetup(1, 4, 1, 1, 0, 0, {3}), SearchSetup(1, 4, 1, 1, 0, 0, {3, 4}),
        SearchSetup(1, 2, 1, 12, 0, 24, {23}), SearchSetup(2, 4, 1, 1, 0, 50, {2, 4})}) {
    EXPECT_EQ(list(setup, true).text, list(setup, false).text);
  }
}

// With words of a few bits only, the steps keep moving between words and ZZ
// (at a descent, a push, or a bound that outgrows the words) and back.
TEST(WordSearch, MovingBetweenWordsAndZZKeepsTheListing) {
  const std::pair<long, long> fractions[] = {{1, 1}, {7, 15}, {13, 12}, {4, 5}};
  for (int bits : {6, 13}) {
    for (int type = 1; type <= 2; ++type) {
      for (int n = 2; n <= 4; ++n) {
        for (const auto& [p, q] : fractions) {
          for (int parity = 0; parity <= 2; ++parity) {
            const SearchSetup setup(type, n, p, q, parity, parity == 0 ? 0 : 300);
            const Listing zz = list(setup, false);
            const Listing words = list(setup, true, bits);
            ASSERT_EQ(words.text, zz.text) << bits << " bits: " << type << " " << n << " " << p << "/" << q;
          }
        }
      }
    }
  }
}

TEST(WordSearch, HugeFractionsStayOnZZ) {
  // P/Q = 1 + 10^-30 beyond a machine word: the one solution (1, 10^30).
  ScriptedConsole console;
  prepare_search(SearchSetup(1, 2, 1, 1));
  const ZZ big = NTL::power_ZZ(10, 30);
  search.p_reduced = big + 1;
  search.q_reduced = big;
  while (search.depth >= 0) search_step_type1();
  EXPECT_EQ(console.output(), "\t \t \t 1  :      1\t \t1000000000000000000000000000000\t \t\n");
}

}  // namespace
