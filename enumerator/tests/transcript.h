// End-to-end transcripts: a case file scripts standard input and spells out
// the exact standard output and exit status expected from a program.
//
// Case file lines (blank lines and lines starting with '#' are ignored):
//   in: TEXT          a line of input: TEXT followed by a line feed
//   in_raw: "..."     input bytes as a quoted literal, nothing added
//   status: N         expected exit status
//   out: ITEM ...     expected output, appended item by item:
//     "..."           a literal with the escapes \n \t \\ \" and \xHH
//     @name           a named fragment of the fragments file
//     @row N x1 ... xn   a solution row numbered N
//     @dash144        144 hyphen-minus characters
//     @repeat N "..."    the literal N times
//
// Fragments file lines: `name "literal" "literal" ...` (concatenated).
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

struct Transcript {
  std::string name;
  std::string input;
  std::string expected;
  int status = -1;
};

using Fragments = std::map<std::string, std::string>;

Fragments load_fragments(const std::vector<std::string>& paths);
Transcript load_transcript(const std::string& path, const Fragments& fragments);
std::vector<std::string> case_files(const std::string& directory);

struct RunResult {
  std::string output;
  int status = -1;
};

// Most a program run by run_program may write, and longest it may run; past
// either it is killed and its status is -1.
constexpr std::size_t kOutputCap = 16 << 20;
constexpr auto kRunPatience = std::chrono::seconds(60);

// In a child about to start a program: no signal blocked and every signal at
// its default action, whatever the test runner handed down (nohup, a
// background job, a runner that blocks signals), so that each test sets
// only what its case needs.
void reset_signal_state();

// Runs the program with the given bytes as standard input.
RunResult run_program(const std::string& program, const std::string& input);

// A readable report of where two outputs first differ; empty when equal.
std::string first_difference(const std::string& expected, const std::string& actual);
