#include "output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "descriptor_wait.h"
#include "diagnostics.h"
#include "exit_status.h"
#include "regular_file.h"
#include "signals.h"

namespace {

constexpr int kOutputFd = 1;
constexpr std::size_t kInitialCapacity = 1 << 16;
char initial_buffer[kInitialCapacity];

// The buffer holds the bytes [0, used) of output not yet written; the first
// `committed` of them are whole lines, of which the first `written` are out.
// A signal handler reads the buffer, so what it reads is published through
// atomics: the bytes of a line are in place before `committed` moves past
// them, and a buffer that grows is filled before `data` points to it.
std::atomic<char*> data{initial_buffer};
std::size_t capacity = kInitialCapacity;
std::size_t used = 0;
std::atomic<std::size_t> committed{0};
std::atomic<std::size_t> written{0};
// Set while a write is under way: a signal then cannot tell how much of it
// went out.
std::atomic<bool> in_flight{false};
// Set once a write has failed: the program is ending, and nothing more is
// written, not even by a signal's handler.
std::atomic<bool> gave_up{false};
static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the signal handler reads these atomics");

bool started = false;
// What the stop handler reads of where the output goes: set once the output
// starts, and again only when a test directs it to a stream.
std::atomic<bool> regular_file{false};
std::atomic<std::FILE*> stream{nullptr};
// A regular file: where our last write ended, and from where on the file
// holds only bytes of ours up to there, as far as our writes tell: each
// write that began where the previous one ended extends it.
std::atomic<off_t> file_end{-1};
std::atomic<off_t> own_from{-1};
// Why the part of a row written before a failure stayed in the file, and the
// error of the call that failed when checking or cutting it.
std::atomic<CutRefusal> part_left{CutRefusal::kNone};
std::atomic<int> cut_error{0};
static_assert(std::atomic<std::FILE*>::is_always_lock_free && std::atomic<off_t>::is_always_lock_free &&
                  std::atomic<CutRefusal>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler reads and writes these atomics");

void start() {
  started = true;
  regular_file.store(stream.load() == nullptr && is_regular_file(kOutputFd));
  if (regular_file.load()) {
    const off_t at = lseek(kOutputFd, 0, SEEK_CUR);
    file_end.store(at);
    own_from.store(at);
  }
}

// Notes where a write of `count` bytes to a regular file ended. The end is
// read, not counted on from the previous one: another holder of the same
// description can write or seek between two writes of ours. When the write
// did not begin where our previous one ended, nothing before its end is
// surely ours.
void note_file_end(std::size_t count) {
  const off_t end = lseek(kOutputFd, 0, SEEK_CUR);
  if (end < 0 || end - static_cast<off_t>(count) != file_end.load()) own_from.store(end);
  file_end.store(end);
}

// After a failed write to a regular file: cuts from the file the part of a
// row (or of a prompt) that went out before the failure, so that the file
// ends on a line boundary. A batch of writes starts at a line end or right
// after a prompt flushed for a question, so the cut goes back to the last
// line end of the batch, or to its start. Only bytes of ours are cut, and
// only while nobody else can have written after them (see cut_own_tail);
// otherwise the part stays, and the failure's line on standard error says so.
void cut_part_written_row() {
  const char* bytes = data.load();
  const std::size_t out = written.load();
  const void* last_line_end = out > 0 ? memrchr(bytes, '\n', out) : nullptr;
  const std::size_t whole = last_line_end == nullptr ? 0 : static_cast<const char*>(last_line_end) - bytes + 1;
  const off_t part = static_cast<off_t>(out - whole);
  if (part == 0) return;
  const off_t end = file_end.load();
  const CutRefusal refusal = cut_own_tail(kOutputFd, end - part, own_from.load(), end);
  if (refusal == CutRefusal::kFailed) cut_error.store(errno);
  part_left.store(refusal);
  if (refusal != CutRefusal::kNone) return;
  file_end.store(end - part);
  written.store(whole);
}

// How many of the `count` bytes at `bytes` to write to a regular file: all,
// or within the file-size limit only the whole lines that fit, so that the
// limit never cuts a row. 0 when not even one fits.
std::size_t bytes_within_size_limit(const char* bytes, std::size_t count) {
  const long long room = room_below_size_limit(kOutputFd);
  if (room < 0 || static_cast<unsigned long long>(room) >= count) return count;
  const void* line_end = room > 0 ? memrchr(bytes, '\n', static_cast<std::size_t>(room)) : nullptr;
  return line_end == nullptr ? 0 : static_cast<const char*>(line_end) - bytes + 1;
}

// Writes [written, to) of the buffer to standard output. `wait`: a
// non-blocking output that is full is waited on; otherwise what it cannot
// take at once is left. Returns 0, or the error of the write that failed
// (EAGAIN when it would have to wait, EFBIG when the file-size limit leaves
// no room for the next line).
int write_out(std::size_t to, bool wait) {
  const bool file = regular_file.load();
  for (;;) {
    const std::size_t from = written.load();
    if (from >= to) return 0;
    const char* bytes = data.load() + from;
    const std::size_t count = file ? bytes_within_size_limit(bytes, to - from) : to - from;
    int error = EFBIG;
    if (count > 0) {
      in_flight.store(true);
      const ssize_t done = write(kOutputFd, bytes, count);
      error = done > 0 ? 0 : done == 0 ? EIO : errno;
      if (done > 0) {
        written.store(from + static_cast<std::size_t>(done));
        if (file) note_file_end(static_cast<std::size_t>(done));
      }
      in_flight.store(false);
    }
    // Interrupted before any byte went out: write again.
    if (error == 0 || error == EINTR) continue;
    if (wait && not_ready_yet(error)) {
      wait_until_ready(kOutputFd, POLLOUT);
      continue;
    }
    if (file) cut_part_written_row();
    return error;
  }
}

int write_to_stream(std::size_t to) {
  const std::size_t from = written.load();
  std::FILE* s = stream.load();
  errno = 0;
  if (to > from && std::fwrite(data.load() + from, 1, to - from, s) != to - from) return errno != 0 ? errno : EIO;
  written.store(to);
  return std::fflush(s) == 0 ? 0 : errno;
}

// Why the part of a row stayed in the file, as the failure's line says it.
const char* why_part_left() {
  switch (part_left.load()) {
    case CutRefusal::kNone:
      return nullptr;
    case CutRefusal::kAppend:
      return "the file is open for append";
    case CutRefusal::kMoreAfter:
      return "the file holds more bytes after it";
    case CutRefusal::kShorter:
      return "the file was made shorter";
    case CutRefusal::kOffsetMoved:
      return "another program moved the file offset";
    case CutRefusal::kFailed:
      return std::strerror(cut_error.load());
  }
  return nullptr;
}

// Ends the program after a failed write, with the status kExitWriteError and
// one line on standard error: the rest of the output is lost, so going on
// would only hide it. No line when the reader of a pipe has gone (EPIPE): it
// has what it wanted. Called with no signal held: the line may wait on a
// standard error that nobody reads.
[[noreturn]] void output_failed(int error) {
  if (error != EPIPE) {
    char cause[256];
    std::snprintf(cause, sizeof cause, "%s", std::strerror(error));
    const char* why = why_part_left();
    if (why != nullptr) {
      const std::size_t length = std::strlen(cause);
      std::snprintf(cause + length, sizeof cause - length, "; the row it cut short stays in the file: %s", why);
    }
    say_on_stderr("cannot write standard output", cause);
  }
  _exit(kExitWriteError);
}

// Writes out the whole lines, then keeps only the line being built, at the
// front of the buffer.
void write_committed() {
  const std::size_t to = committed.load();
  int error = 0;
  {
    // A signal must not come between a write to a regular file and the count
    // of what it wrote: the signals are held for that time. Other output may
    // block on a reader for as long as it likes, so the signals stay free,
    // and a signal that interrupts a write writes nothing after it.
    SignalsHeld held(regular_file.load());
    error = stream.load() != nullptr ? write_to_stream(to) : write_out(to, true);
    if (error != 0) gave_up.store(true);
  }
  if (error != 0) output_failed(error);
  const std::size_t rest = used - to;
  // The handler sees committed <= written, nothing to write, until the tail
  // has moved.
  committed.store(0);
  written.store(0);
  if (rest > 0) std::memmove(data.load(), data.load() + to, rest);
  used = rest;
}

// Moves the buffer to one of `size` bytes, keeping its contents.
void move_buffer(char* fresh, std::size_t size) {
  char* old = data.load();
  std::memcpy(fresh, old, used);
  data.store(fresh);
  capacity = size;
  if (old != initial_buffer) ::operator delete(old);
}

void make_room(std::size_t count) {
  if (!started) start();
  if (committed.load() > 0) write_committed();
  if (capacity - used >= count) return;
  std::size_t size = capacity * 2;
  if (size - used < count) size = used + count;
  // A failed allocation ends the program through the new handler.
  move_buffer(static_cast<char*>(::operator new(size)), size);
}

}  // namespace

char* output_reserve(std::size_t count) {
  if (capacity - used < count) make_room(count);
  return data.load(std::memory_order_relaxed) + used;
}

void output_advance(std::size_t count) { used += count; }

void output_append(const char* bytes, std::size_t count) {
  std::memcpy(output_reserve(count), bytes, count);
  used += count;
}

void output_line_end() {
  output_append("\n", 1);
  committed.store(used, std::memory_order_release);
  if (!started) start();
  if (!regular_file.load(std::memory_order_relaxed)) write_committed();
}

void output_flush() {
  if (!started) start();
  committed.store(used, std::memory_order_release);
  write_committed();
}

void output_release() {
  if (data.load() == initial_buffer) return;
  if (committed.load() > 0) write_committed();
  if (used > kInitialCapacity) return;  // a line still being built keeps it
  move_buffer(initial_buffer, kInitialCapacity);
}

void output_to_stream(std::FILE* s) {
  output_flush();
  stream.store(s);
  start();
}

void output_note_own_bytes_on_standard_error(std::size_t count) {
  if (!regular_file.load() || count == 0) return;
  const off_t end = lseek(kOutputFd, 0, SEEK_CUR);
  if (end >= 0 && end - static_cast<off_t>(count) == file_end.load()) file_end.store(end);
}

void output_write_whole_lines_in_signal_handler() {
  if (stream.load() != nullptr || in_flight.load() || gave_up.load()) return;
  if (!regular_file.load()) {
    const int flags = fcntl(kOutputFd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK) == 0) return;
  }
  write_out(committed.load(std::memory_order_acquire), false);
}

void output_write_whole_lines_at_fatal_end() {
  if (in_flight.load() || gave_up.load()) return;
  const std::size_t to = committed.load(std::memory_order_acquire);
  if (stream.load() != nullptr) {
    write_to_stream(to);
  } else {
    // As for every write: the signals wait for a regular file only.
    SignalsHeld held(regular_file.load());
    write_out(to, true);
  }
  gave_up.store(true);
}
