#include "console.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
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
volatile std::sig_atomic_t signals_held = 0;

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

// Ends the program after a failed write: the rest of the output is lost, so
// going on would only hide it. Nothing is written to standard output again.
[[noreturn]] void output_failed() {
  const int error = errno;
  // A reader that closed its pipe has what it wanted: no message then.
  if (error != EPIPE) {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program_invocation_short_name, std::strerror(error));
  }
  _exit(kExitWriteError);
}

void on_stop_signal(int sig) {
  if (signals_held != 0 && pending_stop_signal == 0) {
    pending_stop_signal = sig;
    return;
  }
  // Outside a search nothing waits in the buffer; and a second signal, while
  // one search step goes on for long, is not kept waiting: the default action.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void on_library_error() { std::fflush(out_stream != nullptr ? out_stream : stdout); }

}  // namespace

volatile std::sig_atomic_t pending_stop_signal = 0;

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

void write_bytes(const char* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, stream()) != count) output_failed();
}

void write_text(const char* text) { write_bytes(text, std::strlen(text)); }

void write_char(char c) {
  if (std::fputc(c, stream()) == EOF) output_failed();
}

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
  if (flush_lines) flush_output();
}

void flush_output() {
  if (std::fflush(stream()) != 0) output_failed();
}

void protect_output() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  // Interrupted writes and reads go on: the signal is acted on between steps.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  NTL::ErrorCallback = on_library_error;
}

void hold_stop_signals() { signals_held = 1; }

void release_stop_signals() {
  flush_output();
  signals_held = 0;
  check_stop_signal();
}

bool stop_signals_held() { return signals_held != 0; }

void stop_on_signal() {
  const int sig = pending_stop_signal;
  signals_held = 0;
  flush_output();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  _exit(128 + sig);
}
