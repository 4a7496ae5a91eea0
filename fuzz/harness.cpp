/*
 * Runs the whole calculation on fuzz bytes used as standard input, and bounds each run. begin_run
 * filters the bytes into a memory stream for the reader. The wrappers check the stream position, a
 * step count and the requested length, and throw StopRun once any bound is passed. end_run
 * detaches the stream from the reader and closes it.
 */
#include "harness.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "answer_reader.h"
#include "console.h"
#include "search.h"

namespace {

// Search steps are counted across one run and reset by begin_run; the 4001st step throws.
constexpr long kStepBudget = 4000;
constexpr long kLargestLength = 60;
// Numbers keep at most this many digits: a type-2 window may slide through
// about 1/R values in one step, so fractions stay small here (the reader's
// own target takes numbers of any length).
constexpr int kMostDigits = 4;

std::string input;
std::FILE* in = nullptr;
long fuzz_bytes = 0;
long steps = 0;

void stop_when_input_used() {
  if (std::ftell(in) > fuzz_bytes) throw StopRun{};
}

void count_step() {
  if (++steps > kStepBudget) throw StopRun{};
}

}  // namespace

extern "C" {
int __real__Z11read_answeriPKc(int kind, const char* prompt);
int __real__Z10ask_choiceiPKc(int kind, const char* text);
void __real__Z11ask_naturalPKcbRN3NTL2ZZE(const char* text, bool nonzero, NTL::ZZ& into);
void __real__Z17search_step_type1v();
void __real__Z17search_step_type2v();
bool __real__Z19size_search_vectorsSt16initializer_listIPN3NTL3VecINS0_2ZZEEEEl(std::initializer_list<Vec<ZZ>*> vectors,
                                                                                long n);

int __wrap__Z11read_answeriPKc(int kind, const char* prompt) {
  stop_when_input_used();
  return __real__Z11read_answeriPKc(kind, prompt);
}

int __wrap__Z10ask_choiceiPKc(int kind, const char* text) {
  stop_when_input_used();
  return __real__Z10ask_choiceiPKc(kind, text);
}

void __wrap__Z11ask_naturalPKcbRN3NTL2ZZE(const char* text, bool nonzero, NTL::ZZ& into) {
  stop_when_input_used();
  __real__Z11ask_naturalPKcbRN3NTL2ZZE(text, nonzero, into);
}

void __wrap__Z17search_step_type1v() {
  count_step();
  __real__Z17search_step_type1v();
}

void __wrap__Z17search_step_type2v() {
  count_step();
  __real__Z17search_step_type2v();
}

bool __wrap__Z19size_search_vectorsSt16initializer_listIPN3NTL3VecINS0_2ZZEEEEl(std::initializer_list<Vec<ZZ>*> vectors,
                                                                                long n) {
  // A length above 60 ends the run before any vector is sized for it.
  if (n > kLargestLength) throw StopRun{};
  return __real__Z19size_search_vectorsSt16initializer_listIPN3NTL3VecINS0_2ZZEEEEl(vectors, n);
}
}

void begin_run(const uint8_t* data, std::size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  input.clear();
  int digits = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    // Counts the digits of the current run of digits; the fifth and later ones are dropped, so
    // "1234567" enters as "1234", and any non-digit resets the count.
    digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
    if (digits <= kMostDigits) input += c;
  }
  // The newline after the fuzz bytes counts as theirs. With input "ab", fuzz_bytes is 3, so a read
  // starting at offset 3 still runs and takes the "1" line, and the next read, at offset 5,
  // throws.
  fuzz_bytes = static_cast<long>(input.size()) + 1;
  input += "\n1\n";
  in = fmemopen(input.data(), input.size(), "r");
  reader.input = in;
  output_to_stream(sink);
  steps = 0;
}

void end_run() {
  reader.input = nullptr;
  std::fclose(in);
  in = nullptr;
}
