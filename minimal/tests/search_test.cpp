// The search of the minimal-length finder: bounds raised to N, the window
// bound at any cost, and the empty ranges that the steps pass over.
#include <gtest/gtest.h>

#include "catalogue.h"
#include "search_fixture.h"

namespace {

using Rows = std::vector<std::vector<long>>;

// Resets the shared search state for one case: catalogue first, then the setup, then N overrides
// whatever prepare_search set, and exclude_one and pause_k are zeroed so the result depends only
// on the setup and N.
void prepare(const SearchSetup& setup, long bound_n) {
  fill_catalogue(2);
  prepare_search(setup);
  search.bound_n = bound_n;
  search.exclude_one = 0;
  search.pause_k = 0;
}

// Searches one length from depth 0, as the driver starts it.
Rows search_length(const SearchSetup& setup, long bound_n) {
  // With no scripted input the console only captures output, and the rows are parsed from it once
  // the search ends.
  ScriptedConsole console;
  prepare(setup, bound_n);
  search.solution_count = 1;  // no banner: only the rows are of interest here
  // Steps repeat until depth falls below 0, that is, until backtracking has passed the first
  // unknown; equation_type chooses the step function on each pass.
  while (search.depth >= 0) {
    if (search.equation_type == 2) {
      search_step_type2();
    } else {
      search_step_type1();
    }
  }
  return solution_rows(console.output());
}

// The range expected for the first unknown: lower is read from lower_bounds[1] after the call,
// upper is the returned value, and exact tells whether bound_remainder is zero.
struct BoundCase {
  const char* name;
  SearchSetup setup;
  long bound_n;
  long lower;
  long upper;
  bool exact;
};

class BoundsTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(BoundsTest, FirstUnknown) {
  const BoundCase& c = GetParam();
  prepare(c.setup, c.bound_n);
  // Called at depth 0 with the denominator before the numerator; besides returning the upper bound
  // it writes lower_bounds[1] and bound_remainder, which the checks below read.
  const ZZ hi = next_unknown_bounds(0, search.partial_den, search.partial_num);
  EXPECT_EQ(search.lower_bounds[1], c.lower);
  EXPECT_EQ(hi, c.upper);
  EXPECT_EQ(NTL::IsZero(search.bound_remainder), c.exact);
  // bound_method is checked only for type 2; the type-1 case leaves it untested.
  if (c.setup.type == 2) {
    EXPECT_EQ(search.bound_method, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BoundsTest,
                         ::testing::Values(BoundCase{"raised_lower_bound", {2, 3, 3, 4}, 3, 3, 4, false},
                                           BoundCase{"empty_range_type1", {1, 3, 1, 1}, 5, 5, 3, true},
                                           BoundCase{"exact_below_n", {2, 2, 3, 2}, 2, 2, 1, true},
                                           BoundCase{"window_at_any_cost", {2, 8, 2, 19}, 1, 10, 73, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every expansion one length yields, in printed order; an empty list means none fall within the
// bounds.
struct LengthCase {
  const char* name;
  SearchSetup setup;
  long bound_n;
  Rows rows;
};

class LengthTest : public ::testing::TestWithParam<LengthCase> {};

// On machine words and on ZZ alone: each path makes its own range tests.
TEST_P(LengthTest, SolutionsOfOneLength) {
  const LengthCase& c = GetParam();
  // WordPath stays in scope for one pass only, so the words path is undone before the ZZ pass runs
  // the same setup.
  for (bool words : {true, false}) {
    const WordPath path(words);
    EXPECT_EQ(search_length(c.setup, c.bound_n), c.rows) << (words ? "words" : "ZZ");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LengthTest,
                         ::testing::Values(LengthCase{"six_thirteenths_n3", {1, 3, 6, 13, 0, 40}, 5, {}},
                                           LengthCase{"six_thirteenths_n4", {1, 4, 6, 13, 0, 40}, 5, {}},
                                           LengthCase{
                                               "six_thirteenths_n5", {1, 5, 6, 13, 0, 40}, 5, {{6, 6, 13, 39, 39}}},
                                           LengthCase{"half_with_m_6", {1, 3, 1, 2, 0, 6}, 1, {{6, 6, 6}}},
                                           LengthCase{"three_quarters_n_3", {2, 3, 3, 4}, 3, {{3, 4, 6}}},
                                           LengthCase{"one_with_n_5", {1, 3, 1, 1}, 5, {}},
                                           LengthCase{"exact_bound_below_n", {2, 2, 3, 2}, 2, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// 1/2 in five unit fractions, each at most 25, with N = 1: the first term is at most 5 / (1/2) =
// 10, and at exactly 10 the only row is five 10s, which comes first.
TEST(Search, HalfInFiveTermsWithinM25) {
  const Rows rows = search_length({1, 5, 1, 2, 0, 25}, 1);
  ASSERT_EQ(rows.size(), 57u);
  EXPECT_EQ(rows[0], (std::vector<long>{10, 10, 10, 10, 10}));
  EXPECT_EQ(rows[1], (std::vector<long>{9, 9, 9, 12, 12}));
  EXPECT_EQ(rows[2], (std::vector<long>{9, 9, 9, 10, 15}));
  EXPECT_EQ(rows[3], (std::vector<long>{9, 9, 9, 9, 18}));
  EXPECT_EQ(rows[55], (std::vector<long>{4, 8, 24, 24, 24}));
  EXPECT_EQ(rows[56], (std::vector<long>{3, 24, 24, 24, 24}));
  // Each row must be nondecreasing, and its last and largest term must lie within M = 25.
  for (const auto& row : rows) {
    EXPECT_TRUE(std::is_sorted(row.begin(), row.end()));
    EXPECT_LE(row.back(), 25);
  }
}

}  // namespace
