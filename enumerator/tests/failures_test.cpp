// The ends of the program on a failed allocation or an error of the
// big-integer library: every whole line of the output buffer is written,
// nothing of the line being built, and one line goes to standard error.
#include "failures.h"

#include <NTL/ZZ.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <new>
#include <string>

#include "console.h"
#include "exit_status.h"
#include "sanitizer.h"
#include "test_io.h"

namespace {

// Output to a regular file, as `program > file`, so that the buffer is written
// only when it fills or the program ends.
void write_to_file(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  close(fd);
  output_to_stream(nullptr);
}

// Two rows of three values, one of 20,000 values (longer than the buffer at
// start), and a row that is still being built when the program ends.
void write_rows_then_part_of_one() {
  NTL::Vec<NTL::ZZ> values;
  values.SetLength(20001);
  for (long j = 1; j <= 20000; ++j) values[j] = 1000000 + j;
  write_solution_row(1, values, 3);
  write_solution_row(2, values, 20000);
  write_text("\t \t \t 3  :      ");
  write_zz(values[1]);
}

std::string expected_rows() {
  std::string text = "\t \t \t 1  :      1000001\t \t1000002\t \t1000003\t \t\n\t \t \t 2  :      ";
  for (long j = 1; j <= 20000; ++j) text += std::to_string(1000000 + j) + "\t \t";
  return text + "\n";
}

// The rows are long: only where they differ is shown.
void expect_whole_rows(const std::string& path) {
  const std::string written = read_file(path), expected = expected_rows();
  EXPECT_EQ(written.size(), expected.size());
  const auto diff = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
  EXPECT_TRUE(diff.first == written.end() && diff.second == expected.end())
      << "first difference at byte " << (diff.first - written.begin());
}

class Failures : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/failures-out-XXXXXX";
    close(mkstemp(name));
    path_ = name;
  }
  void TearDown() override { unlink(path_.c_str()); }
  std::string path_;
};

TEST_F(Failures, OutOfMemoryWritesTheWholeRowsAndSaysSo) {
  const struct {
    const char* what;
    void (*fail)();
  } cases[] = {
      {"operator new",
       [] {
         volatile std::size_t absurd = SIZE_MAX / 2;
         void* volatile block = ::operator new(absurd);
         ::operator delete(block);
       }},
      {"the big-integer library", [] { NTL::MemoryError(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
#ifdef UNDER_ADDRESS_SANITIZER
    // The sanitizer's own allocator reports an absurd size instead of failing.
    if (c.fail == cases[0].fail) continue;
#endif
    EXPECT_EXIT(
        {
          write_to_file(path_);
          install_failure_handlers();
          write_rows_then_part_of_one();
          c.fail();
        },
        ::testing::ExitedWithCode(kExitOutOfMemory), "^[a-z_]+: out of memory\n$");
    expect_whole_rows(path_);
  }
}

TEST_F(Failures, LibraryErrorWritesTheWholeRowsBeforeTheAbort) {
  EXPECT_EXIT(
      {
        write_to_file(path_);
        install_failure_handlers();
        write_rows_then_part_of_one();
        NTL::TerminalError("division by zero");
      },
      ::testing::KilledBySignal(SIGABRT), "^division by zero\n$");
  expect_whole_rows(path_);
  // With standard error on the same file (2>&1), the library's message comes
  // after the rows, not in front of them.
  EXPECT_EXIT(
      {
        write_to_file(path_);
        dup2(1, 2);
        install_failure_handlers();
        write_rows_then_part_of_one();
        NTL::TerminalError("division by zero");
      },
      ::testing::KilledBySignal(SIGABRT), "^$");
  const std::string written = read_file(path_);
  EXPECT_EQ(written.size(), expected_rows().size() + 17);
  EXPECT_EQ(written.substr(expected_rows().size()), "division by zero\n");
}

// The library's message is a line like any other on standard error: at most
// 512 bytes with its line feed.
TEST_F(Failures, ALongLibraryMessageIsCutToALine) {
  const std::string message(600, 'm');
  EXPECT_EXIT(
      {
        write_to_file(path_);
        install_failure_handlers();
        NTL::TerminalError(message.c_str());
      },
      ::testing::KilledBySignal(SIGABRT), "^" + message.substr(0, 511) + "\n$");
}

// The line of a fatal end waits on a standard error that nobody reads (a
// full pipe whose reader never reads) with no signal held: SIGALRM, whose
// default action ends the process, still ends it there. The whole rows to the
// file are written before.
TEST_F(Failures, TheLineWaitsOnAFullPipeWithNoSignalHeld) {
  const struct {
    const char* what;
    void (*fail)();
  } cases[] = {
      {"out of memory", [] { NTL::MemoryError(); }},
      {"another error of the library", [] { NTL::TerminalError("division by zero"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          write_to_file(path_);
          install_failure_handlers();
          write_rows_then_part_of_one();
          int ends[2];
          if (pipe(ends) != 0) std::_Exit(3);
          fcntl(ends[1], F_SETFL, O_NONBLOCK);
          const std::string block(4096, 'f');
          while (write(ends[1], block.data(), block.size()) > 0) {
          }
          fcntl(ends[1], F_SETFL, 0);
          dup2(ends[1], 2);
          // Should a held signal never come, a watchdog ends the wait.
          const pid_t self = getpid();
          if (fork() == 0) {
            for (int i = 0; i < 200 && getppid() == self; ++i) usleep(100000);
            if (getppid() == self) kill(self, SIGKILL);
            std::_Exit(0);
          }
          sigset_t alarm_only;
          sigemptyset(&alarm_only);
          sigaddset(&alarm_only, SIGALRM);
          sigprocmask(SIG_UNBLOCK, &alarm_only, nullptr);
          std::signal(SIGALRM, SIG_DFL);
          alarm(1);
          c.fail();
        },
        ::testing::KilledBySignal(SIGALRM), "");
    expect_whole_rows(path_);
  }
}

}  // namespace
