#include "diagnostics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "output.h"
#include "regular_file.h"
#include "signals.h"

namespace {

constexpr int kErrorFd = 2;
constexpr std::size_t kLineSize = 512;

// Whether the regular file on standard error has room for `size` more bytes
// where it would write them: within the file-size limit, and on disk, which
// is reserved first. A file system that cannot reserve is tried: a part of
// the line that it takes is cut again after the write.
bool room_for(std::size_t size) {
  const long long room = room_below_size_limit(kErrorFd);
  if (room >= 0 && static_cast<unsigned long long>(room) < size) return false;
  struct stat st {};
  const int flags = fcntl(kErrorFd, F_GETFL);
  if (flags < 0 || fstat(kErrorFd, &st) != 0) return true;
  const off_t at = (flags & O_APPEND) != 0 ? st.st_size : lseek(kErrorFd, 0, SEEK_CUR);
  if (at < 0 || fallocate(kErrorFd, FALLOC_FL_KEEP_SIZE, at, static_cast<off_t>(size)) == 0) return true;
  return errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
}

// Writes the parts as one line in one write: to a regular file only when it
// has room for all of it, and a part of it that went in all the same is cut
// again under the checks of a row's cut (never open for append, the file
// still ending where the part ended).
void write_whole_line(const iovec* parts, int count) {
  std::size_t size = 0;
  for (int i = 0; i < count; ++i) size += parts[i].iov_len;
  if (!is_regular_file(kErrorFd)) {
    if (writev(kErrorFd, parts, count) < 0) {
      // Nothing more can be said.
    }
    return;
  }
  SignalsHeld held;
  if (!room_for(size)) return;
  const off_t at = lseek(kErrorFd, 0, SEEK_CUR);
  const ssize_t done = writev(kErrorFd, parts, count);
  if (done <= 0) return;
  if (static_cast<std::size_t>(done) < size && at >= 0 &&
      cut_own_tail(kErrorFd, at, at, at + done) == CutRefusal::kNone) {
    return;
  }
  output_note_own_bytes_on_standard_error(static_cast<std::size_t>(done));
}

// Appends as much of `text` as fits before `end`.
char* append(char* to, const char* end, const char* text) {
  while (to < end && *text != '\0') *to++ = *text++;
  return to;
}

}  // namespace

void say_on_stderr(const char* what, const char* cause) {
  char line[kLineSize];
  char* const end = line + sizeof line - 1;  // room kept for the line feed
  char* at = append(line, end, program_invocation_short_name);
  at = append(at, end, ": ");
  at = append(at, end, what);
  if (cause != nullptr) {
    at = append(at, end, ": ");
    at = append(at, end, cause);
  }
  *at++ = '\n';
  const iovec part{line, static_cast<std::size_t>(at - line)};
  write_whole_line(&part, 1);
}

void write_line_on_stderr(const char* text, std::size_t length) {
  char line_feed[] = "\n";
  const iovec parts[] = {{const_cast<char*>(text), std::min(length, kLineSize - 1)}, {line_feed, 1}};
  write_whole_line(parts, 2);
}
