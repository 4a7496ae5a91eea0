// The minimal-length finder against an independent enumeration: the first
// length with expansions under the constraints, and every expansion of it in
// order, when a lower bound N and an upper bound M constrain the unknowns.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "brute_force.h"
#include "catalogue.h"
#include "driver.h"
#include "search.h"
#include "search_fixture.h"
#include "test_io.h"
#include "word_search.h"

namespace {

using Rows = std::vector<std::vector<long>>;

struct ConstrainedCase {
  const char* name;
  int type;
  int parity;
  uint64_t p, q;
  uint64_t n_bound, m_bound;  // N and M as typed; 0 = none
  int highest;                // highest n
  std::optional<Rows> known;  // rows worked out by hand, where given
};

// The first length up to the highest with expansions whose unknowns lie
// between N and M (each fitted to the parity), and those expansions.
std::pair<int, Rows> independent(const ConstrainedCase& c) {
  brute_force::Query query;
  query.type = c.type;
  query.parity = c.parity;
  query.p = c.p;
  query.q = c.q;
  uint64_t low = c.n_bound == 0 ? 1 : c.n_bound;
  if ((c.parity == 1 && low % 2 == 0) || (c.parity == 2 && low % 2 == 1)) ++low;
  uint64_t m = c.m_bound;
  if (m != 0 && ((c.parity == 1 && m % 2 == 0) || (c.parity == 2 && m % 2 == 1))) --m;
  query.low = low;
  query.m = m;
  for (int n = 1; n <= c.highest; ++n) {
    query.n = n;
    Rows rows = brute_force::expansions(query);
    if (!rows.empty()) return {n, rows};
  }
  return {0, {}};
}

class ConstrainedTest : public ::testing::TestWithParam<ConstrainedCase> {};

TEST_P(ConstrainedTest, SameLengthAndExpansionsAsAnIndependentEnumeration) {
  const ConstrainedCase& c = GetParam();
  const auto [length, expected] = independent(c);
  if (c.known) {
    ASSERT_EQ(expected, *c.known) << "the enumeration disagrees with the rows worked out by hand";
  }
  const std::string input = std::to_string(c.p) + "\n" + std::to_string(c.q) + "\n1\n" + std::to_string(c.type) + "\n" +
                            std::to_string(c.parity) + "\n" + std::to_string(c.n_bound) + "\n" +
                            std::to_string(c.m_bound) + "\n0\n" + std::to_string(c.highest) + "\n0\n";
  for (bool words : {true, false}) {
    std::string out;
    {
      const WordPath path(words);
      fill_catalogue(2);
      ScriptedConsole console(input);
      run_minimal_length_calculation();
      out = console.output();
    }
    const char* path = words ? "words" : "ZZ";
    if (length == 0) {
      EXPECT_NE(out.find(messages[34]), std::string::npos) << path << ": no length up to the highest";
      EXPECT_TRUE(solution_rows(out).empty()) << path;
      continue;
    }
    EXPECT_EQ(search.n, length) << path;
    EXPECT_EQ(solution_rows(out), expected) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConstrainedTest,
                         ::testing::Values(
                             // Backtracking must not lower x1 below N (type 2, every parity). With
                             // x1 >= 8, 53/182 has no expansion of length 3, and six of length 4.
                             ConstrainedCase{"n_bound_53_182", 2, 0, 53, 182, 8, 0, 4,
                                             Rows{{10, 13, 15, 21},
                                                  {9, 13, 18, 21},
                                                  {9, 10, 13, 315},
                                                  {8, 13, 21, 24},
                                                  {8, 13, 14, 56},
                                                  {8, 12, 13, 168}}},
                             ConstrainedCase{"n_bound_17_80", 2, 0, 17, 80, 13, 0, 5, {}},
                             ConstrainedCase{"n_bound_37_90", 2, 0, 37, 90, 6, 0, 4, {}},
                             ConstrainedCase{"n_bound_even_157_336", 2, 2, 157, 336, 5, 0, 5, {}},
                             ConstrainedCase{"n_bound_even_116_495", 2, 2, 116, 495, 14, 0, 5, {}},
                             ConstrainedCase{"n_bound_odd_none", 2, 1, 647, 2907, 10, 0, 4, {}},
                             ConstrainedCase{"n_bound_odd_none_b", 2, 1, 127, 805, 17, 0, 4, {}},
                             // A chain that meets the rest exactly but ends above M is no expansion.
                             ConstrainedCase{"chain_above_m_1199_7980", 2, 0, 1199, 7980, 2, 20, 3, {}},
                             ConstrainedCase{"chain_above_m_533_840", 2, 0, 533, 840, 0, 7, 4, {}},
                             ConstrainedCase{"chain_above_m_1207_2520", 2, 0, 1207, 2520, 0, 9, 4, {}},
                             // Both bounds at once.
                             ConstrainedCase{"both_bounds_425_1638", 2, 0, 425, 1638, 10, 30, 4, {}},
                             ConstrainedCase{"both_bounds_even_241_720", 2, 2, 241, 720, 7, 78, 5, {}},
                             ConstrainedCase{"both_bounds_35_72", 2, 0, 35, 72, 5, 46, 5, {}},
                             ConstrainedCase{"both_bounds_odd_67_195", 2, 1, 67, 195, 6, 22, 4, {}},
                             // A rest of 10^-15 fits a machine word: at length 2 the window starts
                             // at 10^15 + 1, past M, and would slide about 10^15 values to its end.
                             ConstrainedCase{"tiny_rest_in_a_word_with_m", 2, 0, 1, 1000000000000000, 0, 187, 5, {}},
                             ConstrainedCase{"type1_n_and_m_6_13", 1, 0, 6, 13, 5, 40, 5, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rest of 10^-30 in type 2 with M = 187, too large for machine words: the
// window would slide through about 10^30 values; the bound is M's at once,
// and no length up to 5 has an expansion within it.
TEST(Constrained, TinyRestWithMEndsAtOnce) {
  fill_catalogue(2);
  ScriptedConsole console("1\n1000000000000000000000000000000\n1\n2\n0\n0\n187\n0\n5\n");
  run_minimal_length_calculation();
  const std::string out = console.output();
  const std::string message = messages[34];
  ASSERT_GE(out.size(), message.size());
  EXPECT_EQ(out.substr(out.size() - message.size()), message);
}

}  // namespace
