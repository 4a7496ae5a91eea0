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

// Values between 2^32 and 2^62, and some beyond a word. A search is set up
// from P, Q, M and a prefix x1..xk placed as a start sequence places it,
// makes a number of steps, and must leave the state the ZZ routines leave:
// the rows, the depth, the prefix with its lower bounds, the partial sum and
// the last upper bound. The cases make the word path divide with dividend
// and divisor on either side of 64 bits, multiply past 127 bits, and hand
// every value that does not fit a word to ZZ.
struct WideCase {
  const char* name;
  int type;
  int n;
  const char* p;
  const char* q;
  int parity;
  const char* m;                    // M, of the parity in force; "0" = no bound
  std::vector<const char*> prefix;  // x1..xk
  long steps;
  std::vector<const char*> first_row;  // worked out by hand, where given
};

struct Outcome {
  std::string rows;
  int depth = 0;
  std::vector<ZZ> prefix, lower;
  ZZ num, den, upper;
};

Outcome run_wide(const WideCase& c, bool words) {
  const WordPath path(words);
  ScriptedConsole console;
  prepare_search(SearchSetup(c.type, c.n, 1, 1, c.parity));
  SearchState& s = search;
  s.p_entered = s.p_reduced = NTL::conv<ZZ>(c.p);
  s.q_entered = s.q_reduced = NTL::conv<ZZ>(c.q);
  for (const char* text : c.prefix) {
    const int k = s.depth;
    const ZZ value = NTL::conv<ZZ>(text);
    next_unknown_bounds(k, s.partial_den, s.partial_num);
    EXPECT_TRUE(value >= s.lower_bounds[k + 1] && value <= s.upper_bound) << "x" << k + 1 << " out of its bounds";
    s.unknowns[k + 1] = value;
    s.depth = k + 1;
    push_unit_fraction();
  }
  // M is asked after the start sequence: the prefix is placed without it.
  s.bound_m = s.bound_m_entered = NTL::conv<ZZ>(c.m);
  begin_search();
  for (long step = 0; step < c.steps && s.depth >= 0; ++step) {
    if (s.equation_type == 2) {
      search_step_type2();
    } else {
      search_step_type1();
    }
  }
  sync_search_state();
  Outcome out;
  out.rows = console.output();
  out.depth = s.depth;
  for (int j = 1; j <= s.depth; ++j) {
    out.prefix.push_back(s.unknowns[j]);
    out.lower.push_back(s.lower_bounds[j]);
  }
  out.num = s.partial_num;
  out.den = s.partial_den;
  out.upper = s.upper_bound;
  return out;
}

class WideValuesTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideValuesTest, SameStateAsZZ) {
  const WideCase& c = GetParam();
  const Outcome zz = run_wide(c, false);
  if (!c.first_row.empty()) {
    std::string row = "\t \t \t 1  :      ";
    for (const char* v : c.first_row) row += std::string(v) + "\t \t";
    row += "\n";
    ASSERT_EQ(zz.rows.substr(0, row.size()), row) << "the ZZ routines disagree with the row worked out by hand";
  }
  const Outcome words = run_wide(c, true);
  EXPECT_EQ(words.rows, zz.rows);
  EXPECT_EQ(words.depth, zz.depth);
  EXPECT_EQ(words.prefix, zz.prefix);
  EXPECT_EQ(words.lower, zz.lower);
  EXPECT_EQ(words.num, zz.num);
  EXPECT_EQ(words.den, zz.den);
  EXPECT_EQ(words.upper, zz.upper);
}

// Values of the cases.
const char* const q35 = "34359738421";  // 2^35 + 53, a prime
const char* const two_q35 = "68719476842";
const char* const four_q35 = "137438953684";
const char* const q40 = "1099511627791";          // 2^40 + 15
const char* const q60 = "1152921504606846009";    // 2^60 - 967
const char* const q62 = "4611686018427387847";    // 2^62 - 57
const char* const q62_1 = "4611686018427387903";  // 2^62 - 1
const char* const q64 = "18446744073709551629";   // 2^64 + 13
const char* const three_q64 = "55340232221128654887";
const char* const p64 = "18446744073709551613";  // 4Q + 1 for Q = 2^62 - 1
const char* const m64 = "18446744073709551621";  // 2^64 + 5
const std::vector<const char*> x3100 = {"3100", "3101", "3102", "3103", "3104"};

// WideCase: name, type, n, P, Q, parity, M, prefix, steps, first row.
INSTANTIATE_TEST_SUITE_P(
    Cases, WideValuesTest,
    ::testing::Values(
        // x1 = 2Q: the bound of x2 divides 4Q^2 (72 bits) by Q.
        WideCase{"dividend_beyond_64_bits", 1, 3, "1", q35, 0, "0", {two_q35}, 2000, {two_q35, four_q35, four_q35}},
        // x1 near 2^24 and Q near 2^40: the dividend Q*x1 of the bounds of x2 lies between 2^64
        // and 2^65.
        WideCase{"dividend_just_beyond_64_bits", 1, 2, "65537", q40, 0, "0", {}, 2000, {}},
        // P/Q near 3.79 and x = (2, 3): the rest is above 1, so the lower bound of x3 divides 6Q
        // (below 2^64) by 6P - 5Q (above 2^64), giving 0.
        WideCase{"divisor_beyond_64_bits_quotient_0", 1, 14, "4371494038300961488", q60, 0, "0", {"2", "3"}, 3000, {}},
        // Q near 2^62, x1 = x2 near 2^30.7 and n - k = 18: Q*D*(n-k) passes 2^127.
        WideCase{"product_beyond_127_bits", 1, 20, "5287724992", q62, 0, "0", {"1744298740", "1744298740"}, 300, {}},
        // x = (3100, ..., 3104) and Q near 2^62: the window of x6 and x7 is cheap, but its
        // products with Q*D (120 bits) pass 127 bits.
        WideCase{"cheap_window_beyond_127_bits", 2, 7, "8921049704875234", q62, 0, "0", x3100, 2000, {}},
        // Type 2, all even, Q = 2^31 + 11: the bound 5Q is lowered to the parity and the window
        // rebuilt there holds five factors near 2^33.
        WideCase{"window_at_lowered_bound_beyond_127_bits", 2, 5, "1", "2147483659", 2, "0", {}, 300, {}},
        // Beyond a word: Q, P or M.
        WideCase{"q_beyond_a_word", 1, 3, "1", q64, 0, "0", {}, 300, {three_q64, three_q64, three_q64}},
        WideCase{"p_beyond_a_word", 1, 5, p64, q62_1, 0, "0", {}, 2000, {"1", "1", "1", "1", q62_1}},
        WideCase{"m_beyond_a_word", 1, 3, "1", q35, 0, m64, {two_q35}, 2000, {two_q35, four_q35, four_q35}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
