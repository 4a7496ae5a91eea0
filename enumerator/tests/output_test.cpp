// A write to a regular file that fails part way through a row: the part that
// went out is cut from the file again, and when that cut fails too, the line
// on standard error says so.
#include "output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "exit_status.h"
#include "test_io.h"

namespace {

// Set in a death test's child: the file cannot be cut.
int ftruncate_error = 0;

}  // namespace

// Stands in for the C library's ftruncate in this test program, so that a
// cut can be made to fail.
extern "C" int ftruncate(int fd, off_t length) {
  if (ftruncate_error != 0) {
    errno = ftruncate_error;
    return -1;
  }
  return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

namespace {

// Standard output to a file that may hold no more than `limit` bytes, as
// under `ulimit -f`; SIGXFSZ ignored, as the programs set it.
void write_to_limited_file(const std::string& path, rlim_t limit) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  close(fd);
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit size{limit, limit};
  setrlimit(RLIMIT_FSIZE, &size);
  output_to_stream(nullptr);
}

// Two lines of 100 bytes, then one of 200 that a limit of 300 bytes cuts.
// (The limit is also that of the death test's own capture of standard
// error, which takes the message in full.)
const std::string kFirst = std::string(99, 'a') + "\n", kSecond = std::string(99, 'b') + "\n",
                  kThird = std::string(199, 'c') + "\n";
constexpr rlim_t kLimit = 300;

void write_lines_past_the_limit() {
  for (const std::string* line : {&kFirst, &kSecond, &kThird}) {
    output_append(line->data(), line->size() - 1);
    output_line_end();
  }
  output_flush();
}

TEST(OutputToAFullFile, ThePartOfARowWrittenIsCutAgain) {
  char name[] = "/tmp/output-test-XXXXXX";
  close(mkstemp(name));
  const struct {
    const char* what;
    int cut_error;
    const char* message;
    std::string left;
  } cases[] = {
      {"the cut succeeds", 0, "^[a-z_]+: cannot write standard output: File too large\n$", kFirst + kSecond},
      {"the cut fails", EPERM,
       "^[a-z_]+: cannot write standard output: File too large; the row it cut short stays in the file: "
       "Operation not permitted\n$",
       kFirst + kSecond + kThird.substr(0, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          ftruncate_error = c.cut_error;
          write_to_limited_file(name, kLimit);
          write_lines_past_the_limit();
        },
        ::testing::ExitedWithCode(kExitWriteError), c.message);
    EXPECT_EQ(read_file(name), c.left);
  }
  unlink(name);
}

}  // namespace
