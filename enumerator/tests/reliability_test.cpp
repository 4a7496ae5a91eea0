// Both real programs under the conditions a careful console tool must stand:
// output that cannot be written, interrupts, a memory limit and answer files
// with CRLF line ends. No row is lost and no failure passes for success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "transcript.h"

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

constexpr int kWriteError = 74;
// Longest wait for a program that has to end or to show progress; a program
// that never ends is caught by it, the speed of one that does is not judged.
constexpr auto kPatience = std::chrono::seconds(60);

// Where the child's standard output goes.
enum class Out { kPipe, kFile, kDevFull, kClosed };

struct Child {
  pid_t pid = -1;
  int out_fd = -1;  // read end of its output pipe (Out::kPipe)
  int in_fd = -1;   // write end of its input pipe, when input stays open
};

struct Launch {
  const char* program;
  std::string input;
  Out out = Out::kPipe;
  std::string out_path = {};     // Out::kFile
  bool keep_input_open = false;  // input through a pipe left open
  bool ignore_sigpipe = false;   // as `trap '' PIPE` in the parent shell
  rlim_t address_space = 0;      // ulimit -v, in bytes; 0 = none
  rlim_t file_size = 0;          // largest file it may write; 0 = none
};

std::string temp_path(const char* stem) {
  char path[64];
  std::snprintf(path, sizeof path, "/tmp/%s-XXXXXX", stem);
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  return path;
}

Child launch(const Launch& l, const std::string& err_path) {
  const std::string in_path = temp_path("reliability-in");
  std::ofstream(in_path, std::ios::binary) << l.input;
  const int in_file = open(in_path.c_str(), O_RDONLY);
  unlink(in_path.c_str());
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1};
  if (l.keep_input_open && pipe(in_pipe) != 0) throw std::runtime_error("pipe");
  if (l.out == Out::kPipe && pipe(out_pipe) != 0) throw std::runtime_error("pipe");
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    if (l.keep_input_open) {
      dup2(in_pipe[0], 0);
      close(in_pipe[0]);
      close(in_pipe[1]);
    } else {
      dup2(in_file, 0);
    }
    close(in_file);
    const int err = open(err_path.c_str(), O_WRONLY | O_TRUNC);
    dup2(err, 2);
    close(err);
    switch (l.out) {
      case Out::kPipe:
        dup2(out_pipe[1], 1);
        close(out_pipe[0]);
        close(out_pipe[1]);
        break;
      case Out::kFile: {
        const int out = open(l.out_path.c_str(), O_WRONLY | O_TRUNC);
        dup2(out, 1);
        close(out);
        break;
      }
      case Out::kDevFull: {
        const int out = open("/dev/full", O_WRONLY);
        dup2(out, 1);
        close(out);
        break;
      }
      case Out::kClosed:
        close(1);
        break;
    }
    if (l.ignore_sigpipe) std::signal(SIGPIPE, SIG_IGN);
    if (l.file_size != 0) {
      std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
      const rlimit limit{l.file_size, l.file_size};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (l.address_space != 0) {
      const rlimit limit{l.address_space, l.address_space};
      setrlimit(RLIMIT_AS, &limit);
    }
    execl(l.program, l.program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in_file);
  if (l.keep_input_open) {
    close(in_pipe[0]);
    child.in_fd = in_pipe[1];
    if (write(child.in_fd, l.input.data(), l.input.size()) != static_cast<ssize_t>(l.input.size())) {
      throw std::runtime_error("cannot write input");
    }
  }
  if (l.out == Out::kPipe) {
    close(out_pipe[1]);
    child.out_fd = out_pipe[0];
  }
  return child;
}

// Waits for the child to end, killing it when it takes beyond all patience.
// Returns the wait status, or -1 when it had to be killed.
int wait_for(const Child& child) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int wstatus = 0;
  while (waitpid(child.pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child.pid, SIGKILL);
      waitpid(child.pid, &wstatus, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return wstatus;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int exit_status(int wstatus) { return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1; }

// Scripts: English, no explanations, then one calculation of type 1 with
// P/Q = 1 (or of the minimal-length finder).
const std::string kListN6 = "2\n0\n1\n6\n1\n1\n0\n0\n0\n";   // n = 6, all listed, then the end
const std::string kListN8 = "2\n0\n1\n8\n1\n1\n0\n0\n";      // n = 8, all listed: hours of rows
const std::string kCountN8 = "2\n0\n1\n8\n1\n1\n0\n-2\n";    // n = 8, every second row
const std::string kPauseN8 = "2\n0\n1\n8\n1\n1\n0\n1\n";     // n = 8, a pause after row 1
const std::string kMinimal7of15 = "2\n0\n7\n15\n0\n0\n0\n";  // 7/15: its three-term expansions

TEST(WriteErrors, EndTheProgramWithTheirOwnStatus) {
  const std::string listing_file = temp_path("reliability-out");
  struct Case {
    const char* what;
    const char* program;
    std::string input;
    Out out;
    bool ignore_sigpipe;
    rlim_t file_size;
    std::string message;  // on standard error; empty: nothing
  } cases[] = {
      {"tarvosk > /dev/full", TARVOSK_PATH, kListN6, Out::kDevFull, false, 0, std::strerror(ENOSPC)},
      {"brelmit > /dev/full", BRELMIT_PATH, kMinimal7of15, Out::kDevFull, false, 0, std::strerror(ENOSPC)},
      {"tarvosk >&-", TARVOSK_PATH, kListN6, Out::kClosed, false, 0, std::strerror(EBADF)},
      {"brelmit >&-", BRELMIT_PATH, kMinimal7of15, Out::kClosed, false, 0, std::strerror(EBADF)},
      // A file that can take no more than 64 KiB, as on a full disk: the
      // listing is written through the buffer, not line by line.
      {"tarvosk listing to a full file", TARVOSK_PATH, kListN6, Out::kFile, false, 65536, std::strerror(EFBIG)},
      // The reader of the pipe goes away; SIGPIPE is ignored, so each write
      // fails with EPIPE. A listing of hours must end at the next row.
      {"trap '' PIPE; tarvosk | head", TARVOSK_PATH, kListN8, Out::kPipe, true, 0, ""},
  };
  const std::string normal = run_program(TARVOSK_PATH, kListN6).output;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string err_path = temp_path("reliability-err");
    Launch l{c.program, c.input, c.out};
    l.out_path = listing_file;
    l.ignore_sigpipe = c.ignore_sigpipe;
    l.file_size = c.file_size;
    const Child child = launch(l, err_path);
    if (child.out_fd >= 0) {
      char some[4096];
      ASSERT_GT(read(child.out_fd, some, sizeof some), 0);
      close(child.out_fd);
    }
    const int wstatus = wait_for(child);
    ASSERT_NE(wstatus, -1) << "the program did not end";
    EXPECT_EQ(exit_status(wstatus), kWriteError);
    const std::string errors = read_file(err_path);
    unlink(err_path.c_str());
    if (c.message.empty()) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    if (c.out == Out::kFile) {
      // What was written is the normal output up to the limit.
      const std::string written = read_file(listing_file);
      EXPECT_EQ(written.size(), c.file_size);
      EXPECT_EQ(normal.compare(0, written.size(), written), 0);
    }
  }
  unlink(listing_file.c_str());
}

// The rows of a table of eight unknowns after its header: each whole, with
// the numbers expected from the display option (every `every`-th, each then
// followed by an empty line when counting). Returns how many there are.
int check_whole_rows(const std::string& text, std::size_t from, int every) {
  const std::string tail = every > 1 ? "\n\n" : "\n";
  int rows = 0;
  std::size_t pos = from;
  while (pos < text.size()) {
    const std::string head = "\t \t \t " + std::to_string(rows * every + 1) + "  :      ";
    EXPECT_EQ(text.compare(pos, head.size(), head), 0) << "row " << rows + 1 << " at byte " << pos;
    const std::size_t end = text.find(tail, pos);
    EXPECT_NE(end, std::string::npos) << "row " << rows + 1 << " is cut";
    if (end == std::string::npos) break;
    const std::string values = text.substr(pos + head.size(), end - pos - head.size());
    EXPECT_EQ(std::count(values.begin(), values.end(), '\t'), 16) << "row " << rows + 1 << ": " << values;
    ++rows;
    pos = end + tail.size();
  }
  return rows;
}

TEST(Interrupts, EndWithTheSignalAndEveryRowWritten) {
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  struct Case {
    const char* what;
    std::string input;
    bool keep_input_open;
    std::string wait_for;  // in the file before the signal is sent
    int signal;
  } cases[] = {
      {"SIGINT during a count", kCountN8, false, "\t \t \t 3  :", SIGINT},
      {"SIGTERM during a count", kCountN8, false, "\t \t \t 3  :", SIGTERM},
      // Waiting for the answer at a pause, within the search.
      {"SIGINT at a pause", kPauseN8, true, fragments.at("t0"), SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out_path = temp_path("reliability-out");
    const std::string err_path = temp_path("reliability-err");
    Launch l{TARVOSK_PATH, c.input, Out::kFile};
    l.out_path = out_path;
    l.keep_input_open = c.keep_input_open;
    const Child child = launch(l, err_path);
    // Wait until some rows have reached the file, then interrupt.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::size_t before = 0;
    for (;;) {
      const std::string text = read_file(out_path);
      if (text.find(c.wait_for) != std::string::npos) {
        before = text.size();
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(before, 0u) << "no rows came";
    kill(child.pid, c.signal);
    const int wstatus = wait_for(child);
    if (child.in_fd >= 0) close(child.in_fd);
    ASSERT_NE(wstatus, -1) << "the program did not end";
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == c.signal) << "wait status " << wstatus;
    const std::string text = read_file(out_path);
    EXPECT_GE(text.size(), before);
    const bool counting = c.input == kCountN8;
    const std::string header = fragments.at(counting ? "t39" : "t38") + "\n\n";
    const std::size_t table = text.find(header);
    ASSERT_NE(table, std::string::npos);
    const std::size_t rows_end = counting ? text.size() : text.find(fragments.at("t0"));
    EXPECT_GE(check_whole_rows(text.substr(0, rows_end), table + header.size(), counting ? 2 : 1), 1);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
  }
}

TEST(MemoryLimit, HugeLengthIsRefusedNotAborted) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS, BRELMIT_FRAGMENTS});
  struct Case {
    const char* what;
    const char* program;
    std::string input;
    std::string output_end;  // the output ends with this when input runs out
  } cases[] = {
      // n is asked again, then the input ends.
      {"tarvosk n = 10^7", TARVOSK_PATH, "2\n0\n1\n10000000\n", fragments.at("t23") + fragments.at("t23")},
      {"tarvosk n = 10^8", TARVOSK_PATH, "2\n0\n1\n100000000\n", fragments.at("t23") + fragments.at("t23")},
      // Lowest n 10^7: the calculation ends with its message.
      {"brelmit lowest n 10^7", BRELMIT_PATH, "2\n0\n1\n2\n1\n2\n0\n0\n0\n10000000\n0\n",
       fragments.at("b34") + std::string(144, '-') + "\n\n" + fragments.at("b65")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string err_path = temp_path("reliability-err");
    Launch l{c.program, c.input, Out::kPipe};
    l.address_space = 200 * 1024 * 1024;
    const Child child = launch(l, err_path);
    std::string output;
    char buf[65536];
    for (ssize_t got; (got = read(child.out_fd, buf, sizeof buf)) > 0;)
      output.append(buf, static_cast<std::size_t>(got));
    close(child.out_fd);
    const int wstatus = wait_for(child);
    EXPECT_EQ(exit_status(wstatus), 2) << "wait status " << wstatus << ", " << read_file(err_path);
    EXPECT_GE(output.size(), c.output_end.size());
    EXPECT_EQ(
        output.compare(output.size() - std::min(output.size(), c.output_end.size()), std::string::npos, c.output_end),
        0);
    unlink(err_path.c_str());
  }
}

std::string with_crlf(const std::string& script) {
  std::string out;
  for (char c : script) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

TEST(CrlfAnswers, GiveTheSameRunAsLineFeeds) {
  // P = Q = 10^197: an answer of 198 digits, which with its CRLF still comes
  // in one read, as on a console that reads text mode.
  const std::string big = "1" + std::string(197, '0');
  const struct {
    const char* program;
    std::string script;
  } twins[] = {
      // Type 2, n = 3, P/Q = 1 listed; then type 1, n = 3, P/Q = 1 counted.
      {TARVOSK_PATH, "2\n0\n2\n3\n" + big + "\n" + big + "\n0\n0\n1\n1\n3\n1\n1\n0\n-2\n0\n"},
      // Explanations shown; 5/121 with constraints that leave all open, counted.
      {BRELMIT_PATH, "2\n1\n5\n121\n1\n2\n0\n0\n0\n0\n0\n-4\n0\n"},
  };
  for (const auto& twin : twins) {
    SCOPED_TRACE(twin.script);
    const RunResult lf = run_program(twin.program, twin.script);
    const RunResult crlf = run_program(twin.program, with_crlf(twin.script));
    EXPECT_EQ(lf.status, 1);
    EXPECT_EQ(crlf.status, 1);
    EXPECT_EQ(first_difference(lf.output, crlf.output), "");
  }
  // A carriage return anywhere but right before the line feed is a character
  // of the answer: both these n are refused, then 3 is taken.
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  const RunResult run = run_program(TARVOSK_PATH, "2\r\n0\r\n1\r\n3\r\r\n\r3\r\n3\r\n");
  EXPECT_EQ(run.status, 2);
  const std::string n_prompt = fragments.at("t23");
  int asked = 0;
  for (std::size_t pos = 0; (pos = run.output.find(n_prompt, pos)) != std::string::npos; pos += n_prompt.size()) {
    ++asked;
  }
  EXPECT_EQ(asked, 3);
  EXPECT_NE(run.output.find(fragments.at("t24")), std::string::npos) << "3 is taken at last";
}

}  // namespace
