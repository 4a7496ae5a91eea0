// What the programs write, put into the output buffer (output.h) as text:
// catalogue texts, single characters, machine integers and ZZ values in
// decimal, and the solution rows, the bulk of a long listing, which are put
// together in place. Line ends and flushes are the output buffer's own.
#pragma once

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <cstddef>
#include <cstdint>

#include "output.h"

void write_text(const char* text);
void write_bytes(const char* bytes, std::size_t count);
void write_char(char c);
void write_int(int64_t value);
void write_zz(const NTL::ZZ& value);
void write_repeated(char c, int count);
// Writes the solution row "\t \t \t <number>  :      x1\t \tx2\t \t...\t \t"
// for values[1..n], and its line end.
void write_solution_row(int64_t number, const NTL::Vec<NTL::ZZ>& values, int n);
