// The minimal-length driver: the first length with expansions, the expansions
// listed, or the message that ends the calculation.
#include "driver.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue.h"
#include "search.h"
#include "test_io.h"

namespace {

using Rows = std::vector<std::vector<long>>;

// One scripted run of the driver: the input is read line by line from the console, and either
// end_slot names the message that must close the output, or length, count and rows describe the
// first length that has expansions.
struct DriverCase {
  const char* name;
  const char* input;  // answers after the language; "0" answers K at the first solution
  int length;         // first length with expansions; 0 when a message ends the calculation
  Rows rows;          // expected rows (all of them, K = 0), or empty to check only the count
  // The expected search.solution_count after the run; "five_121sts" expects 21 and
  // "two_thirds_from_4" expects 61 with rows left empty, so only the count is checked for them.
  long count;
  int end_slot;  // slot of the message that ends the calculation, or -1
};

class DriverTest : public ::testing::TestWithParam<DriverCase> {};

// fill_catalogue(2) runs before the console is scripted, so every case starts from the same
// catalogue however earlier cases left it.
TEST_P(DriverTest, FirstLengthAndExpansions) {
  const DriverCase& c = GetParam();
  fill_catalogue(2);
  ScriptedConsole console(c.input);
  run_minimal_length_calculation();
  const std::string out = console.output();
  // A message ending the calculation must be the last text written, and messages[38], which
  // otherwise follows the summary, must not appear at all; length and count are not checked on
  // this path.
  if (c.end_slot >= 0) {
    const std::string message = messages[c.end_slot];
    ASSERT_GE(out.size(), message.size());
    EXPECT_EQ(out.substr(out.size() - message.size()), message) << "the message ends the output";
    EXPECT_EQ(out.find(messages[38]), std::string::npos) << "no end text";
    return;
  }
  // search is shared state that the run leaves behind: n is the length where the driver stopped
  // and solution_count the number of expansions counted at that length.
  EXPECT_EQ(search.n, c.length);
  EXPECT_EQ(search.solution_count, c.count);
  // solution_rows parses the expansion rows printed in out; an empty expected list skips this
  // comparison rather than requiring that no rows were printed.
  if (!c.rows.empty()) {
    EXPECT_EQ(solution_rows(out), c.rows);
  }
  // On the success path the end text must appear somewhere after the expansions, so a run that
  // stops early without it fails here.
  EXPECT_NE(out.find(messages[38]), std::string::npos) << "the end text follows the summary";
}

// Input: P, Q, constraints (0/1), ... ; the exclusion answer comes when P/Q >= 1 without constraints.
INSTANTIATE_TEST_SUITE_P(
    WithoutConstraints, DriverTest,
    ::testing::Values(DriverCase{"four_fifths", "4\n5\n0\n0\n", 3, {{2, 5, 10}, {2, 4, 20}}, 2, -1},
                      DriverCase{"two_thirds", "2\n3\n0\n0\n", 2, {{2, 6}}, 1, -1},
                      DriverCase{
                          "seven_fifteenths",
                          "7\n15\n0\n0\n",
                          3,
                          {{5, 6, 10}, {4, 6, 20}, {4, 5, 60}, {3, 12, 20}, {3, 10, 30}, {3, 9, 45}, {3, 8, 120}},
                          7,
                          -1},
                      DriverCase{"one_third", "1\n3\n0\n0\n", 1, {{3}}, 1, -1},
                      DriverCase{"one_shortcut", "1\n1\n0\n0\n", 1, {}, 1, -1},
                      DriverCase{"one_without_one", "1\n1\n0\n1\n0\n", 3, {{2, 3, 6}}, 1, -1},
                      DriverCase{"six_quarters", "6\n4\n0\n0\n", 2, {}, 1, -1},
                      DriverCase{"two", "2\n1\n0\n0\n0\n", 4, {}, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Input with constraints: P, Q, 1, type, parity, N, M, lowest n, highest n.
INSTANTIATE_TEST_SUITE_P(
    WithConstraints, DriverTest,
    ::testing::Values(DriverCase{"odd_with_even_q", "1\n2\n1\n2\n1\n", 0, {}, 0, 25},
                      DriverCase{"three_halves_n2_m3", "3\n2\n1\n1\n0\n2\n3\n0\n0\n", 3, {}, 1, -1},
                      DriverCase{"one_odd_n2_m3", "1\n1\n1\n1\n1\n2\n3\n0\n0\n", 3, {}, 1, -1},
                      DriverCase{"three_halves_n3_m4", "3\n2\n1\n1\n0\n3\n4\n0\n0\n0\n", 5, {{3, 3, 3, 4, 4}}, 1, -1},
                      DriverCase{"incompatible", "1\n1\n1\n2\n0\n10\n0\n0\n5\n", 0, {}, 0, 32},
                      DriverCase{"highest_n_passed", "4\n5\n1\n2\n0\n0\n0\n0\n2\n", 0, {}, 0, 34},
                      DriverCase{"highest_n_lowered_by_m", "1\n1\n1\n2\n0\n2\n6\n0\n10\n0\n", 3, {{2, 3, 6}}, 1, -1},
                      DriverCase{"m_test_rejects_every_length", "1\n1\n1\n2\n0\n3\n4\n0\n10\n", 0, {}, 0, 34},
                      DriverCase{"even_m_1_no_bound", "1\n1\n1\n2\n2\n0\n1\n0\n4\n", 0, {}, 0, 34},
                      DriverCase{"two_thirds_odd", "2\n3\n1\n2\n1\n0\n0\n0\n0\n0\n", 4, {{3, 5, 9, 45}}, 1, -1},
                      DriverCase{"four_thirds_odd", "4\n3\n1\n2\n1\n0\n0\n0\n0\n", 2, {}, 1, -1},
                      DriverCase{"three_quarters_even", "3\n4\n1\n2\n2\n0\n0\n0\n0\n", 2, {}, 1, -1},
                      DriverCase{"one_even", "1\n1\n1\n2\n2\n0\n0\n0\n0\n0\n", 4, {{2, 4, 6, 12}}, 1, -1},
                      DriverCase{"two_thirds_from_4", "2\n3\n1\n2\n0\n0\n0\n4\n0\n0\n", 4, {}, 61, -1},
                      DriverCase{"six_thirteenths", "6\n13\n1\n1\n0\n5\n40\n0\n0\n0\n", 5, {{6, 6, 13, 39, 39}}, 1, -1},
                      DriverCase{"five_121sts", "5\n121\n0\n0\n", 3, {}, 21, -1},
                      DriverCase{"lowest_n_beyond_int", "1\n1\n1\n2\n0\n0\n0\n99999999999\n0\n", 0, {}, 0, 34}),
    [](const auto& info) { return std::string(info.param.name); });

// 5/121 has 21 expansions of length 3, too many for the case table, so this test checks the first
// row in full and only the first two terms of the last row.
TEST(Driver, FiveOver121FirstAndLastExpansions) {
  fill_catalogue(2);
  ScriptedConsole console("5\n121\n0\n0\n");
  run_minimal_length_calculation();
  const Rows rows = solution_rows(console.output());
  // ASSERT rather than EXPECT, so that front() and back() are never read from a list that is empty
  // or short.
  ASSERT_EQ(rows.size(), 21u);
  EXPECT_EQ(rows.front(), (std::vector<long>{45, 55, 1089}));
  EXPECT_EQ(rows.back()[0], 25);
  EXPECT_EQ(rows.back()[1], 759);
}

}  // namespace
