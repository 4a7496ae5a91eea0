// Diagnostics: one line on standard error, "<program>: <what>[: <cause>]",
// written at once in one write, with no buffer of the C library, so that it
// is safe at any end of the program. A line is at most 512 bytes; a longer
// one is cut there and still ends with a line feed.
//
// To a regular file a line goes in whole or not at all, with every ending
// signal held for the write: it is not begun when the file-size limit or the
// file system has no room for all of it, and a part that went in all the
// same (a file system that cannot reserve room) is cut again where nobody
// can have written after it, so that the file still ends on a whole line
// (with standard output on the same file, after the rows). To a pipe, a
// terminal or a socket it is written with no signal held: its reader may
// never read it.
#pragma once

#include <cstddef>

void say_on_stderr(const char* what, const char* cause = nullptr);

// Writes `length` bytes of `text` (at most 511 of them) and a line feed on
// standard error, as one line (the big-integer library's own messages).
void write_line_on_stderr(const char* text, std::size_t length);
