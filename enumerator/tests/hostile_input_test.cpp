// Hostile input against both real programs: input that ends at any question,
// a line of megabytes, NUL bytes and invalid UTF-8, numbers of 199 digits.
// Each has one clear outcome and nothing is lost or misprinted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transcript.h"

namespace {

struct Program {
  const char* path;
  const char* fragments;
  std::vector<std::string> prompt_names;
};

const Program kTarvosk{
    TARVOSK_PATH,
    TARVOSK_FRAGMENTS,
    {"menu", "t0", "t22", "t23", "t24", "t25", "t26", "t27", "t28", "t29", "t32", "t35", "t37", "t44", "t63"}};
const Program kBrelmit{
    BRELMIT_PATH,
    BRELMIT_FRAGMENTS,
    {"menu", "b6", "b20", "b21", "b22", "b23", "b24", "b26", "b27", "b29", "b30", "b33", "b42", "b65"}};

std::vector<std::string> prompts_of(const Program& program) {
  const Fragments fragments = load_fragments({program.fragments});
  std::vector<std::string> prompts;
  for (const std::string& name : program.prompt_names) prompts.push_back(fragments.at(name));
  return prompts;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::vector<std::string> split_lines(const std::string& script) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = script.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(script.substr(start, end - start + 1));
  }
  return lines;
}

// Cut the script after every line: the program ends at once with status 2,
// its output is what the whole run wrote up to that point, and it ends with
// the prompt of the question that found no answer.
void expect_clean_end_at_every_question(const Program& program, const std::string& script) {
  const std::vector<std::string> prompts = prompts_of(program);
  const RunResult whole = run_program(program.path, script);
  ASSERT_EQ(whole.status, 1) << "the whole script ends the program";
  const std::vector<std::string> lines = split_lines(script);
  std::string input;
  for (std::size_t cut = 0; cut < lines.size(); ++cut) {
    const RunResult part = run_program(program.path, input);
    EXPECT_EQ(part.status, 2) << "input cut after " << cut << " lines";
    EXPECT_EQ(whole.output.compare(0, part.output.size(), part.output), 0) << "cut after " << cut << " lines";
    bool at_prompt = false;
    for (const std::string& prompt : prompts) at_prompt = at_prompt || ends_with(part.output, prompt);
    EXPECT_TRUE(at_prompt) << "output cut after " << cut << " lines ends with a prompt";
    input += lines[cut];
  }
}

TEST(EndOfInput, EnumeratorEndsAtEveryQuestion) {
  // Language, explanations, type, n, P, Q, options, parity, start values,
  // stop values, M, K, a pause, the new-calculation question.
  expect_clean_end_at_every_question(kTarvosk, "2\n0\n1\n4\n1\n1\n1\n0\n1\n3\n4\n0\n1\n2\n0\n0\n1\n1\n0\n0\n");
}

TEST(EndOfInput, MinimalFinderEndsAtEveryQuestion) {
  // Language, explanations, P, Q, constraints, type, parity, N, M, lowest n,
  // highest n, K at the first solution, a pause, the new calculation with
  // the exclusion question, and the end.
  expect_clean_end_at_every_question(kBrelmit, "2\n0\n7\n15\n1\n2\n0\n2\n0\n0\n5\n1\n0\n1\n1\n1\n0\n1\n0\n0\n");
}

int count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t pos = 0; (pos = text.find(piece, pos)) != std::string::npos; pos += piece.size()) ++n;
  return n;
}

TEST(HostileLines, LineOfMegabytesIsReadInPiecesAndRefused) {
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  const std::string long_line(4000000, 'x');  // 20101 pieces of at most 199 bytes
  const RunResult run = run_program(TARVOSK_PATH, "2\n0\n1\n2\n" + long_line + "\n1\n2\n0\n0\n0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(count(run.output, fragments.at("t24")), 20101 + 1);
  // The calculation then goes on: 1/x1 + 1/x2 = 1/2 has two solutions.
  EXPECT_NE(run.output.find("admits  2   solution(s)"), std::string::npos);
}

TEST(HostileLines, NulBytesAndInvalidUtf8AreRefused) {
  const Fragments fragments = load_fragments({BRELMIT_FRAGMENTS});
  const std::string answers[] = {std::string("1\0", 2),
                                 std::string("\0"
                                             "1",
                                             2),
                                 "\xff\xfe", "\xc3\x28", "1\xe2\x82"};
  for (const std::string& bad : answers) {
    const RunResult run = run_program(BRELMIT_PATH, "2\n0\n" + bad + "\n1\n3\n0\n0\n0\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(count(run.output, fragments.at("b20")), 2) << "the P question is asked again";
  }
}

TEST(HostileLines, NumbersOf199DigitsAreExact) {
  const std::string big = "1" + std::string(198, '0');
  const std::string huge = std::string(199, '9');
  const std::string negative = "-" + std::string(198, '9');  // 199 characters with its sign
  // n = 2, P = Q = 10^198 (so P/Q = 1), options with M of 199 digits, a K of
  // 199 characters: the one solution (2, 2), the typed values in the summary.
  const RunResult run = run_program(
      TARVOSK_PATH, "2\n0\n1\n2\n" + big + "\n" + big + "\n1\n0\n0\n0\n" + huge + "\n" + negative + "\n0\n");
  EXPECT_EQ(run.status, 1);
  // K counts: the partial table, row 1, its empty line and row 1 once more.
  EXPECT_NE(run.output.find("\t \t \t 1  :      2\t \t2\t \t\n\n\t \t \t 1  :      2\t \t2\t \t\n"), std::string::npos);
  EXPECT_NE(run.output.find(big + "/" + big + " = 1/1"), std::string::npos);
  EXPECT_NE(run.output.find("less than or equal to   " + huge + "  and taking   2  as the largest value."),
            std::string::npos);
}

}  // namespace
