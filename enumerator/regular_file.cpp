/*
 * Measures how far the file-size limit lets a write to a regular file go, and cuts back bytes of
 * ours that a failed write left, using system calls alone so that a signal handler may call both.
 */
#include "regular_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

bool is_regular_file(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

long long room_below_size_limit(int fd) {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  const int flags = fcntl(fd, F_GETFL);
  off_t at = -1;
  if (flags >= 0 && (flags & O_APPEND) != 0) {
    struct stat st {};
    if (fstat(fd, &st) == 0) at = st.st_size;
  } else {
    at = lseek(fd, 0, SEEK_CUR);
  }
  // Where the place is unknown, the write itself finds the limit.
  if (at < 0) return -1;
  const auto most = static_cast<unsigned long long>(limit.rlim_cur);
  const auto place = static_cast<unsigned long long>(at);
  // A limit of 1000 with the place at 900 leaves 100; a place at or past the limit leaves 0.
  return place >= most ? 0 : static_cast<long long>(most - place);
}

CutRefusal cut_own_tail(int fd, off_t from, off_t own_from, off_t end) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return CutRefusal::kFailed;
  if ((flags & O_APPEND) != 0) return CutRefusal::kAppend;
  struct stat st {};
  if (fstat(fd, &st) != 0) return CutRefusal::kFailed;
  if (st.st_size > end) return CutRefusal::kMoreAfter;
  if (st.st_size < end) return CutRefusal::kShorter;
  const off_t at = lseek(fd, 0, SEEK_CUR);
  if (at < 0) return CutRefusal::kFailed;
  if (at != end || from < own_from) return CutRefusal::kOffsetMoved;
  // Reached only when the size and the offset both still equal end and from lies within our bytes;
  // the offset is then moved back to from, so the next write goes on there.
  if (ftruncate(fd, from) != 0) return CutRefusal::kFailed;
  lseek(fd, from, SEEK_SET);
  return CutRefusal::kNone;
}
