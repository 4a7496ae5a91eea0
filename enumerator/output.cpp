#include "output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "descriptor_wait.h"
#include "diagnostics.h"
#include "exit_status.h"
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
static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<std::size_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the signal handler reads these atomics");

bool started = false;
bool regular_file = false;
std::FILE* stream = nullptr;
// A regular file: its offset after our last write that went out.
off_t file_end = -1;
// Why the part of a row written before a failure could not be cut again; 0
// when it was cut or there was nothing to cut.
int cut_error = 0;

void start() {
  started = true;
  struct stat st {};
  regular_file = stream == nullptr && fstat(kOutputFd, &st) == 0 && S_ISREG(st.st_mode);
}

// After a failed write to a regular file: cuts from the file the part of a
// row (or of a prompt) that went out before the failure, so that the file
// ends on a line boundary. Only bytes of ours are cut, and only while the
// file still ends with them: when another writer (a file opened for append,
// a description shared with others) wrote after us, everything stays.
void cut_part_written_row() {
  const char* bytes = data.load();
  const std::size_t out = written.load();
  // Every write starts at a boundary: the front of the buffer.
  const void* last_line_end = out > 0 ? memrchr(bytes, '\n', out) : nullptr;
  const std::size_t whole = last_line_end == nullptr ? 0 : static_cast<const char*>(last_line_end) - bytes + 1;
  const off_t part = static_cast<off_t>(out - whole);
  if (part == 0 || file_end < part) return;
  struct stat st {};
  if (fstat(kOutputFd, &st) != 0 || st.st_size != file_end || lseek(kOutputFd, 0, SEEK_CUR) != file_end) return;
  if (ftruncate(kOutputFd, file_end - part) != 0) {
    cut_error = errno;
    return;
  }
  file_end -= part;
  lseek(kOutputFd, file_end, SEEK_SET);
  written.store(whole);
}

// Writes [written, to) of the buffer to standard output. `wait`: a
// non-blocking output that is full is waited on; otherwise what it cannot
// take at once is left. Returns 0, or the error of the write that failed
// (EAGAIN when it would have to wait).
int write_out(std::size_t to, bool wait) {
  for (;;) {
    const std::size_t from = written.load();
    if (from >= to) return 0;
    in_flight.store(true);
    const ssize_t count = write(kOutputFd, data.load() + from, to - from);
    const int error = count > 0 ? 0 : count == 0 ? EIO : errno;
    if (count > 0) {
      written.store(from + static_cast<std::size_t>(count));
      if (regular_file) file_end = lseek(kOutputFd, 0, SEEK_CUR);
    }
    in_flight.store(false);
    if (error == 0) continue;
    if (error == EINTR || (wait && not_ready_yet(error))) {
      wait_until_ready(kOutputFd, POLLOUT);
      continue;
    }
    if (regular_file) cut_part_written_row();
    return error;
  }
}

int write_to_stream(std::size_t to) {
  const std::size_t from = written.load();
  if (to > from && std::fwrite(data.load() + from, 1, to - from, stream) != to - from) return EIO;
  written.store(to);
  return std::fflush(stream) == 0 ? 0 : errno;
}

// Writes out the whole lines, then keeps only the line being built, at the
// front of the buffer.
void write_committed() {
  // A signal must not come between a write to a regular file and the count
  // of what it wrote: the signals are held for that time. Other output may
  // block on a reader for as long as it likes, so the signals stay free, and
  // a signal that interrupts a write writes nothing after it.
  StopSignalsHeld held(regular_file);
  const std::size_t to = committed.load();
  const int error = stream != nullptr ? write_to_stream(to) : write_out(to, true);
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
  if (!regular_file) write_committed();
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
  stream = s;
  start();
}

void output_failed(int error) {
  StopSignalsHeld held;
  if (error != EPIPE) {
    char cause[256];
    std::snprintf(cause, sizeof cause, "%s", std::strerror(error));
    if (cut_error != 0) {
      const std::size_t length = std::strlen(cause);
      std::snprintf(cause + length, sizeof cause - length, "; the row it cut short stays in the file: %s",
                    std::strerror(cut_error));
    }
    say_on_stderr("cannot write standard output", cause);
  }
  _exit(kExitWriteError);
}

void output_write_whole_lines_in_signal_handler() {
  if (stream != nullptr || in_flight.load()) return;
  if (!regular_file) {
    const int flags = fcntl(kOutputFd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK) == 0) return;
  }
  write_out(committed.load(std::memory_order_acquire), false);
}

void output_write_whole_lines_at_fatal_end() {
  if (in_flight.load()) return;
  const std::size_t to = committed.load(std::memory_order_acquire);
  if (stream != nullptr) {
    write_to_stream(to);
  } else {
    write_out(to, true);
  }
}
