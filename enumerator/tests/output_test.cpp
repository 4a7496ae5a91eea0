// A write to a regular file that fails part way through a row: the part that
// went out is cut from the file again, but only where no other writer can
// have written after it; when it stays, the line on standard error says why.
// Under a file-size limit no row is begun that the limit would cut.
#include "output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "exit_status.h"
#include "test_io.h"

namespace {

// Set in a death test's child. ftruncate fails with this error (0: it works).
int ftruncate_error = 0;
// Standard output as a disk that fills: the bytes each write to it may take
// in turn, then ENOSPC; empty: writes go through untouched.
std::vector<std::size_t> disk_takes;
std::size_t write_calls = 0;
// Another program: before write number `other_before` of ours (1 for the
// first), it writes `kOther` through `other_fd`, or cuts the file to
// `shorten_to` bytes.
std::size_t other_before = 0;
int other_fd = -1;
off_t shorten_to = -1;
const std::string kOther = "OTHER\n";

}  // namespace

// Stand in for the C library's ftruncate and write in this test program, so
// that a cut can fail and a disk can fill.
extern "C" int ftruncate(int fd, off_t length) {
  if (ftruncate_error != 0) {
    errno = ftruncate_error;
    return -1;
  }
  return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  if (fd != 1 || disk_takes.empty()) return syscall(SYS_write, fd, bytes, count);
  ++write_calls;
  if (write_calls == other_before && shorten_to >= 0) syscall(SYS_ftruncate, fd, shorten_to);
  if (write_calls == other_before && other_fd >= 0) syscall(SYS_write, other_fd, kOther.data(), kOther.size());
  const std::size_t takes = write_calls <= disk_takes.size() ? disk_takes[write_calls - 1] : 0;
  if (takes == 0) {
    errno = ENOSPC;
    return -1;
  }
  return syscall(SYS_write, fd, bytes, std::min(count, takes));
}

namespace {

// Two lines of 100 bytes, then one of 200: 400 bytes in one write.
const std::string kFirst = std::string(99, 'a') + "\n", kSecond = std::string(99, 'b') + "\n",
                  kThird = std::string(199, 'c') + "\n";

void write_three_lines() {
  for (const std::string* line : {&kFirst, &kSecond, &kThird}) {
    output_append(line->data(), line->size() - 1);
    output_line_end();
  }
  output_flush();
}

enum class Other { kNone, kOwnAppend, kSameDescription, kShortens };

struct Case {
  const char* what;
  std::string before;  // the file's text before the run
  int flags;           // how standard output is opened, besides O_WRONLY
  std::vector<std::size_t> takes;
  Other other;
  int cut_error;
  rlim_t size_limit;  // ulimit -f in bytes; 0: none
  const char* cause;  // after "cannot write standard output: "
  std::string left;   // the file after the run
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

const std::string kEarlier = "earlier\n";
const std::string kStays = "; the row it cut short stays in the file: ";

class OutputToAFullFile : public ::testing::TestWithParam<Case> {};

TEST_P(OutputToAFullFile, EndsOnAWholeRowOrSaysWhyNot) {
  const Case& c = GetParam();
  char name[] = "/tmp/output-test-XXXXXX";
  close(mkstemp(name));
  {
    const int fd = open(name, O_WRONLY | O_TRUNC);
    ASSERT_EQ(::write(fd, c.before.data(), c.before.size()), static_cast<ssize_t>(c.before.size()));
    close(fd);
  }
  const std::string message = std::string("^[a-z_]+: cannot write standard output: ") + c.cause + "\n$";
  const auto run = [&] {
    const int fd = open(name, O_WRONLY | c.flags);
    dup2(fd, 1);
    close(fd);
    if (c.other == Other::kOwnAppend) other_fd = open(name, O_WRONLY | O_APPEND);
    if (c.other == Other::kSameDescription) other_fd = 1;
    if (c.other == Other::kShortens) shorten_to = 100;
    other_before = c.other == Other::kNone ? 0 : 2;
    ftruncate_error = c.cut_error;
    if (c.size_limit != 0) {
      // As the programs set it; the limit is also that of the death
      // test's own capture of standard error, which has room for the line.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit size{c.size_limit, c.size_limit};
      setrlimit(RLIMIT_FSIZE, &size);
    }
    disk_takes = c.takes;
    output_to_stream(nullptr);
    write_three_lines();
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(kExitWriteError), message);
  EXPECT_EQ(read_file(name), c.left);
  unlink(name);
}

const std::string kCs = std::string(50, 'c');

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputToAFullFile,
    ::testing::Values(
        // The disk takes 250 of the 400 bytes, then no more: the 50 bytes of
        // the third line are cut.
        Case{"FullDiskPartCut", "", O_TRUNC, {250}, Other::kNone, 0, 0, "No space left on device", kFirst + kSecond},
        Case{"CutFails",
             "",
             O_TRUNC,
             {250},
             Other::kNone,
             EPERM,
             0,
             "No space left on device; the row it cut short stays in the file: Operation not permitted",
             kFirst + kSecond + kCs},
        // Opened for append (>>), others may write after us at any instant.
        Case{"OpenForAppend",
             kEarlier,
             O_APPEND,
             {250},
             Other::kNone,
             0,
             0,
             "No space left on device; the row it cut short stays in the file: the file is open for append",
             kEarlier + kFirst + kSecond + kCs},
        // Another program appends a line after our part, through its own
        // description; our next write then fails.
        Case{"AnotherWriterAppendedAfterIt",
             "",
             O_TRUNC,
             {250},
             Other::kOwnAppend,
             0,
             0,
             "No space left on device; the row it cut short stays in the file: the file holds more bytes after it",
             kFirst + kSecond + kCs + kOther},
        // 1<>file on a longer file: the file goes on after our bytes.
        Case{"TheFileGoesOnAfterIt",
             std::string(1000, 'x'),
             0,
             {250},
             Other::kNone,
             0,
             0,
             "No space left on device; the row it cut short stays in the file: the file holds more bytes after it",
             kFirst + kSecond + kCs + std::string(750, 'x')},
        // Another holder of our description writes between two parts of the
        // row; our second part still ends the file.
        Case{"AnotherWriterWroteWithinIt",
             "",
             O_TRUNC,
             {250, 10},
             Other::kSameDescription,
             0,
             0,
             "No space left on device; the row it cut short stays in the file: another program moved the file "
             "offset",
             kFirst + kSecond + kCs + kOther + std::string(10, 'c')},
        // Another program cuts the file inside our part before our next
        // write, which fails.
        Case{"AnotherProgramMadeItShorter",
             "",
             O_TRUNC,
             {250},
             Other::kShortens,
             0,
             0,
             "No space left on device; the row it cut short stays in the file: the file was made shorter",
             kFirst},
        // Under a file-size limit of 300 bytes, the third line is not begun:
        // there is nothing to cut (a cut would fail here, and say so).
        Case{"FileSizeLimitWholeLinesOnly",
             "",
             O_TRUNC,
             {},
             Other::kNone,
             EPERM,
             300,
             "File too large",
             kFirst + kSecond},
        // A limit one byte short of a line end, and one right at it.
        Case{"FileSizeLimitOneShortOfALineEnd", "", O_TRUNC, {}, Other::kNone, EPERM, 199, "File too large", kFirst},
        Case{"FileSizeLimitAtALineEnd", "", O_TRUNC, {}, Other::kNone, EPERM, 200, "File too large", kFirst + kSecond}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// To a regular file, whole lines wait in the buffer until it fills. A line
// half built at that moment is moved to the front and finished there: the
// file holds every byte in order.
TEST(OutputToAFile, ALineHalfBuiltWhenTheBufferIsWrittenKeepsItsStart) {
  char name[] = "/tmp/output-test-XXXXXX";
  close(mkstemp(name));
  std::string lines;
  for (int i = 0; i < 650; ++i) lines += std::string(99, 'a' + i % 26) + "\n";  // 65,000 bytes
  const std::string start = "half ", rest(1000, 'r');
  const auto run = [&] {
    const int fd = open(name, O_WRONLY | O_TRUNC);
    dup2(fd, 1);
    close(fd);
    output_to_stream(nullptr);
    for (std::size_t at = 0; at < lines.size(); at += 100) {
      output_append(lines.data() + at, 99);
      output_line_end();
    }
    output_append(start.data(), start.size());
    // 1,000 bytes more do not fit the 65,536 of the buffer: its 65,000
    // bytes of whole lines are written first.
    output_append(rest.data(), rest.size());
    output_line_end();
    output_flush();
    std::_Exit(0);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^$");
  const std::string written = read_file(name), expected = lines + start + rest + "\n";
  const auto diff = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
  EXPECT_TRUE(diff.first == written.end() && diff.second == expected.end())
      << "first difference at byte " << (diff.first - written.begin());
  unlink(name);
}

// A stream that takes nothing: each write fails as a file past its size
// limit does.
ssize_t refuse_as_too_large(void*, const char*, std::size_t) {
  errno = EFBIG;
  return -1;
}

TEST(OutputToAStream, AFailedWriteIsSaidWithItsOwnError) {
  const auto run = [] {
    std::FILE* refusing = fopencookie(nullptr, "w", {nullptr, refuse_as_too_large, nullptr, nullptr});
    output_to_stream(refusing);
    // A row longer than the stream's buffer: the write itself fails, not a
    // later flush.
    const std::string row(1 << 16, 'r');
    output_append(row.data(), row.size());
    output_line_end();
    output_flush();
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(kExitWriteError),
              "^[a-z_]+: cannot write standard output: File too large\n$");
}

}  // namespace
