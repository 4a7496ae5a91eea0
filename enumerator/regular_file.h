// Writes to a regular file at its limits: how much more the file-size limit
// lets a write add, and cutting again the bytes of ours that a failed write
// left. Only direct system calls, no lock or buffer of the C library, so that
// a signal handler may call them.
#pragma once

#include <sys/types.h>

bool is_regular_file(int fd);

// Bytes a write to the regular file `fd` may still add where it would write
// (its offset, or its end when open for append) before the file-size limit
// (ulimit -f) refuses it; -1 when no limit is set.
long long room_below_size_limit(int fd);

// Why bytes of ours were left in a file.
enum class CutRefusal {
  kNone,         // cut
  kAppend,       // the description is open for append: others may write after us at any time
  kMoreAfter,    // the file goes on after them (another writer, or 1<> onto a longer file)
  kShorter,      // the file no longer reaches their end: something made it shorter
  kOffsetMoved,  // another holder of the description wrote or sought since our writes began
  kFailed,       // a call to check or to cut failed; errno says why
};

// Cuts the regular file `fd` back to `from`, where [own_from, end) are bytes
// of ours, `from` lies among them and `end` is where our last write ended;
// then sets the offset to `from`. Only while the description is not open for
// append, the file still ends at `end` and the offset is there.
CutRefusal cut_own_tail(int fd, off_t from, off_t own_from, off_t end);
