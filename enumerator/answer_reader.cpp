#include "answer_reader.h"

#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "descriptor_wait.h"
#include "diagnostics.h"
#include "exit_status.h"
#include "output.h"

ReaderState reader;

namespace {

// Reads one line as fgets with a size of 200 would on a text-mode stream: at
// most 199 bytes, ending after a line feed if one comes within them, a
// carriage return and line feed counting as one line feed. Returns the number
// of bytes read, -1 at end of input with nothing read, or kReadFailed (errno
// set) when the input cannot be read.
constexpr int kReadFailed = -2;

// The next byte of the input, EOF at its end, or kReadFailed. A non-blocking
// input with nothing to read yet is waited on.
int next_byte(std::FILE* in) {
  for (;;) {
    const int c = std::getc(in);
    if (c != EOF || !std::ferror(in)) return c;
    if (!not_ready_yet(errno)) return kReadFailed;
    std::clearerr(in);
    wait_until_ready(fileno(in), POLLIN);
  }
}

int read_line(char* buf, int size) {
  std::FILE* in = reader.input != nullptr ? reader.input : stdin;
  int count = 0;
  while (count < size - 1) {
    int c = next_byte(in);
    if (c == kReadFailed) return kReadFailed;
    if (c == EOF) break;
    if (c == '\r') {
      // As a text-mode console reads: a carriage return right before the
      // line feed belongs to the line end; anywhere else it is a character.
      // The look-ahead waits like any read, for a line feed that comes late.
      const int next = next_byte(in);
      if (next == kReadFailed) return kReadFailed;
      if (next == '\n') {
        c = next;
      } else if (next != EOF) {
        std::ungetc(next, in);
      }
    }
    buf[count++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[count] = '\0';
  return count == 0 ? -1 : count;
}

void print_prompt(int kind, const char* prompt, std::size_t prompt_len) {
  if (kind == kAnswerNatural && reader.index_prompt_active == 1) {
    write_bytes(reader.index_prompt_head, reader.index_prompt_head_len);
    write_bytes(reader.index_prompt_number, reader.index_prompt_number_len);
    write_bytes(reader.index_prompt_tail, reader.index_prompt_tail_len);
  } else {
    write_bytes(prompt, prompt_len);
  }
}

bool is_sign(char c) { return c == '+' || c == '-'; }

// Kinds 1, 2, 3 and 12: exactly one accepted digit.
bool check_single(int kind, const char* answer, int len) {
  if (len != 1) return false;
  const char c = answer[0];
  char low = '0', high = '1';
  switch (kind) {
    case kAnswerYesNo:
      low = '0';
      high = '1';
      break;
    case kAnswerType:
      low = '1';
      high = '2';
      break;
    case kAnswerParity:
      low = '0';
      high = '2';
      break;
    default:
      low = '1';
      high = '7';
      break;
  }
  if (c < low || c > high) return false;
  reader.choice = c - '0';
  return true;
}

// Kind 4: "0", or an optional "+" then a digit 1-9 and any digits.
bool check_natural(const char* answer, int len) {
  NTL::ZZ& value = reader.input_value;
  for (int i = 0; i < len; ++i) {
    const char c = answer[i];
    if (char_digit_value(c) == 0) return false;
    if (i == 0) {
      if (c == '-') return false;
      if (c == '0' && len > 1) return false;
      if (c == '+' && len == 1) return false;
      value = reader.digit;
    } else if (i == 1) {
      if (is_sign(c)) return false;
      if (answer[0] == '+') {
        if (c == '0') return false;
        value = reader.digit;
      } else {
        NTL::mul(value, value, 10);
        NTL::add(value, value, reader.digit);
      }
    } else {
      if (is_sign(c)) return false;
      NTL::mul(value, value, 10);
      NTL::add(value, value, reader.digit);
    }
  }
  return !(reader.nonzero_required == 1 && NTL::IsZero(value));
}

// Kind 5: "0", or an optional sign then a digit 1-9 and any digits.
bool check_signed(const char* answer, int len) {
  NTL::ZZ& value = reader.input_value;
  const bool negative = answer[0] == '-';
  for (int i = 0; i < len; ++i) {
    const char c = answer[i];
    if (char_digit_value(c) == 0) return false;
    if (i == 0) {
      if (is_sign(c) && len == 1) return false;
      if (c == '0' && len > 1) return false;
      value = reader.digit;
    } else if (i == 1) {
      if (is_sign(answer[0])) {
        if (c == '0' || is_sign(c)) return false;
        NTL::mul(value, value, reader.digit);
      } else {
        if (is_sign(c)) return false;
        NTL::mul(value, value, 10);
        NTL::add(value, value, reader.digit);
      }
    } else {
      if (is_sign(c)) return false;
      NTL::mul(value, value, 10);
      if (negative) {
        NTL::sub(value, value, reader.digit);
      } else {
        NTL::add(value, value, reader.digit);
      }
    }
  }
  return true;
}

}  // namespace

int char_digit_value(char c) {
  NTL::clear(reader.digit);
  if (c >= '0' && c <= '9') {
    reader.digit = c - '0';
    return 1;
  }
  if (c == '+') {
    reader.digit = 1;
    return 1;
  }
  if (c == '-') {
    reader.digit = -1;
    return 1;
  }
  return 0;
}

int read_answer(int kind, const char* prompt) {
  const std::size_t prompt_len = std::strlen(prompt);
  for (;;) {
    print_prompt(kind, prompt, prompt_len);
    output_flush();
    int len = read_line(reader.answer_buf, sizeof reader.answer_buf);
    if (len < 0) {
      // End of input, or an input that cannot be read (a directory, a closed
      // descriptor), which is said: no answer can come any more. Everything
      // was written out before the read.
      if (len == kReadFailed) {
        say_on_stderr("cannot read standard input", std::strerror(errno));
      }
      std::exit(kExitEndOfInput);
    }
    if (reader.answer_buf[len - 1] == '\n') reader.answer_buf[--len] = '\0';
    if (len == 0) continue;
    // A NUL byte inside the line makes it an answer of the wrong form.
    if (static_cast<int>(std::strlen(reader.answer_buf)) != len) continue;
    bool accepted;
    switch (kind) {
      case kAnswerNatural:
        accepted = check_natural(reader.answer_buf, len);
        break;
      case kAnswerSigned:
        accepted = check_signed(reader.answer_buf, len);
        break;
      default:
        accepted = check_single(kind, reader.answer_buf, len);
        break;
    }
    if (accepted) return 0;
  }
}

const char* load_prompt(const char* text) {
  std::strncpy(reader.prompt_buf, text, sizeof reader.prompt_buf - 1);
  reader.prompt_buf[sizeof reader.prompt_buf - 1] = '\0';
  return reader.prompt_buf;
}

int ask_choice(int kind, const char* text) {
  read_answer(kind, load_prompt(text));
  return reader.choice;
}

void ask_natural(const char* text, bool nonzero, NTL::ZZ& into) {
  reader.nonzero_required = nonzero ? 1 : 0;
  read_answer(kAnswerNatural, load_prompt(text));
  reader.nonzero_required = 0;
  into = reader.input_value;
}
