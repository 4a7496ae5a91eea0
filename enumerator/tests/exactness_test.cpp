// The search lists exactly the solutions that an independent enumeration
// finds, in the same order, on machine words and on ZZ alike: type-2 chains
// met exactly after the parity lowers a plain bound, chains that would end
// above M, backtracking that would go below a lower bound, and the full
// listings of P/Q = 1 in six terms.
#include <gtest/gtest.h>

#include <optional>

#include "brute_force.h"
#include "search_fixture.h"

namespace {

using Rows = std::vector<std::vector<long>>;

brute_force::Rows independent(const SearchSetup& setup) {
  brute_force::Query query;
  query.type = setup.type;
  query.n = setup.n;
  query.p = static_cast<uint64_t>(setup.p);
  query.q = static_cast<uint64_t>(setup.q);
  query.parity = setup.parity;
  // M lowered to the parity, as the search holds it.
  long m = setup.m;
  if (m != 0 && ((setup.parity == 1 && m % 2 == 0) || (setup.parity == 2 && m % 2 == 1))) --m;
  query.m = static_cast<uint64_t>(m);
  return brute_force::expansions(query);
}

// The listing on machine words, on ZZ alone, and on words of 13 bits (so
// that the steps keep moving between the two).
std::vector<std::pair<const char*, Rows>> listings(const SearchSetup& setup) {
  std::vector<std::pair<const char*, Rows>> out;
  out.emplace_back("words", run_search(setup));
  {
    const WordPath zz(false);
    out.emplace_back("ZZ", run_search(setup));
  }
  {
    const WordPath narrow(true, 13);
    out.emplace_back("13-bit words", run_search(setup));
  }
  return out;
}

struct ExactCase {
  const char* name;
  SearchSetup setup;
  std::optional<Rows> known;  // rows worked out by hand, where given
};

class ExactnessTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactnessTest, SameRowsAsAnIndependentEnumeration) {
  const ExactCase& c = GetParam();
  const Rows expected = independent(c.setup);
  if (c.known) {
    ASSERT_EQ(expected, *c.known) << "the enumeration disagrees with the rows worked out by hand";
  }
  for (const auto& [path, rows] : listings(c.setup)) EXPECT_EQ(rows, expected) << path;
}

// The type-1 backtracking lowers the first member of a run without testing it
// against its lower bound. That is sound because a prefix never reaches x[n]
// and its lower bounds never fall with depth: checked after every step, on
// machine words (copied back each time) and on ZZ.
TEST_P(ExactnessTest, LowerBoundsNeverFallWithDepth) {
  const ExactCase& c = GetParam();
  const SearchState& s = search;
  for (bool words : {true, false}) {
    const WordPath path(words);
    ScriptedConsole console("");
    prepare_search(c.setup);
    int64_t steps = 0;
    while (s.depth >= 0) {
      if (s.equation_type == 2) {
        search_step_type2();
      } else {
        search_step_type1();
      }
      sync_search_state();
      ++steps;
      ASSERT_LT(s.depth, s.n) << "step " << steps;
      for (int j = 2; j <= s.depth; ++j) {
        ASSERT_LE(s.lower_bounds[j - 1], s.lower_bounds[j])
            << (words ? "words" : "ZZ") << ", step " << steps << ", x" << j;
      }
    }
  }
}

// SearchSetup: type, n, P, Q, parity (0 any, 1 odd, 2 even), M.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExactnessTest,
    ::testing::Values(
        // The plain bound serves (y0^(n-k) > 10^7), the parity lowers it, and
        // the window at the lowered bound meets the rest: the chain is a row.
        ExactCase{
            "chain_after_lowering_odd_n3", {2, 3, 2840183, 921163425, 1}, Rows{{971, 973, 975}, {487, 971, 462004725}}},
        ExactCase{"chain_after_lowering_even_n4", {2, 4, 6817349, 512977200, 2, 314}, {}},
        ExactCase{"chain_after_lowering_odd_n4", {2, 4, 19847608, 1220527035, 1, 287}, {}},
        ExactCase{"chain_after_lowering_even_n5_depth1", {2, 5, 402939937, 787083024, 2, 354}, {}},
        ExactCase{"chain_after_lowering_even_n5_depth1_b", {2, 5, 3060337, 21480735, 2, 270}, {}},
        // The exact chain would end above M: no row.
        ExactCase{"chain_above_m", {2, 4, 533, 840, 0, 7}, Rows{}},
        ExactCase{"chain_above_m_depth1", {2, 4, 7211, 26928, 0, 17}, {}},
        ExactCase{"chain_above_m_n5_depth1", {2, 5, 15797, 27720, 0, 10}, {}},
        ExactCase{"chain_above_m_even_n5_depth2", {2, 5, 1501, 2184, 2, 26}, {}},
        ExactCase{"chain_above_m_even_n4", {2, 4, 19, 40, 2, 11}, {}},
        // Nothing else moves: every solution of P/Q = 1 in six terms, and
        // type-1 runs under a parity and M.
        ExactCase{"one_in_six_type1", {1, 6, 1, 1}, {}}, ExactCase{"one_in_six_type2", {2, 6, 1, 1}, {}},
        ExactCase{"odd_type1_n5", {1, 5, 1, 1, 1}, {}}, ExactCase{"even_type1_n6_m", {1, 6, 1, 1, 2, 60}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BacktrackCase {
  const char* name;
  int type;
  int parity;
  std::vector<long> prefix;  // x[1..k]
  std::vector<long> lower;   // lo[1..k]
  int depth;                 // after the backtrack; -1 = the search is over
  std::vector<long> after;   // x[1..depth]
};

class BacktrackTest : public ::testing::TestWithParam<BacktrackCase> {};

// A walk that gives up a chain (type 2) never leaves its first member below
// that member's lower bound: that member is given up too. A run (type 1) is
// given up down to its first member, which is lowered.
TEST_P(BacktrackTest, NoUnknownBelowItsLowerBound) {
  const BacktrackCase& c = GetParam();
  const int k = static_cast<int>(c.prefix.size());
  prepare_search({c.type, k + 1, 1, 1, c.parity});
  SearchState& s = search;
  for (int j = 1; j <= k; ++j) {
    s.unknowns[j] = c.prefix[j - 1];
    s.lower_bounds[j] = c.lower[j - 1];
    s.depth = j;
    push_unit_fraction();
  }
  if (c.type == 2) {
    backtrack_type2();
  } else {
    backtrack_type1();
  }
  ASSERT_EQ(s.depth, c.depth);
  ZZ num, den(1);
  for (int j = 1; j <= c.depth; ++j) {
    EXPECT_EQ(s.unknowns[j], c.after[j - 1]) << "x" << j;
    EXPECT_GE(s.unknowns[j], s.lower_bounds[j]) << "x" << j;
    num = num * c.after[j - 1] + den;
    den *= c.after[j - 1];
  }
  EXPECT_EQ(s.partial_num, num);
  EXPECT_EQ(s.partial_den, den);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BacktrackTest,
    ::testing::Values(BacktrackCase{"run_member_kept", 1, 0, {3, 5, 5}, {2, 4, 4}, 2, {3, 4}},
                      BacktrackCase{"chain_from_x1_at_its_bound", 2, 0, {8, 9}, {8, 8}, -1, {}},
                      BacktrackCase{"chain_member_given_up", 2, 0, {3, 6, 7}, {2, 6, 6}, 1, {2}},
                      BacktrackCase{"even_chain_member_given_up", 2, 2, {4, 8, 10, 12}, {2, 8, 8, 8}, 1, {2}},
                      BacktrackCase{"odd_chain_from_x1_at_its_bound", 2, 1, {9, 11, 13}, {9, 11, 11}, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
