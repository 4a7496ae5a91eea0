#include "console.h"

#include <charconv>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// Most bytes a value of fewer than 63 bits takes in decimal, with its sign.
constexpr std::size_t kWordDigits = 20;

// Appends the value in decimal at `at`; returns the end.
char* put_decimal(char* at, int64_t value) { return std::to_chars(at, at + kWordDigits, value).ptr; }

void append_big(const NTL::ZZ& value) {
  std::ostringstream text;
  text << value;
  const std::string digits = text.str();
  output_append(digits.data(), digits.size());
}

}  // namespace

void write_bytes(const char* bytes, std::size_t count) { output_append(bytes, count); }

void write_text(const char* text) { output_append(text, std::strlen(text)); }

void write_char(char c) { output_append(&c, 1); }

void write_int(int64_t value) {
  char* at = output_reserve(kWordDigits);
  output_advance(static_cast<std::size_t>(put_decimal(at, value) - at));
}

void write_zz(const NTL::ZZ& value) {
  if (NTL::NumBits(value) < 63) {
    write_int(NTL::conv<long>(value));
  } else {
    append_big(value);
  }
}

void write_repeated(char c, int count) {
  for (int i = 0; i < count; ++i) write_char(c);
}

void write_solution_row(int64_t number, const NTL::Vec<NTL::ZZ>& values, int n) {
  // Rows are the bulk of a long listing: while the values fit a word, the row
  // is put together in place, with room asked for once.
  static const char head[] = "\t \t \t ";
  static const char colon[] = "  :      ";
  static const char gap[] = "\t \t";
  constexpr std::size_t kHead = sizeof head - 1, kColon = sizeof colon - 1, kGap = sizeof gap - 1;
  // Room for the row, from the bits of each value (bits * log10(2), rounded
  // up), and a word's room to spare for the last: the buffer grows no more
  // than a long row needs.
  std::size_t room = kHead + kWordDigits + kColon + kWordDigits;
  bool words = true;
  for (int j = 1; j <= n && words; ++j) {
    const long bits = NTL::NumBits(values[j]);
    words = bits < 63;
    room += static_cast<std::size_t>(bits * 1233 >> 12) + 2 + kGap;
  }
  if (words) {
    char* const start = output_reserve(room);
    char* at = start;
    std::memcpy(at, head, kHead);
    at = put_decimal(at + kHead, number);
    std::memcpy(at, colon, kColon);
    at += kColon;
    for (int j = 1; j <= n; ++j) {
      at = put_decimal(at, NTL::conv<long>(values[j]));
      std::memcpy(at, gap, kGap);
      at += kGap;
    }
    output_advance(static_cast<std::size_t>(at - start));
  } else {
    write_bytes(head, kHead);
    write_int(number);
    write_bytes(colon, kColon);
    for (int j = 1; j <= n; ++j) {
      write_zz(values[j]);
      write_bytes(gap, kGap);
    }
  }
  output_line_end();
}
