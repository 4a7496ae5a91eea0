// The check that a calculation's length fits in memory before its vectors
// are sized: the figures of the line that refuses one, and a refusal at the
// shortest length, where the vectors are still empty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "sanitizer.h"
#include "search.h"

namespace {

struct FigureCase {
  double bytes;
  const char* up;    // as a need is shown
  const char* down;  // as a room is shown
};

// Whole MB of 10^6 below a GB, GB of 10^9 with one decimal from there; the
// unit is chosen after rounding.
TEST(MemoryFigures, TheNeedIsRoundedUpTheRoomDownInTheUnitOfTheRoundedFigure) {
  const FigureCase cases[] = {
      {0, "0 MB", "0 MB"},
      {1, "1 MB", "0 MB"},
      {999999, "1 MB", "0 MB"},
      {400e6, "400 MB", "400 MB"},
      {400000000.1, "401 MB", "400 MB"},
      {399999999.9, "400 MB", "399 MB"},
      {999.2e6, "1.0 GB", "999 MB"},
      {999.9e6, "1.0 GB", "999 MB"},
      {999999999, "1.0 GB", "999 MB"},
      {1e9, "1.0 GB", "1.0 GB"},
      {1e9 + 1, "1.1 GB", "1.0 GB"},
      {1.05e9, "1.1 GB", "1.0 GB"},
      {5.3e9, "5.3 GB", "5.3 GB"},
      {9.99e9, "10.0 GB", "9.9 GB"},
      {12.34e9, "12.4 GB", "12.3 GB"},
      {474.75e9, "474.8 GB", "474.7 GB"},
  };
  for (const FigureCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes");
    EXPECT_EQ(in_megabytes_or_gigabytes(c.bytes, Rounding::kUp), c.up);
    EXPECT_EQ(in_megabytes_or_gigabytes(c.bytes, Rounding::kDown), c.down);
  }
}

// Bytes of address space the process has mapped (VmSize), read without
// allocating anything; -1 when it cannot be read.
long long mapped_bytes() {
  char text[4096];
  const int fd = open("/proc/self/status", O_RDONLY);
  if (fd < 0) return -1;
  const ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return -1;
  text[got] = '\0';
  const char* field = std::strstr(text, "VmSize:");
  return field == nullptr ? -1 : std::atoll(field + 7) * 1024;
}

// Length 1 on vectors that hold nothing yet needs new memory, so it is
// checked like any other: under an address-space limit that leaves less than
// a page, it is refused with its line, and the vectors stay empty.
TEST(MemoryCheck, TheShortestLengthIsCheckedToo) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  const auto run = [] {
    Vec<ZZ> first, second;
    // Room on the heap for what the check itself allocates, then a limit
    // just above what is mapped, less than a page.
    std::free(std::malloc(100000));
    const long long mapped = mapped_bytes();
    if (mapped < 0) std::_Exit(3);
    const rlim_t limit = static_cast<rlim_t>(mapped + sysconf(_SC_PAGESIZE) - 1);
    const rlimit address_space{limit, limit};
    if (setrlimit(RLIMIT_AS, &address_space) != 0) std::_Exit(4);
    const bool sized = size_search_vectors({&first, &second}, 1);
    std::_Exit(!sized && first.length() == 0 && second.length() == 0 ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
              "^[a-z_]+: length 1 needs about 1 MB; the memory limits leave 0 MB\n$");
}

}  // namespace
