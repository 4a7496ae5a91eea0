// Console output of both programs: texts, numbers and line ends written to
// one stream through a large buffer. A line end flushes the stream so that
// every row reaches the terminal as soon as it is found; when the output is a
// regular file nobody watches it grow, so the flush is left to the buffer.
#pragma once

#include <NTL/ZZ.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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
