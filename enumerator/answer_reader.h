// The answer reader: prints a prompt, reads one line and checks it against an
// answer kind, asking again without comment until the answer is valid.
#pragma once

#include <NTL/ZZ.h>

#include <cstdio>

// Answer kinds.
enum : int {
  kAnswerYesNo = 1,     // "0" or "1"
  kAnswerType = 2,      // "1" or "2"
  kAnswerParity = 3,    // "0", "1" or "2"
  kAnswerNatural = 4,   // non-negative decimal integer
  kAnswerSigned = 5,    // signed decimal integer
  kAnswerLanguage = 12  // "1" to "7"
};

struct ReaderState {
  char answer_buf[200] = {};
  char prompt_buf[256] = {};
  int choice = 0;       // result of the one-character kinds
  NTL::ZZ input_value;  // result of kinds 4 and 5
  int nonzero_required = 0;
  NTL::ZZ digit;  // value of the character last examined
  // Prompt for the values of a start or stop sequence (enumerator only).
  int index_prompt_active = 0;
  char index_prompt_head[16] = {};
  char index_prompt_number[16] = {};
  char index_prompt_tail[64] = {};
  int index_prompt_head_len = 0;
  int index_prompt_number_len = 0;
  int index_prompt_tail_len = 0;
  std::FILE* input = nullptr;  // standard input unless a test sets another
};

extern ReaderState reader;

int char_digit_value(char c);
int read_answer(int kind, const char* prompt);

// Copies a catalogue text into the prompt buffer and returns the buffer.
const char* load_prompt(const char* text);

// Asks a one-character question (kinds 1, 2, 3, 12) and returns the choice.
int ask_choice(int kind, const char* text);

// Asks a number (kind 4), refusing 0 when `nonzero`, into `into`.
void ask_natural(const char* text, bool nonzero, NTL::ZZ& into);
