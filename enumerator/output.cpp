#include "output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "failures.h"
#include "signals.h"

namespace {

constexpr int kOutputFd = 1;
constexpr std::size_t kInitialCapacity = 1 << 16;
char initial_buffer[kInitialCapacity];

// The buffer holds [0, used) of output not yet written; [0, committed) are
// whole lines, of which [0, written) are out. A signal handler reads the
// buffer, so what it reads is published through atomics: the bytes of a line
// are in place before `committed` moves past them, and a buffer that grows
// is filled before `data` points to it.
std::atomic<char*> data{initial_buffer};
std::size_t capacity = kInitialCapacity;
std::size_t used = 0;
std::atomic<std::size_t> committed{0};
std::atomic<std::size_t> written{0};
// Set while a write is under way: a signal then cannot tell how much of it
// went out.
std::atomic<bool> in_flight{false};

bool started = false;
bool regular_file = false;
std::FILE* stream = nullptr;

void start() {
  started = true;
  struct stat st {};
  regular_file = stream == nullptr && fstat(kOutputFd, &st) == 0 && S_ISREG(st.st_mode);
}

void wait_until_writable() {
  pollfd p{kOutputFd, POLLOUT, 0};
  // An error of the descriptor shows in the next write.
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

// Writes [written, to) of the buffer. `wait`: a non-blocking output that is
// full is waited on; otherwise what it cannot take is left. False, with
// errno set, when the output fails or (not waiting) is full.
bool write_out(std::size_t to, bool wait) {
  if (stream != nullptr) {
    const std::size_t from = written.load();
    if (to > from && std::fwrite(data.load() + from, 1, to - from, stream) != to - from) return false;
    written.store(to);
    return std::fflush(stream) == 0;
  }
  for (;;) {
    const std::size_t from = written.load();
    if (from >= to) return true;
    in_flight.store(true);
    const ssize_t count = write(kOutputFd, data.load() + from, to - from);
    if (count > 0) {
      written.store(from + static_cast<std::size_t>(count));
      in_flight.store(false);
      continue;
    }
    const int error = count == 0 ? EIO : errno;
    in_flight.store(false);
    if (error == EINTR) continue;
    if ((error == EAGAIN || error == EWOULDBLOCK) && wait) {
      wait_until_writable();
      continue;
    }
    errno = error;
    return false;
  }
}

// Writes out the whole lines, then keeps only the line being built, at the
// front of the buffer.
void write_committed() {
  // A write to a regular file never waits for long, and a signal must not
  // come between the write and the count of what it wrote: the signals are
  // held for that time. Other output may block on a reader: the signals stay
  // free, and a signal that interrupts a write writes nothing after it.
  StopSignalsHeld held(regular_file);
  const std::size_t to = committed.load();
  if (!write_out(to, true)) output_failed(errno);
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
  if (old != initial_buffer) std::free(old);
}

void make_room(std::size_t count) {
  if (!started) start();
  if (committed.load() > 0) write_committed();
  if (capacity - used >= count) return;
  std::size_t size = capacity * 2;
  if (size - used < count) size = used + count;
  char* fresh = static_cast<char*>(std::malloc(size));
  if (fresh == nullptr) out_of_memory();
  move_buffer(fresh, size);
}

// Writes what it can of [from, to) to a descriptor without blocking on it.
void write_without_blocking(const char* bytes, std::size_t count) {
  const int flags = fcntl(kOutputFd, F_GETFL);
  const bool set_nonblocking = !regular_file && flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (set_nonblocking) fcntl(kOutputFd, F_SETFL, flags | O_NONBLOCK);
  while (count > 0) {
    const ssize_t done = write(kOutputFd, bytes, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) break;
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
  if (set_nonblocking) fcntl(kOutputFd, F_SETFL, flags);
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
  stream = s;
  start();
}

void output_write_whole_lines_now() {
  if (stream != nullptr || in_flight.load()) return;
  const std::size_t from = written.load();
  const std::size_t to = committed.load(std::memory_order_acquire);
  if (to <= from) return;
  write_without_blocking(data.load() + from, to - from);
  written.store(to);
}

void output_write_whole_lines_before_end() {
  if (in_flight.load()) return;
  write_out(committed.load(), true);
}
