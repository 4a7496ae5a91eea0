// The search of the enumerator: partial sum, bounds of the next unknown, and
// the order and count of the solutions listed.
#include <gtest/gtest.h>

#include "search_fixture.h"

namespace {

using Rows = std::vector<std::vector<long>>;

// push_unit_fraction adds 1/x for x = unknowns[depth] without reducing, and the expected pairs fit
// numerator·x + denominator over denominator·x: 1/2 followed by x = 3 gives (3 + 2)/6 = 5/6. A pop
// must restore the exact pair, so the next push starts from 1/2 again.
TEST(PartialSum, PushAndPopKeepTheSumUnreducedAndRestoreIt) {
  prepare_search({1, 3, 1, 1});
  SearchState& s = search;
  s.unknowns[1] = 2;
  s.depth = 1;
  push_unit_fraction();
  EXPECT_EQ(s.partial_num, 1);
  EXPECT_EQ(s.partial_den, 2);
  s.unknowns[2] = 3;
  s.depth = 2;
  push_unit_fraction();
  EXPECT_EQ(s.partial_num, 5);
  EXPECT_EQ(s.partial_den, 6);
  pop_unit_fraction();
  s.depth = 1;
  EXPECT_EQ(s.partial_num, 1);
  EXPECT_EQ(s.partial_den, 2);
  s.unknowns[2] = 4;
  s.depth = 2;
  push_unit_fraction();
  EXPECT_EQ(s.partial_num, 6);  // 1/2 + 1/4 kept as 6/8
  EXPECT_EQ(s.partial_den, 8);
  pop_unit_fraction();
  s.depth = 1;
  pop_unit_fraction();
  s.depth = 0;
  EXPECT_EQ(s.partial_num, 0);
  EXPECT_EQ(s.partial_den, 1);
}

struct BoundCase {
  const char* name;
  SearchSetup setup;
  std::vector<long> prefix;  // x[1..k] fixed before the call
  long lower;                // entry k+1 of the lower bounds
  long upper;                // the result
  bool exact;                // bound_remainder is 0
  int method;                // bound_method for type 2, else 0
};

class BoundsTest : public ::testing::TestWithParam<BoundCase> {};

// Depth rises before each value is stored, so unknowns are 1-based and k ends equal to the prefix
// length. next_unknown_bounds writes lower_bounds[k + 1] and returns the upper bound; depth must
// stay at k, since -1 would mean it ended the search.
TEST_P(BoundsTest, LowerUpperAndExactness) {
  const BoundCase& c = GetParam();
  prepare_search(c.setup);
  SearchState& s = search;
  for (long v : c.prefix) {
    ++s.depth;
    s.unknowns[s.depth] = v;
    push_unit_fraction();
  }
  const int k = s.depth;
  const ZZ hi = next_unknown_bounds(k, s.partial_den, s.partial_num);
  ASSERT_EQ(s.depth, k);
  EXPECT_EQ(s.lower_bounds[k + 1], c.lower);
  EXPECT_EQ(hi, c.upper);
  EXPECT_EQ(NTL::IsZero(s.bound_remainder), c.exact);
  if (c.method != 0) {
    EXPECT_EQ(s.bound_method, c.method);
  }
}

// In type1_first three unknowns share P/Q = 1, so the upper bound is 3 = 3 ÷ 1 exactly.
// type1_second leaves 1/2 for two unknowns, giving 4 = 2 ÷ 1/2, and type1_last leaves 1/6 for one
// unknown, so both bounds are 6. With m = 2 the first upper bound drops from 3 to 2 and is no
// longer exact.
INSTANTIATE_TEST_SUITE_P(Cases, BoundsTest,
                         ::testing::Values(BoundCase{"type1_first", {1, 3, 1, 1}, {}, 2, 3, true, 0},
                                           BoundCase{"type2_window_not_exact", {2, 3, 1, 1}, {}, 2, 3, false, 1},
                                           BoundCase{"type2_chain_exact", {2, 3, 13, 12}, {}, 1, 2, true, 1},
                                           BoundCase{"type2_odd_lowered", {2, 2, 4, 3, 1}, {}, 1, 1, true, 1},
                                           BoundCase{"type1_capped_by_m", {1, 3, 1, 1, 0, 2}, {}, 2, 2, false, 0},
                                           BoundCase{"type1_second", {1, 3, 1, 1}, {2}, 3, 4, true, 0},
                                           BoundCase{"type1_last_no_plus_one", {1, 3, 1, 1}, {2, 3}, 6, 6, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// y0 = 10 (the lower bound for P/Q = 1/9): 10^7 keeps the window bound,
// 10^8 takes the plain bound.
TEST(Bounds, CostTestAtItsEdge) {
  // Only the first unknown is bounded here (k = 0, sum 0/1), and its lower bound is 10 in both
  // runs, so bound_method changes with n alone: 1 for seven unknowns, 2 for eight.
  for (const auto& [n, method] : {std::pair{7, 1}, std::pair{8, 2}}) {
    prepare_search({2, n, 1, 9});
    next_unknown_bounds(0, search.partial_den, search.partial_num);
    EXPECT_EQ(search.lower_bounds[1], 10);
    EXPECT_EQ(search.bound_method, method) << "n = " << n;
  }
}

// With P/Q = 1 and x1 = x2 = 2, the partial sum is already 4/4 and nothing is left for x3.
// next_unknown_bounds must then end the search with depth -1 and leave the marker 77 in
// lower_bounds[3] untouched.
TEST(Bounds, RestReachedEndsTheSearchWithoutWritingTheLowerBound) {
  prepare_search({1, 3, 1, 1});
  SearchState& s = search;
  s.lower_bounds[3] = 77;
  for (long v : {2, 2}) {
    ++s.depth;
    s.unknowns[s.depth] = v;
    push_unit_fraction();
  }
  next_unknown_bounds(2, s.partial_den, s.partial_num);
  EXPECT_EQ(s.depth, -1);
  EXPECT_EQ(s.lower_bounds[3], 77);
}

// Here n = 2, P/Q = 1/12, m = 24 and the stop sequence is {23}; x1 is set by hand to 23, and
// computing the bounds of x2 must end the search at once.
TEST(Bounds, StopTestEndsTheSearchBelowTheStopValue) {
  SearchSetup setup{1, 2, 1, 12, 0, 24, {23}};
  prepare_search(setup);
  SearchState& s = search;
  s.depth = 1;
  s.unknowns[1] = 23;
  push_unit_fraction();
  next_unknown_bounds(1, s.partial_den, s.partial_num);
  EXPECT_EQ(s.depth, -1);
  // The listing is the one without the test: only (24, 24).
  EXPECT_EQ(run_search(setup), (Rows{{24, 24}}));
}

// Entry n − 1 of each table is the row count for n unknowns and P/Q = 1. For n = 3 and n = 4, the
// order cases below show that type 2 keeps only the type 1 rows whose values strictly increase.
TEST(Search, CountsForPOverQEqualToOne) {
  const int type1[] = {1, 1, 3, 14, 147, 3462};
  const int type2[] = {1, 0, 1, 6, 72, 2320};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(run_search({1, n, 1, 1}).size(), static_cast<std::size_t>(type1[n - 1])) << "type 1, n = " << n;
    EXPECT_EQ(run_search({2, n, 1, 1}).size(), static_cast<std::size_t>(type2[n - 1])) << "type 2, n = " << n;
  }
}

struct OrderCase {
  const char* name;
  SearchSetup setup;
  Rows rows;
};

class OrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderTest, SolutionsInDecreasingLexicographicOrder) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(run_search(c.setup), c.rows);
}

// Parity 1 keeps odd values and parity 2 keeps even ones. A bound m drops rows that hold a larger
// value, so m = 4 loses (2, 3, 6). A stop sequence ends the listing before the first row below it:
// {3} ends it before the first row starting with 2, and {3, 4} before (3, 3, 6, 6).
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderTest,
    ::testing::Values(
        OrderCase{"n3_type1", {1, 3, 1, 1}, {{3, 3, 3}, {2, 4, 4}, {2, 3, 6}}},
        OrderCase{"n3_type2", {2, 3, 1, 1}, {{2, 3, 6}}},
        OrderCase{"n4_type1",
                  {1, 4, 1, 1},
                  {{4, 4, 4, 4},
                   {3, 4, 4, 6},
                   {3, 3, 6, 6},
                   {3, 3, 4, 12},
                   {2, 6, 6, 6},
                   {2, 5, 5, 10},
                   {2, 4, 8, 8},
                   {2, 4, 6, 12},
                   {2, 4, 5, 20},
                   {2, 3, 12, 12},
                   {2, 3, 10, 15},
                   {2, 3, 9, 18},
                   {2, 3, 8, 24},
                   {2, 3, 7, 42}}},
        OrderCase{"n4_type2",
                  {2, 4, 1, 1},
                  {{2, 4, 6, 12}, {2, 4, 5, 20}, {2, 3, 10, 15}, {2, 3, 9, 18}, {2, 3, 8, 24}, {2, 3, 7, 42}}},
        OrderCase{
            "thirteen_twelfths_type2",
            {2, 3, 13, 12},
            {{2, 3, 4}, {1, 21, 28}, {1, 20, 30}, {1, 18, 36}, {1, 16, 48}, {1, 15, 60}, {1, 14, 84}, {1, 13, 156}}},
        OrderCase{"half_n2_last_unknown_computed", {1, 2, 1, 2}, {{4, 4}, {3, 6}}},
        OrderCase{"all_even", {1, 3, 1, 1, 2}, {{2, 4, 4}}}, OrderCase{"all_odd", {1, 3, 1, 1, 1}, {{3, 3, 3}}},
        OrderCase{"bound_m_4", {1, 3, 1, 1, 0, 4}, {{3, 3, 3}, {2, 4, 4}}},
        OrderCase{"even_with_m_6", {1, 4, 1, 1, 2, 6}, {{4, 4, 4, 4}, {2, 6, 6, 6}}},
        OrderCase{"three_halves_m_2", {1, 3, 3, 2, 0, 2}, {{2, 2, 2}}},
        OrderCase{"stop_3", {1, 4, 1, 1, 0, 0, {3}}, {{4, 4, 4, 4}, {3, 4, 4, 6}, {3, 3, 6, 6}, {3, 3, 4, 12}}},
        OrderCase{"stop_3_4", {1, 4, 1, 1, 0, 0, {3, 4}}, {{4, 4, 4, 4}, {3, 4, 4, 6}}},
        OrderCase{"n1_unit", {1, 1, 1, 5}, {{5}}}, OrderCase{"n1_not_unit", {1, 1, 2, 5}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Search, SparseDisplayKeepsTheLastSolution) {
  ScriptedConsole console;
  prepare_search({1, 3, 1, 1});
  // prepare_search zeroes pause_k, so the sparse display is chosen afterwards. The loop then calls
  // search_step_type1 directly, without the pause_k == -1 test that run_search makes.
  search.pause_k = -2;
  while (search.depth >= 0) search_step_type1();
  // All three solutions are counted although only two are written, and last_shown holds the last
  // one, (2, 3, 6).
  EXPECT_EQ(search.solution_count, 3);
  EXPECT_EQ(search.last_shown[1], 2);
  EXPECT_EQ(search.last_shown[2], 3);
  EXPECT_EQ(search.last_shown[3], 6);
  // Rows 1 and 3 of the cycle of two are written.
  EXPECT_EQ(solution_rows(console.output()), (Rows{{3, 3, 3}, {2, 3, 6}}));
}

}  // namespace
