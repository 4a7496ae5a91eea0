// The answer reader: what each answer kind accepts, how a refusal repeats the
// prompt without comment, and how lines are read.
#include <gtest/gtest.h>

#include <string>

#include "answer_reader.h"
#include "exit_status.h"
#include "test_io.h"

namespace {

// The prompt is counted by searching the console output for this text, so each count below is how
// many times the reader asked.
const char kPrompt[] = "P? ";

// Reads one answer of the kind from the given input; a refused first line is
// followed by the accepted sentinel line given.
struct Read {
  std::string output;
  NTL::ZZ value;
  int choice = -1;
};

// Each call reads from a fresh ScriptedConsole, and its output is taken before the console goes
// out of scope at the return.
Read read_one(int kind, const std::string& input, int nonzero = 0) {
  ScriptedConsole console(input);
  reader.nonzero_required = nonzero;
  read_answer(kind, kPrompt);
  // reader is shared by every test in the process: the nonzero rule is reset so that it holds for
  // this one answer only.
  reader.nonzero_required = 0;
  return {console.output(), reader.input_value, reader.choice};
}

int prompts_in(const std::string& output) {
  int count = 0;
  // The search moves on by one byte, so overlapping matches would count too; "P? " cannot overlap
  // itself, so each prompt counts once.
  for (std::size_t pos = 0; (pos = output.find(kPrompt, pos)) != std::string::npos; pos += 1) ++count;
  return count;
}

struct NumberCase {
  const char* answer;
  const char* natural;  // value for kind 4, or nullptr when refused
  const char* signed_;  // value for kind 5, or nullptr when refused
};

class NumberKinds : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberKinds, AcceptOrRefuseWithoutComment) {
  const NumberCase& c = GetParam();
  // The sentinel 7 is accepted by both kinds: a refused answer shows as the value 7 after two
  // prompts.
  const std::string input = std::string(c.answer) + "\n" + "7\n";
  const struct {
    int kind;
    const char* expected;
  } kinds[] = {{kAnswerNatural, c.natural}, {kAnswerSigned, c.signed_}};
  // Both kinds read the same input, each from a console of its own.
  for (const auto& k : kinds) {
    const Read r = read_one(k.kind, input);
    if (k.expected != nullptr) {
      EXPECT_EQ(r.value, NTL::conv<NTL::ZZ>(k.expected)) << "kind " << k.kind << ", answer '" << c.answer << "'";
      EXPECT_EQ(r.output, kPrompt);
    } else {
      // Refused: the same prompt again, nothing else, then the next line.
      EXPECT_EQ(r.value, 7) << "kind " << k.kind << ", answer '" << c.answer << "'";
      EXPECT_EQ(r.output, std::string(kPrompt) + kPrompt);
    }
  }
}

// Leading zeros, a sign on zero, a lone sign, spaces and any character after the digits are
// refused by both kinds; "+" before a number is taken by both, "-" only by kind 5.
INSTANTIATE_TEST_SUITE_P(Table, NumberKinds,
                         ::testing::Values(NumberCase{"0", "0", "0"}, NumberCase{"10", "10", "10"},
                                           NumberCase{"+5", "5", "5"}, NumberCase{"+10", "10", "10"},
                                           NumberCase{"+7", "7", "7"}, NumberCase{"-1", nullptr, "-1"},
                                           NumberCase{"-10", nullptr, "-10"}, NumberCase{"-50", nullptr, "-50"},
                                           NumberCase{"-5", nullptr, "-5"}, NumberCase{"+", nullptr, nullptr},
                                           NumberCase{"-", nullptr, nullptr}, NumberCase{"+0", nullptr, nullptr},
                                           NumberCase{"-0", nullptr, nullptr}, NumberCase{"00", nullptr, nullptr},
                                           NumberCase{"05", nullptr, nullptr}, NumberCase{"007", nullptr, nullptr},
                                           NumberCase{"+05", nullptr, nullptr}, NumberCase{"-05", nullptr, nullptr},
                                           NumberCase{"--5", nullptr, nullptr}, NumberCase{"+-5", nullptr, nullptr},
                                           NumberCase{"5 ", nullptr, nullptr}, NumberCase{" 5", nullptr, nullptr},
                                           NumberCase{"1.5", nullptr, nullptr}, NumberCase{"1,5", nullptr, nullptr},
                                           NumberCase{"5-", nullptr, nullptr}, NumberCase{"1+", nullptr, nullptr},
                                           NumberCase{"12-3", nullptr, nullptr}, NumberCase{"x", nullptr, nullptr},
                                           NumberCase{"-123", nullptr, "-123"}, NumberCase{"+123", "123", "123"}));

// With nonzero set, both zeros are refused, so 12 comes at the third prompt.
TEST(Reader, ZeroRefusedWhereTheQuestionRefusesIt) {
  const Read r = read_one(kAnswerNatural, "0\n0\n12\n", 1);
  EXPECT_EQ(r.value, 12);
  EXPECT_EQ(prompts_in(r.output), 3);
}

TEST(Reader, OneCharacterKinds) {
  struct Case {
    int kind;
    const char* answer;
    int choice;  // -1: refused
  } cases[] = {
      {kAnswerYesNo, "1", 1},     {kAnswerYesNo, "0", 0},    {kAnswerYesNo, "1 ", -1},    {kAnswerYesNo, " 1", -1},
      {kAnswerYesNo, "01", -1},   {kAnswerYesNo, "11", -1},  {kAnswerYesNo, "1x", -1},    {kAnswerYesNo, "+1", -1},
      {kAnswerYesNo, "2", -1},    {kAnswerType, "0", -1},    {kAnswerType, "2", 2},       {kAnswerType, "1", 1},
      {kAnswerParity, "3", -1},   {kAnswerParity, "2", 2},   {kAnswerParity, "0", 0},     {kAnswerLanguage, "0", -1},
      {kAnswerLanguage, "8", -1}, {kAnswerLanguage, "7", 7}, {kAnswerLanguage, "12", -1},
  };
  for (const Case& c : cases) {
    // The sentinel "1" is accepted by every kind.
    const Read r = read_one(c.kind, std::string(c.answer) + "\n1\n");
    // A refused answer leaves the choice of the sentinel "1" after a second prompt.
    if (c.choice >= 0) {
      EXPECT_EQ(r.choice, c.choice) << "kind " << c.kind << " '" << c.answer << "'";
      EXPECT_EQ(prompts_in(r.output), 1);
    } else {
      EXPECT_EQ(r.choice, 1) << "kind " << c.kind << " '" << c.answer << "'";
      EXPECT_EQ(prompts_in(r.output), 2) << "kind " << c.kind << " '" << c.answer << "'";
    }
  }
}

// A character that is refused sets reader.digit to 0; '+' gives 1 and '-' gives -1.
TEST(Reader, DigitValues) {
  const struct {
    char c;
    int accepted;
    long value;
  } cases[] = {{'0', 1, 0}, {'9', 1, 9}, {'+', 1, 1}, {'-', 1, -1}, {' ', 0, 0}, {'a', 0, 0}, {'.', 0, 0}};
  for (const auto& c : cases) {
    // 5 is a value that no case expects, so a call that left reader.digit untouched would fail.
    reader.digit = 5;
    EXPECT_EQ(char_digit_value(c.c), c.accepted) << c.c;
    EXPECT_EQ(reader.digit, c.value) << c.c;
  }
}

// "1" and 198 zeros is 199 characters with value 10^198; "-" and 198 nines is also 199, with value
// -(10^198 - 1).
TEST(Reader, AnswerOf199DigitsIsExact) {
  const std::string digits = "1" + std::string(198, '0');
  const Read r = read_one(kAnswerNatural, digits + "\n");
  EXPECT_EQ(r.value, NTL::power_ZZ(10, 198));
  const Read s = read_one(kAnswerSigned, "-" + std::string(198, '9') + "\n");
  EXPECT_EQ(s.value, 1 - NTL::power_ZZ(10, 198));
}

TEST(Reader, LineOfExactly199CharactersLeavesItsLineEndAsAnEmptyLine) {
  // 199 nines fill the reader's line, so its line feed is left for the next call.
  const std::string digits(199, '9');
  ScriptedConsole console(digits + "\n" + "5\n");
  read_answer(kAnswerNatural, kPrompt);
  EXPECT_EQ(reader.input_value, NTL::power_ZZ(10, 199) - 1);
  read_answer(kAnswerNatural, kPrompt);
  EXPECT_EQ(reader.input_value, 5);
  // One prompt for the long line, one for the lone line end, one for 5.
  EXPECT_EQ(prompts_in(console.output()), 3);
}

// 201 characters: the first 199 ones make one answer, and the remaining "23" is the next answer at
// its own prompt, with no empty line between.
TEST(Reader, LongerLineIsTakenInPiecesOf199) {
  const std::string line = std::string(199, '1') + "23";
  ScriptedConsole console(line + "\n");
  read_answer(kAnswerNatural, kPrompt);
  EXPECT_EQ(reader.input_value, NTL::conv<NTL::ZZ>(std::string(199, '1').c_str()));
  read_answer(kAnswerNatural, kPrompt);
  EXPECT_EQ(reader.input_value, 23);
  EXPECT_EQ(prompts_in(console.output()), 2);
}

TEST(Reader, EmptyLineAndNulByteAreAskedAgain) {
  const Read empty = read_one(kAnswerNatural, "\n4\n");
  EXPECT_EQ(empty.value, 4);
  EXPECT_EQ(prompts_in(empty.output), 2);
  // The length 5 keeps '1', NUL, 'x', the line feed and '0': the line holding a NUL is refused as
  // a whole, and the closing '0' is taken though no line feed follows it.
  const Read nul = read_one(kAnswerYesNo, std::string("1\0x\n0\n", 5));
  EXPECT_EQ(nul.choice, 0);
  EXPECT_EQ(prompts_in(nul.output), 2);
}

TEST(Reader, IndexPromptReplacesThePromptOfKind4) {
  ScriptedConsole console("x\n3\n");
  std::strcpy(reader.index_prompt_head, "\n \t  x");
  std::strcpy(reader.index_prompt_number, "3");
  std::strcpy(reader.index_prompt_tail, " =  ([0] if end) ?  ");
  // The lengths are set by hand and match the strings: 6 bytes of head, 1 of number, 20 of tail.
  reader.index_prompt_head_len = 6;
  reader.index_prompt_number_len = 1;
  reader.index_prompt_tail_len = 20;
  reader.index_prompt_active = 1;
  read_answer(kAnswerNatural, kPrompt);
  // Cleared so that later reads print kPrompt again; "x" was refused, so the index prompt came
  // twice.
  reader.index_prompt_active = 0;
  const std::string once = "\n \t  x3 =  ([0] if end) ?  ";
  EXPECT_EQ(console.output(), once + once);
  EXPECT_EQ(reader.input_value, 3);
}

// End of input ends the program with kExitEndOfInput, both at the first question and after a
// refused line.
TEST(ReaderDeathTest, EndOfInputEndsTheProgramWithStatus2) {
  EXPECT_EXIT(
      {
        ScriptedConsole console("");
        read_answer(kAnswerYesNo, kPrompt);
      },
      ::testing::ExitedWithCode(kExitEndOfInput), "");
  EXPECT_EXIT(
      {
        ScriptedConsole console("x\n");
        read_answer(kAnswerYesNo, kPrompt);
      },
      ::testing::ExitedWithCode(kExitEndOfInput), "");
}

}  // namespace
