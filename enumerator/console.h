// Console output of both programs: texts, numbers and line ends written to
// one stream through a large buffer. A line end flushes the stream so that
// every row reaches the terminal as soon as it is found; when the output is a
// regular file nobody watches it grow, so the flush is left to the buffer.
//
// The first write or flush that fails ends the program at once with a
// one-line message on standard error (none for a pipe whose reader has gone)
// and the status kExitWriteError: output is never lost in silence.
#pragma once

#include <NTL/ZZ.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Exit status when standard output cannot be written (EX_IOERR).
constexpr int kExitWriteError = 74;

// Sets the console output code page to UTF-8 where the platform has one.
void set_console_utf8();

// Directs output to a stream (standard output by default).
void console_set_output(std::FILE* stream);
std::FILE* console_output();

void write_text(const char* text);
void write_bytes(const char* bytes, std::size_t count);
void write_char(char c);
void write_int(int64_t value);
void write_zz(const NTL::ZZ& value);
void write_repeated(char c, int count);
// Appends a number in decimal to a text being assembled.
void append_decimal(std::string& out, int64_t value);
void append_zz(std::string& out, const NTL::ZZ& value);
// A line feed followed by a flush.
void line_end();
void flush_output();

// SIGINT and SIGTERM end the program at once, with the usual status for the
// signal, except while they are held: during a search, where output to a file
// waits in the buffer, a signal is only noted, and the search ends the program
// at its next check, once every row it has written is out (a second signal
// meanwhile ends it at once). An error of the big-integer library writes the
// buffer out too before the library ends the program. Called once at start.
void protect_output();
void hold_stop_signals();
// Writes out the buffer, then acts on a signal that came while held.
void release_stop_signals();
bool stop_signals_held();
extern volatile std::sig_atomic_t pending_stop_signal;
// Writes out the buffer and ends the program by the pending signal.
[[noreturn]] void stop_on_signal();
inline void check_stop_signal() {
  if (pending_stop_signal != 0) stop_on_signal();
}
