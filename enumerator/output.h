// Standard output of both programs, through one buffer of our own.
//
// The buffer knows where its last whole line ends: a line end (and a flush,
// which comes before every read of an answer) marks everything before it as
// whole. Only whole lines are ever written, so that output cut short by a
// signal or a failure ends on a line boundary and is a prefix of the normal
// output. A line longer than the buffer makes it grow for as long as the
// line is built.
//
// Output to a regular file is written when the buffer fills; any other output
// (a terminal, a pipe, /dev/null) at every line end, so that rows are seen as
// they come. A standard output that is non-blocking is waited on, never given
// up. To a regular file under a file-size limit (ulimit -f), only the whole
// lines that fit are written. When a write to a regular file fails part way
// through a row all the same (a full disk), the part written is cut from the
// file again, unless another writer may have written after it. Once a write
// has failed, nothing more is written.
#pragma once

#include <cstddef>
#include <cstdio>

// Appends bytes to the line being built.
void output_append(const char* bytes, std::size_t count);
// Room for `count` more bytes at the end of the line being built; fill it and
// then call output_advance with the number of bytes filled.
char* output_reserve(std::size_t count);
void output_advance(std::size_t count);

// Appends a line feed: the line is whole. Written at once unless the output
// is a regular file.
void output_line_end();
// Everything appended counts as whole and is written now (before a question
// waits for its answer, and at the end).
void output_flush();

// Gives back the memory of a buffer that grew for a long line.
void output_release();

// Directs output to a stdio stream instead of standard output (tests and
// fuzz targets; null for standard output again). Whatever waits in the buffer
// goes where it was meant for first. A stream is never written from a signal
// handler.
void output_to_stream(std::FILE* stream);

// Counts `count` bytes of a line that the program has just written on
// standard error. Where standard error shares standard output's file
// description (>file 2>&1), the line lies right after the rows written so
// far: it is the program's own, so a later cut of a row cut short goes on.
void output_note_own_bytes_on_standard_error(std::size_t count);

// Writes the whole lines that wait in the buffer, from a stop signal's
// handler. Only async-signal-safe calls. A regular file is written as usual;
// a pipe or a terminal only when it is non-blocking already, and only what it
// takes at once: the handler never changes the flags of a description that
// it shares with the shell, and on a blocking one, lines wait unwritten only
// for the instant between a line end and its write. Nothing is written after
// a write whose outcome is not known (one that the signal interrupted), so no
// byte is written twice.
void output_write_whole_lines_in_signal_handler();
// The same at a fatal end of the program (memory, a library error): waits for
// a slow reader, and gives up quietly on an error.
void output_write_whole_lines_at_fatal_end();
