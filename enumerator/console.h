// Console output of both programs: texts, numbers, rows and line ends, written
// to standard output through the program's output buffer (output.h). A line
// end writes the line at once unless the output is a regular file, so that
// every row reaches a terminal or a pipe as soon as it is found.
//
// The first write that fails ends the program with the status
// kExitWriteError; SIGINT, SIGTERM and SIGHUP end it with every whole line
// written; an allocation that fails ends it with kExitOutOfMemory
// (failures.h, signals.h).
#pragma once

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "output.h"

// Sets the console output code page to UTF-8 where the platform has one.
void set_console_utf8();

// Installs the handling of stop signals and of failed allocations and library
// errors. Called once at start.
void protect_output();

// Directs output to a stdio stream (tests, fuzz targets); stdout for standard
// output again. Whatever waits in the buffer goes to the stream it was meant
// for first.
void console_set_output(std::FILE* stream);

void write_text(const char* text);
void write_bytes(const char* bytes, std::size_t count);
void write_char(char c);
void write_int(int64_t value);
void write_zz(const NTL::ZZ& value);
void write_repeated(char c, int count);
// Writes the solution row "\t \t \t <number>  :      x1\t \tx2\t \t...\t \t"
// for values[1..n], and its line end.
void write_solution_row(int64_t number, const NTL::Vec<NTL::ZZ>& values, int n);
// A line feed; the line is written unless the output is a regular file.
void line_end();
// Writes out everything (before a question waits for its answer, and at the
// end).
void flush_output();
