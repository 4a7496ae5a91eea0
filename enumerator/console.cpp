#include "console.h"

#include <sys/stat.h>

#include <charconv>
#include <cstring>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

std::FILE* out_stream = nullptr;
bool flush_lines = true;
char out_buffer[1 << 16];

bool is_regular_file(std::FILE* s) {
  struct stat st {};
  return fstat(fileno(s), &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* stream() {
  if (out_stream == nullptr) {
    // First output of the program: standard output, fully buffered.
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
    out_stream = stdout;
    flush_lines = !is_regular_file(stdout);
  }
  return out_stream;
}

}  // namespace

void set_console_utf8() {
#ifdef _WIN32
  SetConsoleOutputCP(65001);
#endif
  // Elsewhere the terminal takes the UTF-8 bytes as they are.
}

void console_set_output(std::FILE* s) {
  out_stream = s;
  flush_lines = !is_regular_file(s);
}

std::FILE* console_output() { return stream(); }

void write_bytes(const char* bytes, std::size_t count) { std::fwrite(bytes, 1, count, stream()); }

void write_text(const char* text) { write_bytes(text, std::strlen(text)); }

void write_char(char c) { std::fputc(c, stream()); }

void append_decimal(std::string& out, int64_t value) {
  char digits[24];
  auto res = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<std::size_t>(res.ptr - digits));
}

void append_zz(std::string& out, const NTL::ZZ& value) {
  if (NTL::NumBits(value) < 63) {
    append_decimal(out, NTL::conv<long>(value));
    return;
  }
  std::ostringstream text;
  text << value;
  out += text.str();
}

void write_int(int64_t value) {
  static std::string text;
  text.clear();
  append_decimal(text, value);
  write_bytes(text.data(), text.size());
}

void write_zz(const NTL::ZZ& value) {
  static std::string text;
  text.clear();
  append_zz(text, value);
  write_bytes(text.data(), text.size());
}

void write_repeated(char c, int count) {
  for (int i = 0; i < count; ++i) write_char(c);
}

void line_end() {
  write_char('\n');
  if (flush_lines) std::fflush(stream());
}

void flush_output() { std::fflush(stream()); }
