// Recording under the display option K: rows written, pauses and their
// answers, and the extremes kept for the summary.
#include <gtest/gtest.h>

#include <string>

#include "answer_reader.h"
#include "catalogue.h"
#include "search.h"
#include "test_io.h"

namespace {

const std::string kPause =
    "\n \n \t Number K of subsequent solutions to display or other option:  \n \n \t [K] / [zero, no limit] / "
    "[-1, stop] / [-K (K>1), no limit and display every K solutions]?    \t";

std::string row(int number, int i) {
  return "\t \t \t " + std::to_string(number) + "  :      " + std::to_string(60 - i) + "\t \t" +
         std::to_string(100 + i) + "\t \t\n";
}

// Records `count` solutions (60-i, 100+i), i = 1..count, under K, with the
// pause answers given as input, and returns what was written.
std::string record(const char* k_option, int count, const std::string& answers = "") {
  fill_catalogue(2);
  ScriptedConsole console(answers);
  SearchState& s = search;
  s.n = 2;
  s.unknowns.SetLength(3);
  s.pause_k = NTL::conv<ZZ>(k_option);
  s.solution_count = 0;
  s.since_pause = 0;
  s.display_cycle = 0;
  NTL::clear(s.largest_last);
  for (int i = 1; i <= count && s.pause_k != -1; ++i) {
    s.unknowns[1] = 60 - i;
    s.unknowns[2] = 100 + i;
    record_solution();
  }
  return console.output();
}

TEST(Recording, PauseEveryKSolutions) {
  const std::string pause = kPause + "\n\n";
  EXPECT_EQ(record("3", 7, "3\n3\n"),
            row(1, 1) + row(2, 2) + row(3, 3) + pause + row(4, 4) + row(5, 5) + row(6, 6) + pause + row(7, 7));
  EXPECT_EQ(record("1", 2, "1\n1\n"), row(1, 1) + pause + row(2, 2) + pause);
}

TEST(Recording, ZeroAndHugeKShowEveryRowWithoutPause) {
  std::string all;
  for (int i = 1; i <= 7; ++i) all += row(i, i);
  EXPECT_EQ(record("0", 7), all);
  EXPECT_EQ(record("123456789012345678901234567890", 7), all);
}

TEST(Recording, NegativeKShowsOneRowInEachCycle) {
  EXPECT_EQ(record("-3", 7), row(1, 1) + "\n" + row(4, 4) + "\n" + row(7, 7) + "\n");
  EXPECT_EQ(record("-100", 7), row(1, 1) + "\n");
  EXPECT_EQ(search.solution_count, 7);
}

TEST(Recording, AnswerAtAPauseChangesTheDisplay) {
  const std::string pause = kPause + "\n\n";
  // -3 at the first pause: solutions 3 and 6 of the 7 remaining rows.
  EXPECT_EQ(record("2", 7, "-3\n"), row(1, 1) + row(2, 2) + pause + row(3, 3) + "\n" + row(6, 6) + "\n");
  // -1: nothing more is written.
  EXPECT_EQ(record("2", 7, "-1\n"), row(1, 1) + row(2, 2) + pause);
  EXPECT_EQ(search.pause_k, -1);
}

TEST(Recording, ExtremesCoverEveryRecordedSolution) {
  record("-100", 50);
  EXPECT_EQ(search.largest_last, 150);
  EXPECT_EQ(search.smallest_first, 10);
}

TEST(Recording, CountPassesTheRangeOfA32BitInt) {
  fill_catalogue(2);
  ScriptedConsole console;
  SearchState& s = search;
  s.n = 1;
  s.unknowns.SetLength(2);
  s.unknowns[1] = 5;
  s.pause_k = 0;
  s.solution_count = 2147483647;
  record_solution();
  EXPECT_EQ(console.output(), "\t \t \t 2147483648  :      5\t \t\n");
}

}  // namespace
