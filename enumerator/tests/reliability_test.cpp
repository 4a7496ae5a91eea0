// Both real programs under the conditions a careful console tool must stand:
// output that cannot be written, interrupts, a memory limit and answer files
// with CRLF line ends. No row is lost and no failure passes for success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "machine_limits.h"
#include "memory_probe.h"
#include "sanitizer.h"
#include "transcript.h"

namespace {

constexpr int kWriteError = 74;
// Longest wait for a program that has to end or to show progress; a program
// that never ends is caught by it, the speed of one that does is not judged.
constexpr auto kPatience = std::chrono::seconds(60);

// Where the child's standard output goes, and where its input comes from.
enum class Out { kPipe, kNonBlockingPipe, kFile, kDevFull, kClosed };
enum class In { kFile, kOpenPipe, kNonBlockingPipe, kDirectory, kClosed };

struct Child {
  pid_t pid = -1;
  int out_fd = -1;         // read end of its output pipe
  int in_fd = -1;          // write end of its input pipe, when input stays open
  int out_writer_fd = -1;  // the test's copy of the write end of its output pipe (keep_out_writer)
};

struct Launch {
  const char* program;
  std::string input;
  Out out = Out::kPipe;
  std::string out_path = {};              // Out::kFile
  bool append = false;                    // Out::kFile opened as `>>`, not `>`
  bool read_write = false;                // Out::kFile opened as `1<>`: neither emptied nor appended to
  bool errors_to_out = false;             // standard error on standard output (2>&1)
  bool errors_appended = false;           // standard error opened as `2>>`, not `2>`
  bool ignore_sigpipe = false;            // as `trap '' PIPE` in the parent shell
  rlim_t address_space = 0;               // ulimit -v, in bytes; 0 = none
  rlim_t file_size = 0;                   // largest file it may write; 0 = kOutputCap
  std::vector<int> ignored_signals = {};  // as `trap '' INT ...` or nohup
  In in = In::kFile;
  std::vector<std::string> environment = {};  // "NAME=value" added to the child's
  std::string argv0 = {};                     // the name it is started under (exec -a); empty: its path
  bool keep_out_writer = false;               // the test keeps a copy of the output pipe's write end
  bool traced = false;                        // stops at its start for the test's ptrace
  int err_fd = -1;                            // standard error onto this descriptor, not the error file
  std::string written_first = {};             // written through the output's description before the
                                              // program starts: { printf ...; exec program; } >file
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
  const In in = l.in;
  const bool input_pipe = in == In::kOpenPipe || in == In::kNonBlockingPipe;
  const bool output_pipe = l.out == Out::kPipe || l.out == Out::kNonBlockingPipe;
  if (input_pipe && pipe(in_pipe) != 0) throw std::runtime_error("pipe");
  if (output_pipe && pipe(out_pipe) != 0) throw std::runtime_error("pipe");
  // A descriptor inherited non-blocking, as from a parent built on an event
  // loop: the flag belongs to the pipe, so the child sees it.
  if (in == In::kNonBlockingPipe) fcntl(in_pipe[0], F_SETFL, O_NONBLOCK);
  if (l.out == Out::kNonBlockingPipe) fcntl(out_pipe[1], F_SETFL, O_NONBLOCK);
  const std::string name = l.argv0.empty() ? std::string(l.program) : l.argv0;
  Child child;
  child.pid = fork();
  if (child.pid == 0) {
    reset_signal_state();
    // Puts `fd` in the place of `target`.
    const auto move_to = [](int fd, int target) {
      dup2(fd, target);
      close(fd);
    };
    switch (in) {
      case In::kFile:
        dup2(in_file, 0);
        break;
      case In::kOpenPipe:
      case In::kNonBlockingPipe:
        close(in_pipe[1]);
        move_to(in_pipe[0], 0);
        break;
      case In::kDirectory:
        move_to(open("/", O_RDONLY | O_DIRECTORY), 0);
        break;
      case In::kClosed:
        close(0);
        break;
    }
    close(in_file);
    if (l.err_fd >= 0) {
      dup2(l.err_fd, 2);
    } else {
      move_to(open(err_path.c_str(), O_WRONLY | (l.errors_appended ? O_APPEND : O_TRUNC)), 2);
    }
    switch (l.out) {
      case Out::kPipe:
      case Out::kNonBlockingPipe:
        close(out_pipe[0]);
        move_to(out_pipe[1], 1);
        break;
      case Out::kFile:
        move_to(open(l.out_path.c_str(), O_WRONLY | (l.append ? O_APPEND : l.read_write ? 0 : O_TRUNC)), 1);
        break;
      case Out::kDevFull:
        move_to(open("/dev/full", O_WRONLY), 1);
        break;
      case Out::kClosed:
        close(1);
        break;
    }
    if (l.errors_to_out) dup2(1, 2);
    if (!l.written_first.empty() &&
        write(1, l.written_first.data(), l.written_first.size()) != static_cast<ssize_t>(l.written_first.size())) {
      _exit(126);
    }
    if (l.ignore_sigpipe) std::signal(SIGPIPE, SIG_IGN);
    for (int sig : l.ignored_signals) std::signal(sig, SIG_IGN);
    for (const std::string& variable : l.environment) putenv(const_cast<char*>(variable.c_str()));
    // Files are capped as run_program caps a pipe, so that a program that no
    // longer ends cannot fill the disk. SIGXFSZ keeps its default action,
    // which kills: the program itself must make a write past the limit fail.
    const rlim_t file_size = l.file_size != 0 ? l.file_size : kOutputCap;
    const rlimit limit{file_size, file_size};
    setrlimit(RLIMIT_FSIZE, &limit);
    if (l.address_space != 0) {
      const rlimit limit{l.address_space, l.address_space};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (l.traced) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execl(l.program, name.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in_file);
  if (input_pipe) {
    close(in_pipe[0]);
    child.in_fd = in_pipe[1];
    if (write(child.in_fd, l.input.data(), l.input.size()) != static_cast<ssize_t>(l.input.size())) {
      throw std::runtime_error("cannot write input");
    }
  }
  if (output_pipe) {
    if (l.keep_out_writer) {
      child.out_writer_fd = out_pipe[1];
    } else {
      close(out_pipe[1]);
    }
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

// Reads a pipe to its end, or to kOutputCap, then closes it.
std::string read_all(int fd) {
  std::string text;
  char buf[65536];
  for (ssize_t got; text.size() <= kOutputCap && (got = read(fd, buf, sizeof buf)) > 0;) {
    text.append(buf, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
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
      // A file that can take no more than 64 KiB (ulimit -f), as on a full
      // disk: the listing is written through the buffer, not line by line,
      // and the write that meets the limit takes part of a row.
      {"tarvosk listing to a full file", TARVOSK_PATH, kListN6, Out::kFile, false, 65536, std::strerror(EFBIG)},
      // The same file opened for append, after another program's text.
      {"tarvosk listing appended to a full file", TARVOSK_PATH, kListN6, Out::kFile, false, 65536,
       std::strerror(EFBIG)},
      // The reader of the pipe goes away; SIGPIPE is ignored, so each write
      // fails with EPIPE. A listing of hours must end at the next row.
      {"trap '' PIPE; tarvosk | head", TARVOSK_PATH, kListN8, Out::kPipe, true, 0, ""},
  };
  const std::string normal = run_program(TARVOSK_PATH, kListN6).output;
  const std::string earlier = "what another program wrote\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string err_path = temp_path("reliability-err");
    Launch l{c.program, c.input, c.out};
    l.out_path = listing_file;
    l.append = std::strstr(c.what, "appended") != nullptr;
    if (l.append) std::ofstream(listing_file, std::ios::binary) << earlier;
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
      // What was written is the normal output up to the last whole row that
      // fits: the part of the next row that the limit let through is cut.
      std::string written = read_file(listing_file);
      if (l.append) {
        ASSERT_EQ(written.compare(0, earlier.size(), earlier), 0) << "the earlier text is lost";
        written.erase(0, earlier.size());
      }
      EXPECT_LE(written.size() + (l.append ? earlier.size() : 0), c.file_size);
      EXPECT_GT(written.size() + (l.append ? earlier.size() : 0), c.file_size - 100) << "whole rows are missing";
      EXPECT_EQ(normal.compare(0, written.size(), written), 0);
      EXPECT_EQ(written.back(), '\n') << "the output ends inside a row";
    }
  }
  unlink(listing_file.c_str());
}

// The rows of a table after `from`: each whole, numbered from `first` on with
// the step expected from the display option (every `every`-th, each then
// followed by an empty line when counting), and `values` values each. Returns
// how many there are.
int check_whole_rows(const std::string& text, std::size_t from, int every, int first = 1, int values = 8) {
  int rows = 0;
  std::size_t pos = from;
  while (pos < text.size()) {
    const std::string head = "\t \t \t " + std::to_string(first + rows * every) + "  :      ";
    EXPECT_EQ(text.compare(pos, head.size(), head), 0) << "row " << rows + 1 << " at byte " << pos;
    const std::size_t end = text.find('\n', pos);
    EXPECT_NE(end, std::string::npos) << "row " << rows + 1 << " is cut";
    if (end == std::string::npos) break;
    const std::string row = text.substr(pos + head.size(), end - pos - head.size());
    EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 2 * values) << "row " << rows + 1 << ": " << row;
    ++rows;
    pos = end + 1;
    // The empty line after a row when counting is a line of its own: the
    // output may end before it.
    if (every > 1 && pos < text.size()) {
      EXPECT_EQ(text[pos], '\n') << "row " << rows << " has no empty line after it";
      ++pos;
    }
  }
  return rows;
}

// The state of a process as /proc shows it: 'R' running, 'S' sleeping, 'T'
// stopped, 'Z' ended; 0 when it is gone.
char process_state(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(") ");
  return paren == std::string::npos ? 0 : stat[paren + 2];
}

// A figure of /proc/<pid>/status in KiB: "VmRSS" (resident memory) or
// "VmHWM" (the most it has held since it started); -1 when it is gone.
long status_kib(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string head = field + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, head.size(), head) == 0) return std::stol(line.substr(head.size()));
  }
  return -1;
}

// Whether the file ends with `text`; only its last bytes are read.
bool file_ends_with(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (!in || size < static_cast<std::streamoff>(text.size())) return false;
  std::string tail(text.size(), '\0');
  in.seekg(size - static_cast<std::streamoff>(text.size()));
  in.read(&tail[0], static_cast<std::streamsize>(tail.size()));
  return in && tail == text;
}

// Waits until `ready` holds; false when it never did.
template <typename Ready>
bool wait_until(Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Looks for `text` in a file that grows as the program writes it, reading
// only what came since the last look: each look searches the new bytes with
// the last text.size() - 1 bytes before them, so that a match split between
// two looks is found too.
class FileWatch {
 public:
  FileWatch(const std::string& path, std::string text) : fd_(open(path.c_str(), O_RDONLY)), text_(std::move(text)) {}
  ~FileWatch() {
    if (fd_ >= 0) close(fd_);
  }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Whether the text has come by now.
  bool found() {
    char buf[65536];
    for (ssize_t got; !found_ && (got = pread(fd_, buf, sizeof buf, offset_)) > 0; offset_ += got) {
      window_.append(buf, static_cast<std::size_t>(got));
      found_ = window_.find(text_) != std::string::npos;
      if (window_.size() >= text_.size()) window_.erase(0, window_.size() - text_.size() + 1);
    }
    return found_;
  }

 private:
  int fd_;
  std::string text_;
  std::string window_;  // the bytes not yet searched, after the last ones that were
  off_t offset_ = 0;
  bool found_ = false;
};

int bytes_in_pipe(int fd) {
  int count = 0;
  return ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

// A pipe that nobody reads is full, and its writer waits on it.
bool writer_blocked(const Child& child) {
  return bytes_in_pipe(child.out_fd) > 60000 && process_state(child.pid) == 'S';
}

// BRELMIT: 1/1 with type 1 and lowest n 8: the first row, the K question
// (answered 0), then every row of hours of them.
const std::string kMinimalListN8 = "2\n0\n1\n1\n1\n1\n0\n0\n0\n8\n0\n0\n";
// BRELMIT: 1/10^10, type 2, N = 19,999,999,990, highest n 2: its first search
// step slides the window over about 10^10 values, which takes minutes.
const std::string kMinimalLongStep = "2\n0\n1\n10000000000\n1\n2\n0\n19999999990\n0\n0\n2\n0\n";

// What the test waits for before it sends the signals.
enum class Until {
  kText,     // `text` in the output file
  kRunning,  // `text` in the output file, and the program busy computing
  kBlocked,  // the output pipe full, and the program waiting on it
};

TEST(StopSignals, EndTheProgramAtOnceInEveryStateWithWholeRows) {
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS, BRELMIT_FRAGMENTS});
  const std::string tarvosk_table = fragments.at("t38") + "\n\n";
  const std::string k_question = fragments.at("b6");
  struct Case {
    const char* what;
    const char* program;
    std::string input;
    In in;
    Out out;
    Until until;
    std::string text;          // waited for (Until::kText, Until::kRunning)
    std::vector<int> signals;  // sent in this order; several come together
    // The output file: the rows after `rows_after`, numbered from `first` by
    // `every`, up to `rows_end` (or the end of the file); without rows, the
    // file ends with `text`.
    std::string rows_after;
    int first;
    int every;
    std::string rows_end;
  } cases[] = {
      {"SIGINT during a count",
       TARVOSK_PATH,
       kCountN8,
       In::kFile,
       Out::kFile,
       Until::kText,
       "\t \t \t 3  :",
       {SIGINT},
       fragments.at("t39") + "\n\n",
       1,
       2,
       ""},
      {"SIGTERM during a listing",
       TARVOSK_PATH,
       kListN8,
       In::kFile,
       Out::kFile,
       Until::kText,
       "\t \t \t 3  :",
       {SIGTERM},
       tarvosk_table,
       1,
       1,
       ""},
      {"SIGHUP during a listing",
       TARVOSK_PATH,
       kListN8,
       In::kFile,
       Out::kFile,
       Until::kText,
       "\t \t \t 3  :",
       {SIGHUP},
       tarvosk_table,
       1,
       1,
       ""},
      {"SIGINT and SIGTERM together during a listing",
       TARVOSK_PATH,
       kListN8,
       In::kFile,
       Out::kFile,
       Until::kText,
       "\t \t \t 3  :",
       {SIGINT, SIGTERM},
       tarvosk_table,
       1,
       1,
       ""},
      {"SIGINT at a pause",
       TARVOSK_PATH,
       kPauseN8,
       In::kOpenPipe,
       Out::kFile,
       Until::kText,
       fragments.at("t0"),
       {SIGINT},
       tarvosk_table,
       1,
       1,
       fragments.at("t0")},
      {"SIGTERM at a question",
       TARVOSK_PATH,
       "2\n0\n1\n",
       In::kOpenPipe,
       Out::kFile,
       Until::kText,
       fragments.at("t23"),
       {SIGTERM},
       "",
       0,
       0,
       ""},
      {"minimal length: SIGHUP during a listing",
       BRELMIT_PATH,
       kMinimalListN8,
       In::kFile,
       Out::kFile,
       Until::kText,
       "\t \t \t 3  :",
       {SIGHUP},
       k_question + "\n\n",
       2,
       1,
       ""},
      {"minimal length: SIGTERM, SIGINT and SIGHUP together during a listing",
       BRELMIT_PATH,
       kMinimalListN8,
       In::kFile,
       Out::kFile,
       Until::kText,
       "\t \t \t 3  :",
       {SIGTERM, SIGINT, SIGHUP},
       k_question + "\n\n",
       2,
       1,
       ""},
      {"minimal length: SIGINT during a step of minutes",
       BRELMIT_PATH,
       kMinimalLongStep,
       In::kFile,
       Out::kFile,
       Until::kRunning,
       fragments.at("b30"),
       {SIGINT},
       "",
       0,
       0,
       ""},
      {"SIGTERM while a write waits on a pipe nobody reads",
       TARVOSK_PATH,
       kListN8,
       In::kFile,
       Out::kPipe,
       Until::kBlocked,
       "",
       {SIGTERM},
       "",
       0,
       0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out_path = temp_path("reliability-out");
    const std::string err_path = temp_path("reliability-err");
    Launch l{c.program, c.input, c.out};
    l.out_path = out_path;
    l.in = c.in;
    // The listings write on until the signal comes, some 6 MB a second: a
    // test that is not scheduled for a while after it has seen row 3 must
    // not find them ended at the file cap. 64 MiB leave ten seconds, and
    // fit a small machine whose /tmp is in memory.
    l.file_size = 64 << 20;
    const Child child = launch(l, err_path);
    FileWatch watch(out_path, c.text);
    bool ready = false;
    switch (c.until) {
      case Until::kText:
        ready = wait_until([&] { return watch.found(); });
        break;
      case Until::kRunning:
        ready = wait_until([&] { return watch.found() && process_state(child.pid) == 'R'; });
        break;
      case Until::kBlocked:
        ready = wait_until([&] { return writer_blocked(child); });
        break;
    }
    EXPECT_TRUE(ready) << "the state to interrupt never came";
    if (c.signals.size() > 1) {
      // Stopped, the program takes every signal at once when it goes on.
      kill(child.pid, SIGSTOP);
      EXPECT_TRUE(wait_until([&] { return process_state(child.pid) == 'T'; }));
    }
    for (int sig : c.signals) kill(child.pid, sig);
    if (c.signals.size() > 1) kill(child.pid, SIGCONT);
    const int wstatus = wait_for(child);
    if (child.in_fd >= 0) close(child.in_fd);
    if (child.out_fd >= 0) close(child.out_fd);
    ASSERT_NE(wstatus, -1) << "the program did not end";
    ASSERT_TRUE(WIFSIGNALED(wstatus)) << "wait status " << wstatus;
    EXPECT_NE(std::find(c.signals.begin(), c.signals.end(), WTERMSIG(wstatus)), c.signals.end())
        << "ended by signal " << WTERMSIG(wstatus);
    if (c.out == Out::kFile) {
      const std::string text = read_file(out_path);
      if (c.rows_after.empty()) {
        EXPECT_GE(text.size(), c.text.size());
        EXPECT_EQ(text.compare(text.size() - std::min(text.size(), c.text.size()), std::string::npos, c.text), 0)
            << "the output does not end with what was waited for";
      } else {
        const std::size_t table = text.find(c.rows_after);
        ASSERT_NE(table, std::string::npos);
        const std::size_t from = table + c.rows_after.size();
        const std::size_t rows_end = c.rows_end.empty() ? text.size() : text.find(c.rows_end, from);
        EXPECT_GE(check_whole_rows(text.substr(0, rows_end), from, c.every, c.first), 1);
      }
    }
    unlink(out_path.c_str());
    unlink(err_path.c_str());
  }
}

TEST(StopSignals, IgnoredAtStartStayIgnored) {
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  // n = 6 with a pause after row 1: the signals come at the pause; then K = 0
  // lists the rest, and 0 ends the program.
  const std::string script = "2\n0\n1\n6\n1\n1\n0\n1\n";
  const std::string rest = "0\n0\n";
  const std::string whole_run = run_program(TARVOSK_PATH, script + rest).output;
  struct Case {
    const char* what;
    std::vector<int> ignored;
    std::vector<int> sent;
    int ends_by;  // 0: the run goes on to its normal end
  } cases[] = {
      {"nohup and trap '' INT TERM", {SIGINT, SIGTERM, SIGHUP}, {SIGINT, SIGTERM, SIGHUP}, 0},
      {"a background job of a script: SIGINT ignored, SIGTERM not", {SIGINT}, {SIGINT, SIGTERM}, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out_path = temp_path("reliability-out");
    const std::string err_path = temp_path("reliability-err");
    Launch l{TARVOSK_PATH, script, Out::kFile};
    l.out_path = out_path;
    l.in = In::kOpenPipe;
    l.ignored_signals = c.ignored;
    const Child child = launch(l, err_path);
    ASSERT_TRUE(wait_until([&] { return read_file(out_path).find(fragments.at("t0")) != std::string::npos; }));
    // Signals are taken before the program reads what follows them.
    for (int sig : c.sent) kill(child.pid, sig);
    EXPECT_EQ(write(child.in_fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(child.in_fd);
    const int wstatus = wait_for(child);
    ASSERT_NE(wstatus, -1) << "the program did not end";
    if (c.ends_by == 0) {
      EXPECT_EQ(exit_status(wstatus), 1) << "wait status " << wstatus;
      EXPECT_EQ(first_difference(whole_run, read_file(out_path)), "");
    } else {
      EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == c.ends_by) << "wait status " << wstatus;
    }
    unlink(out_path.c_str());
    unlink(err_path.c_str());
  }
}

TEST(SlowReaders, NonBlockingOutputLosesNothing) {
  // A parent built on an event loop hands down a non-blocking pipe and reads
  // it when it can: here only once the program has filled it and waits.
  const std::string normal = run_program(TARVOSK_PATH, kListN6).output;
  const std::string err_path = temp_path("reliability-err");
  const Child child = launch(Launch{TARVOSK_PATH, kListN6, Out::kNonBlockingPipe}, err_path);
  EXPECT_TRUE(wait_until([&] {
    const char state = process_state(child.pid);
    return bytes_in_pipe(child.out_fd) > 60000 && (state == 'S' || state == 'Z');
  }));
  const std::string output = read_all(child.out_fd);
  const int wstatus = wait_for(child);
  EXPECT_EQ(exit_status(wstatus), 1) << read_file(err_path);
  EXPECT_EQ(first_difference(normal, output), "");
  unlink(err_path.c_str());
}

TEST(ReadErrors, EndAsEndOfInputDoesButSayWhy) {
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  struct Case {
    const char* what;
    const char* program;
    In in;
    std::string message;  // on standard error; empty: nothing
  } cases[] = {
      {"tarvosk < /", TARVOSK_PATH, In::kDirectory, std::strerror(EISDIR)},
      {"brelmit < /", BRELMIT_PATH, In::kDirectory, std::strerror(EISDIR)},
      {"tarvosk <&-", TARVOSK_PATH, In::kClosed, std::strerror(EBADF)},
      {"tarvosk < /dev/null", TARVOSK_PATH, In::kFile, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string err_path = temp_path("reliability-err");
    Launch l{c.program, "", Out::kPipe};
    l.in = c.in;
    const Child child = launch(l, err_path);
    const std::string output = read_all(child.out_fd);
    const int wstatus = wait_for(child);
    EXPECT_EQ(exit_status(wstatus), 2) << "wait status " << wstatus;
    // The language menu, and nothing after it.
    EXPECT_EQ(output.size(), 231u);
    const std::string errors = read_file(err_path);
    if (c.message.empty()) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_NE(errors.find("cannot read standard input: " + c.message), std::string::npos) << errors;
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    unlink(err_path.c_str());
  }
}

TEST(SlowWriters, NonBlockingInputIsWaitedFor) {
  // The answers come through a non-blocking pipe, and only once the language
  // menu is out: the program waits for them instead of taking end of input.
  const std::string expected = run_program(TARVOSK_PATH, kListN6).output;
  const std::string out_path = temp_path("reliability-out");
  const std::string err_path = temp_path("reliability-err");
  Launch l{TARVOSK_PATH, "", Out::kFile};
  l.out_path = out_path;
  l.in = In::kNonBlockingPipe;
  const Child child = launch(l, err_path);
  EXPECT_TRUE(wait_until([&] { return read_file(out_path).size() == 231 && process_state(child.pid) == 'S'; }));
  EXPECT_EQ(write(child.in_fd, kListN6.data(), kListN6.size()), static_cast<ssize_t>(kListN6.size()));
  close(child.in_fd);
  const int wstatus = wait_for(child);
  EXPECT_EQ(exit_status(wstatus), 1) << read_file(err_path);
  EXPECT_EQ(first_difference(expected, read_file(out_path)), "");
  unlink(out_path.c_str());
  unlink(err_path.c_str());
}

// Reads what the child writes next into `output`: 1 when something came, 0
// at its end, -1 when nothing came by the deadline or the output has
// outgrown kOutputCap.
int read_some(int fd, std::string& output, std::chrono::steady_clock::time_point deadline) {
  if (output.size() > kOutputCap) return -1;
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) > 0) {
      char buf[65536];
      const ssize_t got = read(fd, buf, sizeof buf);
      if (got <= 0) return 0;
      output.append(buf, static_cast<std::size_t>(got));
      return 1;
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
  }
}

// Reads the child's output until `text` has come `count` times in all; false
// when it does not come within all patience.
bool read_until(int fd, std::string& output, const std::string& text, int count) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  std::size_t scanned = 0;  // no match starts before this offset but those counted
  int seen = 0;
  for (;;) {
    for (std::size_t pos; (pos = output.find(text, scanned)) != std::string::npos; scanned = pos + text.size()) ++seen;
    if (seen >= count) return true;
    if (output.size() >= text.size()) scanned = std::max(scanned, output.size() - text.size() + 1);
    if (read_some(fd, output, deadline) <= 0) return false;
  }
}

// What the limits other than ulimit -v leave a program started now: its
// memory cgroups (read by the programs' own probe, which is tested on cgroup
// trees of its own), half of the machine's memory, and under strict
// overcommit the commit limit.
double room_besides_ulimit() {
  const double room = std::min(machine_limits::half_the_machine(), machine_limits::commit_room());
  const double cgroup = cgroup_room();
  return cgroup < 0 ? room : std::min(room, cgroup);
}

// Runs the program to its end under an address-space limit (ulimit -v),
// killing it when it takes beyond all patience. Its standard error may take
// a megabyte of disk; its standard output goes to a pipe, or to a file of
// up to kOutputCap.
struct LimitedRun {
  std::string output;
  std::string errors;
  int wstatus = -1;    // -1 when it had to be killed
  long peak_kib = -1;  // the most resident memory it had held at its last stop (AtQuestion); -1: none
  // The least of what the limits other than ulimit -v left before and after
  // the run; the cgroups are shared with the tests that run beside it.
  double room_besides_ulimit = 0;
};

// A question at which a run with its output on a pipe stops, its input kept
// open: once the prompt has come `times` times in all and the program waits
// there, the run so far (its output, its standard error and its peak) is
// handed to `answer`, which gives the answers to send next; none closes the
// input. The peak is read from /proc while the program lives: wait4's
// ru_maxrss would count the copy of the test process forked to start it.
struct AtQuestion {
  std::string prompt;
  int times;
  std::function<std::string(const LimitedRun&)> answer;
};

LimitedRun run_limited(const char* program, const std::string& input, rlim_t address_space,
                       std::vector<std::string> environment = {}, Out out = Out::kPipe,
                       const std::vector<AtQuestion>& stops = {}) {
  LimitedRun run;
  run.room_besides_ulimit = room_besides_ulimit();
  const std::string err_path = temp_path("reliability-err");
  Launch l{program, input, out};
  if (out == Out::kFile) {
    l.out_path = temp_path("reliability-out");
  } else {
    l.file_size = 1 << 20;
  }
  l.address_space = address_space;
  l.environment = std::move(environment);
  if (!stops.empty()) l.in = In::kOpenPipe;
  const Child child = launch(l, err_path);
  for (const AtQuestion& stop : stops) {
    if (child.out_fd < 0 || !read_until(child.out_fd, run.output, stop.prompt, stop.times)) break;
    const auto waits = [&] {
      const char state = process_state(child.pid);
      return state == 'S' || state == 'Z' || state == 0;
    };
    if (!wait_until(waits)) break;
    run.peak_kib = status_kib(child.pid, "VmHWM");
    run.errors = read_file(err_path);
    const std::string next = stop.answer(run);
    if (next.empty() || write(child.in_fd, next.data(), next.size()) != static_cast<ssize_t>(next.size())) break;
  }
  if (child.in_fd >= 0) close(child.in_fd);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int got = 0;
  if (child.out_fd >= 0) {
    got = 1;
    while (got > 0) got = read_some(child.out_fd, run.output, deadline);
    close(child.out_fd);
  }
  if (got < 0) {
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
  } else {
    run.wstatus = wait_for(child);
  }
  if (out == Out::kFile) {
    run.output = read_file(l.out_path);
    unlink(l.out_path.c_str());
  }
  run.errors = read_file(err_path);
  unlink(err_path.c_str());
  run.room_besides_ulimit = std::min(run.room_besides_ulimit, room_besides_ulimit());
  return run;
}

constexpr rlim_t kKiB = 1024;

// The program's name as it says it on standard error.
std::string program_name(const char* path) {
  const std::string text = path;
  return text.substr(text.find_last_of('/') + 1);
}

// The figures of the one line a refused length leaves on standard error,
// in bytes: what the length needs and what the memory limits leave. A
// figure is whole MB below a GB (never 1000 MB), GB with one decimal from
// there. False when the line is not of that form.
bool refusal_figures(const std::string& errors, const char* program, long n, double& needed, double& left) {
  const std::string figure = "([0-9]{1,3}) MB|([1-9][0-9]*\\.[0-9]) GB";
  const std::regex line("^" + program_name(program) + ": length " + std::to_string(n) + " needs about (?:" + figure +
                        "); the memory limits leave (?:" + figure + ")\n$");
  std::smatch m;
  if (!std::regex_match(errors, m, line)) return false;
  const auto bytes = [&m](int mb) { return m[mb].matched ? std::stod(m[mb]) * 1e6 : std::stod(m[mb + 1]) * 1e9; };
  needed = bytes(1);
  left = bytes(3);
  return true;
}

// Checks the one line a refused length leaves on standard error: it names
// the length, about what it needs (some 530 bytes an unknown in TARVOSK, 510
// in BRELMIT, rounded up) above what the limits leave (rounded down). That
// is what ulimit -v leaves once the program itself is loaded, where the
// other limits leave more; where they may leave less, only that it is no
// more than ulimit -v.
void expect_refusal_line(const LimitedRun& run, const char* program, long n, double per_unknown, rlim_t address_space) {
  double needed = 0, left = 0;
  ASSERT_TRUE(refusal_figures(run.errors, program, n, needed, left)) << run.errors;
  EXPECT_NEAR(needed, per_unknown * static_cast<double>(n), 0.03 * per_unknown * static_cast<double>(n)) << run.errors;
  EXPECT_GT(needed, left) << run.errors;
  EXPECT_LE(left, static_cast<double>(address_space)) << run.errors;
  // Within the program's own size; other tests in the same cgroup may take
  // some of what it leaves meanwhile.
  if (run.room_besides_ulimit > static_cast<double>(address_space) + 100e6) {
    EXPECT_GE(left, static_cast<double>(address_space) - 100e6) << run.errors;
  }
}

// The named fragments one after another.
std::string join(const Fragments& fragments, std::initializer_list<const char*> names) {
  std::string text;
  for (const char* name : names) text += fragments.at(name);
  return text;
}

TEST(MemoryLimit, HugeLengthIsRefusedNotAborted) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS, BRELMIT_FRAGMENTS});
  // n is asked again, the output unchanged, then the input ends.
  const std::string asked_again = join(fragments, {"menu", "t42", "t43", "t44", "t22", "t23", "t23"});
  // The calculation ends after the last question of the constraints, with
  // nothing of its own: expansions of that length exist, the memory lacks.
  const std::string ended =
      join(fragments, {"menu", "b40", "b41", "b42", "b20", "b21", "b22", "b23", "b24", "b26", "b27", "b29", "b30"}) +
      std::string(144, '-') + "\n\n" + fragments.at("b65");
  struct Case {
    const char* what;
    const char* program;
    std::string input;
    rlim_t address_space;  // ulimit -v
    long n;                // the length refused
    std::string output;    // the whole output, the input having run out
  } cases[] = {
      {"tarvosk n = 10^7", TARVOSK_PATH, "2\n0\n1\n10000000\n", 200 * kKiB * kKiB, 10000000, asked_again},
      {"tarvosk n = 10^8", TARVOSK_PATH, "2\n0\n1\n100000000\n", 200 * kKiB * kKiB, 100000000, asked_again},
      {"brelmit lowest n 10^7", BRELMIT_PATH, "2\n0\n1\n2\n1\n2\n0\n0\n0\n10000000\n0\n", 300000 * kKiB, 10000000,
       ended},
      // Lengths whose vectors alone fit, but not what the search then holds.
      {"ulimit -v 1048576, tarvosk n = 10^7", TARVOSK_PATH, "2\n0\n1\n10000000\n", 1048576 * kKiB, 10000000,
       asked_again},
      {"ulimit -v 1048576, tarvosk n = 7.5*10^6", TARVOSK_PATH, "2\n0\n1\n7500000\n", 1048576 * kKiB, 7500000,
       asked_again},
      {"ulimit -v 300000, tarvosk n = 3*10^6", TARVOSK_PATH, "2\n0\n1\n3000000\n", 300000 * kKiB, 3000000, asked_again},
      {"ulimit -v 400000, brelmit lowest n 5*10^6", BRELMIT_PATH, "2\n0\n1\n2\n1\n2\n0\n0\n0\n5000000\n0\n",
       400000 * kKiB, 5000000, ended},
      // Needs just below a gigabyte.
      {"ulimit -v 400000, tarvosk n = 1895000", TARVOSK_PATH, "2\n0\n1\n1895000\n", 400000 * kKiB, 1895000,
       asked_again},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LimitedRun run = run_limited(c.program, c.input, c.address_space);
    EXPECT_EQ(exit_status(run.wstatus), 2) << "wait status " << run.wstatus << ", " << run.errors;
    EXPECT_EQ(first_difference(c.output, run.output), "");
    const bool tarvosk = std::string(c.program) == TARVOSK_PATH;
    expect_refusal_line(run, c.program, c.n, tarvosk ? 530 : 510, c.address_space);
  }
}

// A need within a megabyte above the room is still refused, and said to be
// above it. The room is the one the program says in the same run for a
// length surely refused, so that the case holds however much the build and
// its libraries map.
TEST(MemoryLimit, ANeedWithinAMegabyteAboveTheRoomIsRefused) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  const rlim_t address_space = 400000 * kKiB;
  const double besides = room_besides_ulimit();
  if (besides < static_cast<double>(address_space) + 100e6) {
    GTEST_SKIP() << "the memory limits other than ulimit -v leave " << static_cast<long>(besides / 1e6)
                 << " MB: the room would be theirs, which the tests running beside this one change";
  }
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  const long surely_refused = 10000000;
  double room_said = 0;
  long n = 0;
  // TARVOSK needs 1.25 * (5*8 + 192 + 190) = 527.5 bytes for each of n + 1
  // unknowns. The room said, R, is rounded down to whole MB, so the room
  // itself is below R + 1 MB. The least n whose need is above R + 1 MB,
  // n = floor((R + 1 MB) / 527.5), needs at most 527.5 bytes more than
  // R + 1 MB: above the room, and within a megabyte and a step of it.
  const auto answer_n = [&](const LimitedRun& so_far) {
    double needed = 0;
    if (!refusal_figures(so_far.errors, TARVOSK_PATH, surely_refused, needed, room_said)) return std::string();
    n = static_cast<long>(2 * (room_said + 1e6)) / 1055;
    return std::to_string(n) + "\n";
  };
  const LimitedRun run = run_limited(TARVOSK_PATH, "2\n0\n1\n" + std::to_string(surely_refused) + "\n", address_space,
                                     {}, Out::kPipe, {{fragments.at("t23"), 2, answer_n}});
  ASSERT_GT(n, 0) << "the first length was not refused: " << run.errors;
  EXPECT_EQ(exit_status(run.wstatus), 2) << "wait status " << run.wstatus << ", " << run.errors;
  // n is asked a third time, then the input ends.
  EXPECT_EQ(first_difference(join(fragments, {"menu", "t42", "t43", "t44", "t22", "t23", "t23", "t23"}), run.output),
            "");
  LimitedRun second = run;
  second.errors = run.errors.substr(run.errors.find('\n') + 1);
  expect_refusal_line(second, TARVOSK_PATH, n, 530, address_space);
  double needed = 0, left = 0;
  ASSERT_TRUE(refusal_figures(second.errors, TARVOSK_PATH, n, needed, left)) << run.errors;
  EXPECT_NEAR(left, room_said, 1e6) << run.errors;
  // Rounded up, the need is R + 2 MB.
  EXPECT_LE(needed, room_said + 2e6) << run.errors;
}

// The trial of the address space touches none of it, even when the
// allocator fills every block it hands out (MALLOC_PERTURB_): an accepted
// length, n = 10^6 budgeted at some 530 MB where the limits leave room for
// it twice over, holds no more than its vectors' handles (40 bytes an
// unknown) at its questions, and far less than its budget.
TEST(MemoryLimit, TheTrialTakesNoMemory) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  const double room = room_besides_ulimit();
  const long n = std::min(1000000L, static_cast<long>(room / (2 * 530)));
  if (n < 100000) {
    GTEST_SKIP() << "the memory limits leave " << static_cast<long>(room / 1e6) << " MB, too little for this case";
  }
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  // Its peak is read where it waits for P.
  const LimitedRun run =
      run_limited(TARVOSK_PATH, "2\n0\n1\n" + std::to_string(n) + "\n", 1048576 * kKiB, {"MALLOC_PERTURB_=1"},
                  Out::kPipe, {{fragments.at("t24"), 1, [](const LimitedRun&) { return std::string(); }}});
  EXPECT_EQ(exit_status(run.wstatus), 2) << "wait status " << run.wstatus << ", " << run.errors;
  EXPECT_EQ(run.errors, "") << "n = " << n;
  // Accepted: P is asked.
  EXPECT_EQ(first_difference(fragments.at("menu") + fragments.at("t42") + fragments.at("t43") + fragments.at("t44") +
                                 fragments.at("t22") + fragments.at("t23") + fragments.at("t24"),
                             run.output),
            "");
  EXPECT_GT(run.peak_kib, 0);
  // Below a quarter of the budget (the handles are less than a tenth of it)
  // and the program's own 16 MB: a trial that touched what it maps would
  // hold the whole budget.
  EXPECT_LT(run.peak_kib, (16000000 + 132 * n) / 1024) << "KiB, n = " << n;
}

// (n-1)*2^63 + 1 in decimal: with Q = 2^63, the one expansion of P/Q in n
// unit fractions is n-1 times 1 and once 2^63.
std::string ones_and_power(long n) {
  unsigned __int128 v = static_cast<unsigned __int128>(n - 1) << 63;
  v += 1;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return digits;
}

// The longest length accepted under a limit, looked for by bisection, runs
// to its end: every length is either refused as above or runs through a
// calculation whose search fills the unknowns, their lower bounds and the
// last row kept (one solution, counted with K = -2, on big integers since Q
// does not fit a machine word).
TEST(MemoryLimit, EveryAcceptedLengthRunsToItsEnd) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS, BRELMIT_FRAGMENTS});
  const std::string q = "9223372036854775808";
  struct Case {
    const char* what;
    const char* program;
    rlim_t address_space;
    std::string (*input)(long n, const std::string& p, const std::string& q);
    std::string summary;  // in the output of the calculation that ran
  } cases[] = {
      {"tarvosk, ulimit -v 300000", TARVOSK_PATH, 300000 * kKiB,
       [](long n, const std::string& p, const std::string& q) {
         return "2\n0\n1\n" + std::to_string(n) + "\n" + p + "\n" + q + "\n0\n-2\n0\n";
       },
       fragments.at("t8") + "1" + fragments.at("t9")},
      {"brelmit, ulimit -v 400000", BRELMIT_PATH, 400000 * kKiB,
       [](long n, const std::string& p, const std::string& q) {
         return "2\n0\n" + p + "\n" + q + "\n1\n1\n0\n0\n0\n" + std::to_string(n) + "\n0\n-2\n0\n";
       },
       fragments.at("b9") + "1" + fragments.at("b10")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long accepted = 1000, refused = 100000000;
    while (refused - accepted > accepted / 50) {
      const long n = static_cast<long>(std::sqrt(static_cast<double>(accepted) * static_cast<double>(refused)));
      SCOPED_TRACE("n = " + std::to_string(n));
      const LimitedRun run = run_limited(c.program, c.input(n, ones_and_power(n), q), c.address_space);
      ASSERT_TRUE(WIFEXITED(run.wstatus)) << "wait status " << run.wstatus << ", " << run.errors;
      // A refused length says so on standard error; an accepted one says nothing there.
      if (run.errors.rfind(program_name(c.program) + ": length " + std::to_string(n) + " needs about ", 0) == 0) {
        refused = n;
        continue;
      }
      EXPECT_EQ(run.errors, "");
      EXPECT_EQ(WEXITSTATUS(run.wstatus), 1);
      EXPECT_NE(run.output.find(c.summary), std::string::npos) << "n = " << n << " did not run to its end";
      accepted = n;
    }
    EXPECT_GT(accepted, 1000) << "no length was accepted";
  }
}

// At the new-calculation question, a calculation of a million unknowns (or
// as many as half of what the memory limits leave can take) has given back
// all it held but its row, which the output buffer may keep: what remains is
// what a calculation of three unknowns leaves, the row and a little more.
TEST(MemoryRelease, ACalculationGivesBackWhatItHeld) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer keeps freed memory";
#endif
  // The program runs under the limit of the address space this process has.
  const double room = std::min(room_besides_ulimit(), machine_limits::address_space_room());
  const long n = std::min(1000000L, static_cast<long>(room / (2 * 530)));
  if (n < 100000) {
    GTEST_SKIP() << "the memory limits leave " << static_cast<long>(room / 1e6) << " MB, too little for this case";
  }
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  const std::string again = fragments.at("t63");
  // The row "\t \t \t 1  :      " and n times n followed by "\t \t".
  const long row_kib = (n * static_cast<long>(std::to_string(n).size() + 3) + 16) / 1024;
  const std::string err_path = temp_path("reliability-err");
  Launch l{TARVOSK_PATH, "2\n0\n1\n3\n1\n1\n0\n0\n", Out::kPipe};
  l.in = In::kOpenPipe;
  const Child child = launch(l, err_path);
  std::string output;
  ASSERT_TRUE(read_until(child.out_fd, output, again, 1)) << output;
  const long after_small = status_kib(child.pid, "VmRSS");
  // P/Q = 1, type 1: the first row, then -1 at the pause.
  const std::string big = "1\n1\n" + std::to_string(n) + "\n1\n1\n0\n1\n-1\n";
  ASSERT_EQ(write(child.in_fd, big.data(), big.size()), static_cast<ssize_t>(big.size()));
  ASSERT_TRUE(read_until(child.out_fd, output, again, 2)) << read_file(err_path);
  const long after_big = status_kib(child.pid, "VmRSS");
  ASSERT_EQ(write(child.in_fd, "0\n", 2), 2);
  close(child.in_fd);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (read_some(child.out_fd, output, deadline) > 0) {
  }
  close(child.out_fd);
  EXPECT_EQ(exit_status(wait_for(child)), 1) << read_file(err_path);
  unlink(err_path.c_str());
  EXPECT_GT(after_small, 0);
  EXPECT_LE(after_big, after_small + row_kib + 4096) << "after n = 3: " << after_small << " KiB, n = " << n;
}

// A row longer than the output buffer makes it grow, and a file is written
// only when the buffer fills: at the end of the calculation the grown buffer
// still holds the row. It is written, then given back, so that what the
// address space leaves afterwards is what it leaves without the calculation:
// the room a refusal says then is the same, to within the rounding.
TEST(MemoryRelease, TheBufferGrownForALongRowIsGivenBackToTheAddressSpace) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
#endif
  // P/Q = n in n = 550000 unknowns, all listed: one row of n ones, 2.2 MB,
  // for which the buffer grows to 4 MiB. Its budget, some 290 MB, fits in
  // what ulimit -v leaves the program.
  const long n = 550000;
  const rlim_t address_space = 320000 * kKiB;
  const long refused = 900000000;
  const std::string ask_refused = "1\n" + std::to_string(refused) + "\n";
  const LimitedRun after = run_limited(
      TARVOSK_PATH, "2\n0\n1\n" + std::to_string(n) + "\n" + std::to_string(n) + "\n1\n0\n0\n1\n" + ask_refused,
      address_space, {}, Out::kFile);
  const LimitedRun alone = run_limited(TARVOSK_PATH, "2\n0\n" + ask_refused, address_space, {}, Out::kFile);
  const double room = std::min(after.room_besides_ulimit, alone.room_besides_ulimit);
  if (room < static_cast<double>(address_space) + 50e6) {
    GTEST_SKIP() << "the memory limits left " << static_cast<long>(room / 1e6)
                 << " MB besides ulimit -v, too little for the room said to be that of ulimit -v";
  }
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  std::string row = fragments.at("t5") + "\n \t \t \t 1  :     ";
  for (long i = 0; i < n; ++i) row += "1\t \t";
  EXPECT_NE(after.output.find(row + "\n\n"), std::string::npos) << "the long row was not written";
  double needed = 0, left_after = 0, left_alone = 0;
  ASSERT_TRUE(refusal_figures(after.errors, TARVOSK_PATH, refused, needed, left_after)) << after.errors;
  ASSERT_TRUE(refusal_figures(alone.errors, TARVOSK_PATH, refused, needed, left_alone)) << alone.errors;
  EXPECT_GE(left_after, left_alone - 1e6) << after.errors << alone.errors;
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

// An output file and an error file for one run, removed at the end of the
// scope.
struct RunFiles {
  const std::string out = temp_path("reliability-out");
  const std::string err = temp_path("reliability-err");
  ~RunFiles() {
    unlink(out.c_str());
    unlink(err.c_str());
  }
};

// CPU time the process has used, in clock ticks; -1 when it is gone.
long cpu_ticks(pid_t pid) {
  const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(") ");
  if (paren == std::string::npos) return -1;
  std::istringstream fields(stat.substr(paren + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 13; ++i) fields >> field;  // state .. cmajflt
  fields >> utime >> stime;
  return utime + stime;
}

// TARVOSK, n = 8, type 1, P/Q = 1, counting with K = -10^9: row 1 (eight
// 8s) comes at once, then minutes of search write nothing more.
const std::string kCountOneRowThenSilence = "2\n0\n1\n8\n1\n1\n0\n-1000000000\n";
const std::string kRowOfEights = "\t \t \t 1  :      8\t \t8\t \t8\t \t8\t \t8\t \t8\t \t8\t \t8\t \t\n";

// Starts the count above and waits until row 1 is surely found: the program
// has searched for a third of a second since.
Child start_silent_count(Launch l, const std::string& err_path) {
  l.program = TARVOSK_PATH;
  l.input = kCountOneRowThenSilence;
  const Child child = launch(l, err_path);
  EXPECT_TRUE(wait_until([&] { return cpu_ticks(child.pid) >= sysconf(_SC_CLK_TCK) / 3; }));
  return child;
}

TEST(OutputBatching, APipeGetsEachLineAsItEndsAFileOnlyWhenTheBufferIsWritten) {
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  const std::string k_prompt = fragments.at("t37");
  // After K, a line end, the table's title, an empty line, and row 1
  // followed by the empty line of a count.
  const std::string table = "\n" + fragments.at("t39") + "\n\n";
  struct Case {
    const char* what;
    Out out;
    int sig;
    std::string ends_with;  // the output after the K prompt
    int wait_status;
  } cases[] = {
      // Rows are seen as they come, so SIGKILL loses none.
      {"a pipe, SIGKILL", Out::kPipe, SIGKILL, table + kRowOfEights + "\n", SIGKILL},
      // To a file, rows wait in the buffer: SIGKILL loses them, the stop
      // handler writes them.
      {"a file, SIGKILL", Out::kFile, SIGKILL, "", SIGKILL},
      {"a file, SIGTERM", Out::kFile, SIGTERM, table + kRowOfEights + "\n", SIGTERM},
      {"a file, SIGINT", Out::kFile, SIGINT, table + kRowOfEights + "\n", SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunFiles files;
    const std::string& out_path = files.out;
    const std::string& err_path = files.err;
    Launch l{TARVOSK_PATH, "", c.out};
    l.out_path = out_path;
    l.file_size = 1 << 20;
    const Child child = start_silent_count(l, err_path);
    kill(child.pid, c.sig);
    const std::string piped = c.out == Out::kPipe ? read_all(child.out_fd) : "";
    const int wstatus = wait_for(child);
    const std::string output = c.out == Out::kPipe ? piped : read_file(out_path);
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == c.sig) << "wait status " << wstatus;
    const std::size_t prompt = output.find(k_prompt);
    ASSERT_NE(prompt, std::string::npos);
    EXPECT_EQ(output.substr(prompt + k_prompt.size()), c.ends_with);
  }
}

TEST(OutputBatching, AFailedWriteInTheStopHandlerEndsItWithWholeRows) {
  // The file may take the dialogue and five bytes more: the line end after
  // K, the line end that opens the table's title and three bytes of that
  // title. The handler's write fails there, and the program still dies by the
  // signal at once, with the three bytes cut again.
  const RunFiles files;
  const std::string& out_path = files.out;
  const std::string& err_path = files.err;
  Launch l{TARVOSK_PATH, "", Out::kFile};
  l.out_path = out_path;
  l.file_size = 1 << 20;
  Child child = start_silent_count(l, err_path);
  kill(child.pid, SIGKILL);
  wait_for(child);
  const std::string dialogue = read_file(out_path);
  l.file_size = dialogue.size() + 5;
  child = start_silent_count(l, err_path);
  kill(child.pid, SIGTERM);
  const int wstatus = wait_for(child);
  EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGTERM) << "wait status " << wstatus;
  EXPECT_EQ(first_difference(dialogue + "\n\n", read_file(out_path)), "");
}

TEST(OutputBatching, AListingOfShortRowsKeepsTheBufferSmall) {
  // n = 7, type 1, P/Q = 1: about 17 MB of rows of 8 to 60 bytes, to a file.
  // The buffer is written whenever it fills and never grows: the program's
  // peak resident memory stays far below the size of the listing. The peak
  // is read while the program waits at the new-calculation question, its
  // input still open: wait4's ru_maxrss would count the copy of the test
  // process forked to start it.
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  const RunFiles files;
  const std::string& out_path = files.out;
  const std::string& err_path = files.err;
  Launch l{TARVOSK_PATH, "2\n0\n1\n7\n1\n1\n0\n0\n", Out::kFile};
  l.out_path = out_path;
  l.file_size = 64 << 20;
  l.in = In::kOpenPipe;
  const Child child = launch(l, err_path);
  EXPECT_TRUE(wait_until([&] {
    return process_state(child.pid) == 'S' && file_ends_with(out_path, fragments.at("t63"));
  })) << "the program never came to its last question";
  const long peak_kib = status_kib(child.pid, "VmHWM");
  EXPECT_EQ(write(child.in_fd, "0\n", 2), 2);
  close(child.in_fd);
  const int wstatus = wait_for(child);
  ASSERT_NE(wstatus, -1) << "the program did not end";
  EXPECT_EQ(exit_status(wstatus), 1) << read_file(err_path);
  struct stat st {};
  ASSERT_EQ(stat(out_path.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 15 << 20);
  EXPECT_GT(peak_kib, 0);
#ifndef UNDER_ADDRESS_SANITIZER
  EXPECT_LT(peak_kib, 8 << 10) << "peak resident memory in KiB";
#endif
}

TEST(SlowWriters, ACarriageReturnAndItsLineFeedMayComeApart) {
  // On a non-blocking input, each answer's line feed comes only once the
  // program has read the carriage return before it and waits again.
  const std::string expected = run_program(TARVOSK_PATH, kListN6).output;
  const RunFiles files;
  const std::string& out_path = files.out;
  const std::string& err_path = files.err;
  Launch l{TARVOSK_PATH, "", Out::kFile};
  l.out_path = out_path;
  l.in = In::kNonBlockingPipe;
  const Child child = launch(l, err_path);
  const auto waiting = [&] { return bytes_in_pipe(child.in_fd) == 0 && process_state(child.pid) == 'S'; };
  std::size_t from = 0;
  for (std::size_t end; (end = kListN6.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string answer = kListN6.substr(from, end - from) + "\r";
    EXPECT_TRUE(wait_until(waiting));
    EXPECT_EQ(write(child.in_fd, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    EXPECT_TRUE(wait_until(waiting));
    EXPECT_EQ(write(child.in_fd, "\n", 1), 1);
  }
  close(child.in_fd);
  const int wstatus = wait_for(child);
  EXPECT_EQ(exit_status(wstatus), 1) << read_file(err_path);
  EXPECT_EQ(first_difference(expected, read_file(out_path)), "");
}

// The longest part of `text` that ends with a line feed and has at most
// `size` bytes.
std::string whole_lines_within(const std::string& text, std::size_t size) {
  const std::size_t end = text.rfind('\n', std::min(size, text.size()) - 1);
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// BRELMIT: 1/1 with type 1 and lowest n 6, all listed (K = 0), then the end.
const std::string kMinimalListN6 = "2\n0\n1\n1\n1\n1\n0\n0\n0\n6\n0\n0\n0\n";

TEST(WriteErrors, UnderAFileSizeLimitNoRowIsBegunThatTheLimitWouldCut) {
  enum class Open { kTruncate, kAppend, kReadWrite };
  struct Case {
    const char* what;
    const char* program;
    std::string input;
    rlim_t file_size;
    Open open;
    std::string before;  // the file's text before the run
    bool errors_to_out;  // 2>&1: the failure's line goes in whole after the rows, or not at all
  } cases[] = {
      {"tarvosk > file 2>&1, ulimit -f 64", TARVOSK_PATH, kListN6, 65536, Open::kTruncate, "", true},
      {"tarvosk >> file 2>&1, ulimit -f 64", TARVOSK_PATH, kListN6, 65536, Open::kAppend, "", true},
      {"brelmit > file 2>&1, ulimit -f 20", BRELMIT_PATH, kMinimalListN6, 20480, Open::kTruncate, "", true},
      // Room for the line after the rows: the limit falls 2 bytes past it.
      {"tarvosk > file 2>&1, the line fits", TARVOSK_PATH, kListN6, 0, Open::kTruncate, "", true},
      // Appended to a file that the limit leaves 100 bytes: less than the
      // language menu, which comes in one write.
      {"tarvosk >> a file 100 bytes short of ulimit -f 20", TARVOSK_PATH, kListN6, 20480, Open::kAppend,
       std::string(20380, 'x'), false},
      // 1<> onto a file longer than the limit, whose tail stays.
      {"tarvosk 1<> a longer file, ulimit -f 50", TARVOSK_PATH, kListN6, 51200, Open::kReadWrite,
       std::string(200000, 'x'), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string normal = run_program(c.program, c.input).output;
    const std::string line = program_name(c.program) + ": cannot write standard output: " + std::strerror(EFBIG) + "\n";
    if (c.file_size == 0) c.file_size = whole_lines_within(normal, 65536).size() + line.size() + 2;
    const RunFiles files;
    std::ofstream(files.out, std::ios::binary) << c.before;
    Launch l{c.program, c.input, Out::kFile};
    l.out_path = files.out;
    l.file_size = c.file_size;
    l.errors_to_out = c.errors_to_out;
    l.append = c.open == Open::kAppend;
    l.read_write = c.open == Open::kReadWrite;
    const int wstatus = wait_for(launch(l, files.err));
    EXPECT_EQ(exit_status(wstatus), kWriteError) << "wait status " << wstatus;
    std::string expected;
    if (c.open == Open::kReadWrite) {
      expected = whole_lines_within(normal, c.file_size);
      expected += c.before.substr(expected.size());
    } else {
      expected = c.before + whole_lines_within(normal, c.file_size - c.before.size());
    }
    if (!c.errors_to_out) {
      EXPECT_EQ(read_file(files.err), line);
    } else if (expected.size() + line.size() <= c.file_size) {
      expected += line;
    }
    EXPECT_EQ(first_difference(expected, read_file(files.out)), "");
  }
}

// Another program appends a line every 20 microseconds to the file that the
// program appends its listing to until the file-size limit: not one of the
// other's lines may be lost, whatever comes between the program's writes.
TEST(WriteErrors, AFileSharedWithAnotherWriterKeepsEveryLineOfIt) {
  const std::string kListN7 = "2\n0\n1\n7\n1\n1\n0\n0\n0\n";
  const std::regex failure("^[a-z]+: cannot write standard output: " + std::string(std::strerror(EFBIG)) +
                           "(; the row it cut short stays in the file: the file is open for append)?\n$");
  for (const char* program : {TARVOSK_PATH, BRELMIT_PATH}) {
    for (int run = 0; run < 10; ++run) {
      SCOPED_TRACE(std::string(program) + ", run " + std::to_string(run));
      const RunFiles files;
      Launch l{program, program == std::string(TARVOSK_PATH) ? kListN7 : kMinimalListN8, Out::kFile};
      l.out_path = files.out;
      l.append = true;
      l.file_size = 500 * kKiB;
      const Child child = launch(l, files.err);
      std::atomic<bool> ended{false};
      int written = 0;
      std::thread other([&] {
        const int fd = open(files.out.c_str(), O_WRONLY | O_APPEND);
        while (!ended.load()) {
          const std::string line = "OTHER " + std::to_string(written) + "\n";
          if (write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) ++written;
          std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        close(fd);
      });
      const int wstatus = wait_for(child);
      ended.store(true);
      other.join();
      EXPECT_EQ(exit_status(wstatus), kWriteError) << "wait status " << wstatus;
      const std::string errors = read_file(files.err);
      EXPECT_TRUE(std::regex_match(errors, failure)) << errors;
      const std::string text = read_file(files.out);
      std::set<int> seen;
      for (std::size_t at = 0; (at = text.find("OTHER ", at)) != std::string::npos; at += 6) {
        seen.insert(std::atoi(text.c_str() + at + 6));
      }
      EXPECT_EQ(static_cast<int>(seen.size()), written);
      EXPECT_TRUE(written == 0 || *seen.rbegin() == written - 1) << "lines of the other writer are lost";
    }
  }
}

// A small file system of its own, mounted where only this test process and
// its children see it; empty when this machine does not allow it.
std::string mount_small_file_system(const char* size) {
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "";
  char dir[] = "/tmp/reliability-disk-XXXXXX";
  if (mkdtemp(dir) == nullptr) return "";
  if (mount("tmpfs", dir, "tmpfs", 0, size) != 0) {
    rmdir(dir);
    return "";
  }
  return dir;
}

TEST(WriteErrors, AFullDiskKeepsWholeRowsAndEveryByteOfOthers) {
  const std::string disk = mount_small_file_system("size=64k");
  if (disk.empty()) GTEST_SKIP() << "mounting a file system of 64 KiB needs CAP_SYS_ADMIN, which this machine denies";
  const std::string normal = run_program(TARVOSK_PATH, kListN6).output;
  const std::string nospace = std::strerror(ENOSPC);
  const std::string line = "tarvosk: cannot write standard output: " + nospace + "\n";
  // The disk takes 65,536 bytes of the file. Appended after the earlier
  // text, the listing is made to fill it inside a row: a byte is added to
  // that text while the last byte that fits would end a row.
  std::string earlier = "what another program wrote\n";
  while (normal[65536 - earlier.size() - 1] == '\n') earlier.insert(0, "x");
  struct Case {
    const char* what;
    bool append;
    bool errors_to_out;
  } cases[] = {{"> file", false, false}, {"> file 2>&1", false, true}, {">> file", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string out = disk + "/out";
    std::ofstream(out, std::ios::binary) << (c.append ? earlier : "");
    const RunFiles files;
    Launch l{TARVOSK_PATH, kListN6, Out::kFile};
    l.out_path = out;
    l.append = c.append;
    l.errors_to_out = c.errors_to_out;
    const int wstatus = wait_for(launch(l, files.err));
    EXPECT_EQ(exit_status(wstatus), kWriteError) << "wait status " << wstatus;
    std::string text = read_file(out);
    unlink(out.c_str());
    if (c.append) {
      ASSERT_EQ(text.compare(0, earlier.size(), earlier), 0) << "the earlier text is lost";
      text.erase(0, earlier.size());
    }
    if (c.errors_to_out && text.size() >= line.size() &&
        text.compare(text.size() - line.size(), line.size(), line) == 0) {
      text.erase(text.size() - line.size());
    }
    if (c.append) {
      // Opened for append, the part of the row that went out stays, and the
      // line says so.
      EXPECT_EQ(first_difference(normal.substr(0, 65536 - earlier.size()), text), "");
      EXPECT_EQ(read_file(files.err), "tarvosk: cannot write standard output: " + nospace +
                                          "; the row it cut short stays in the file: the file is open for append\n");
    } else {
      // Otherwise it is cut: the rows that fit in whole.
      EXPECT_EQ(first_difference(whole_lines_within(normal, 65536), text), "");
      EXPECT_EQ(read_file(files.err), c.errors_to_out ? "" : line);
    }
  }
  // Standard error appended to a file whose last page has 6 bytes left, on
  // a disk that is otherwise full: the line does not fit, and is left out.
  const std::string err = disk + "/err", fill = disk + "/fill";
  std::ofstream(fill, std::ios::binary) << std::string(61440, 'f');
  const std::string log(4090, 'e');
  std::ofstream(err, std::ios::binary) << log;
  Launch l{TARVOSK_PATH, kListN6, Out::kDevFull};
  l.errors_appended = true;
  EXPECT_EQ(exit_status(wait_for(launch(l, err))), kWriteError);
  EXPECT_EQ(first_difference(log, read_file(err)), "");
  unlink(err.c_str());
  unlink(fill.c_str());
  umount(disk.c_str());
  rmdir(disk.c_str());
}

// The signals a process holds, as /proc shows them: bit sig-1 for each.
unsigned long long held_signals(pid_t pid) {
  std::istringstream status(read_file("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, 7, "SigBlk:") == 0) return std::stoull(line.substr(7), nullptr, 16);
  }
  return 0;
}

bool holds(unsigned long long held, int sig) { return ((held >> (sig - 1)) & 1) != 0; }

// Every signal whose default action ends a process and that can be held
// (signal(7)), but those a fault raises: each must wait for a write to a
// file, since the kernel ends that write early, mid-row, when one comes. The
// real-time ones include 32 and 33, which the C library keeps for itself.
std::vector<int> ending_signals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGABRT,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                              SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
  for (int sig = 32; sig <= 64; ++sig) signals.push_back(sig);
  return signals;
}

// The program is stopped at each write to its output file, and at each write
// to its error file (a refused length says so there), where the test reads
// which signals it holds; at the first write of rows a signal is sent, and
// the program dies by it once the write is done, on a row boundary.
TEST(StopSignals, EveryEndingSignalWaitsForAWriteToAFile) {
  // n = 2*10^9 needs about a terabyte, refused on any machine; then n = 6.
  const std::string input = "2\n0\n1\n2000000000\n6\n1\n1\n0\n0\n0\n";
  const std::string normal = run_program(TARVOSK_PATH, input).output;
  for (int sent : {SIGUSR1, 33}) {
    SCOPED_TRACE("signal " + std::to_string(sent));
    const RunFiles files;
    Launch l{TARVOSK_PATH, input, Out::kFile};
    l.out_path = files.out;
    l.traced = true;
    const Child child = launch(l, files.err);
    int wstatus = 0;
    ASSERT_EQ(waitpid(child.pid, &wstatus, 0), child.pid);
    if (!WIFSTOPPED(wstatus)) {
      wait_for(child);
      GTEST_SKIP() << "this machine does not let a test trace its child";
    }
    ptrace(PTRACE_SETOPTIONS, child.pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int writes = 0, error_writes = 0;
    for (;;) {
      ASSERT_EQ(ptrace(PTRACE_SYSCALL, child.pid, nullptr, nullptr), 0);
      ASSERT_EQ(waitpid(child.pid, &wstatus, 0), child.pid);
      ASSERT_TRUE(WIFSTOPPED(wstatus)) << "the program ended before its rows, wait status " << wstatus;
      if (WSTOPSIG(wstatus) != (SIGTRAP | 0x80)) continue;
      __ptrace_syscall_info call{};
      const long info = ptrace(PTRACE_GET_SYSCALL_INFO, child.pid, sizeof call, &call);
      if (info < 0 && (errno == EIO || errno == EINVAL)) {
        kill(child.pid, SIGKILL);
        wait_for(child);
        GTEST_SKIP() << "this kernel lacks PTRACE_GET_SYSCALL_INFO (before Linux 5.3), which tells each call apart";
      }
      if (info <= 0) continue;
      if (call.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
      const bool write_call = call.entry.nr == SYS_write || call.entry.nr == SYS_writev;
      if (!write_call || (call.entry.args[0] != 1 && call.entry.args[0] != 2)) continue;
      ++(call.entry.args[0] == 1 ? writes : error_writes);
      const unsigned long long held = held_signals(child.pid);
      for (int sig : ending_signals()) {
        EXPECT_TRUE(holds(held, sig)) << "write " << writes << " to " << call.entry.args[0] << ": signal " << sig;
      }
      for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGCHLD, SIGTSTP}) {
        EXPECT_FALSE(holds(held, sig)) << sig;
      }
      if (call.entry.nr == SYS_write && call.entry.args[0] == 1 && call.entry.args[2] >= 4096) break;  // rows
    }
    EXPECT_EQ(error_writes, 1) << "the refusal's line";
    kill(child.pid, sent);
    ptrace(PTRACE_DETACH, child.pid, nullptr, nullptr);
    wstatus = wait_for(child);
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == sent) << "wait status " << wstatus;
    const std::string text = read_file(files.out);
    EXPECT_GT(text.size(), 4096u);
    EXPECT_EQ(text.back(), '\n') << "the output ends inside a row";
    EXPECT_EQ(normal.compare(0, text.size(), text), 0) << "not a prefix of the normal output";
  }
}

// A non-blocking output pipe that is full, whose O_NONBLOCK the other holder
// of the description then clears: the stop handler must not write to what is
// now a blocking pipe that nobody reads, and the program dies by the signal.
TEST(StopSignals, TheHandlerLeavesAPipeMadeBlockingSinceUnwritten) {
  const RunFiles files;
  Launch l{TARVOSK_PATH, kListN8, Out::kNonBlockingPipe};
  l.keep_out_writer = true;
  const Child child = launch(l, files.err);
  EXPECT_TRUE(wait_until([&] { return writer_blocked(child); }));
  fcntl(child.out_writer_fd, F_SETFL, 0);
  kill(child.pid, SIGTERM);
  const int wstatus = wait_for(child);
  close(child.out_fd);
  close(child.out_writer_fd);
  ASSERT_NE(wstatus, -1) << "the handler blocked on the pipe";
  EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGTERM) << "wait status " << wstatus;
}

// A line on standard error has room for 511 bytes of text and its line
// feed, however long the name the program was started under: a longer line
// is cut to its first 511 bytes and still ends with the line feed. Here the
// line is the name, ": cannot read standard input: " (30 bytes), "Is a
// directory" (14) and the line feed: the name's length plus 45. Names of
// 466, 467 and 468 bytes make lines of 511, 512 and 513 bytes: the first two
// come whole, the third loses the last byte of its text.
TEST(ReadErrors, ALineLongerThanItsRoomIsCutAndStillEndsTheLine) {
  const struct {
    std::size_t name_length;
    std::size_t line_length;  // the whole line, with its line feed
    bool cut;
  } cases[] = {{466, 511, false}, {467, 512, false}, {468, 513, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name_length);
    const std::string name(c.name_length, 'n');
    const std::string line = name + ": cannot read standard input: " + std::strerror(EISDIR) + "\n";
    ASSERT_EQ(line.size(), c.line_length);
    const RunFiles files;
    Launch l{TARVOSK_PATH, "", Out::kPipe};
    l.in = In::kDirectory;
    l.argv0 = name;
    const Child child = launch(l, files.err);
    read_all(child.out_fd);
    EXPECT_EQ(exit_status(wait_for(child)), 2);
    EXPECT_EQ(read_file(files.err), c.cut ? line.substr(0, 511) + "\n" : line);
  }
}

// A pipe that is full and whose reader never reads: its write end, blocking,
// for a child's standard error. The test keeps the read end open.
struct FullPipe {
  int read_end = -1, write_end = -1;
  FullPipe() {
    int ends[2];
    if (pipe(ends) != 0) throw std::runtime_error("pipe");
    read_end = ends[0];
    write_end = ends[1];
    fcntl(write_end, F_SETFL, O_NONBLOCK);
    const std::string block(4096, 'f');
    while (write(write_end, block.data(), block.size()) > 0) {
    }
    fcntl(write_end, F_SETFL, 0);
  }
  ~FullPipe() {
    close(read_end);
    close(write_end);
  }
};

// Standard output fails, and the line that says so waits on a standard error
// that nobody reads: a signal still ends the program at once. No signal is
// held for a write that may never end.
TEST(StopSignals, EndTheProgramWhileItsFailureLineWaitsOnAPipeNobodyReads) {
  struct Case {
    const char* what;
    const char* program;
    std::string input;
    Out out;
    rlim_t file_size;  // Out::kFile: the file-size limit that fails its write
    int sig;
  } cases[] = {
      {"tarvosk >/dev/full, SIGTERM", TARVOSK_PATH, kListN6, Out::kDevFull, 0, SIGTERM},
      {"tarvosk >/dev/full, SIGINT", TARVOSK_PATH, kListN6, Out::kDevFull, 0, SIGINT},
      {"tarvosk >/dev/full, SIGHUP", TARVOSK_PATH, kListN6, Out::kDevFull, 0, SIGHUP},
      {"tarvosk >/dev/full, SIGUSR1", TARVOSK_PATH, kListN6, Out::kDevFull, 0, SIGUSR1},
      {"brelmit >/dev/full, SIGTERM", BRELMIT_PATH, kMinimal7of15, Out::kDevFull, 0, SIGTERM},
      // A regular file whose write fails at the file-size limit.
      {"tarvosk >file, ulimit -f 4, SIGTERM", TARVOSK_PATH, kListN6, Out::kFile, 4096, SIGTERM},
      {"brelmit >file, ulimit -f 4, SIGUSR2", BRELMIT_PATH, kMinimalListN6, Out::kFile, 4096, SIGUSR2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunFiles files;
    const FullPipe errors;
    Launch l{c.program, c.input, c.out};
    l.out_path = files.out;
    l.file_size = c.file_size;
    l.err_fd = errors.write_end;
    const Child child = launch(l, files.err);
    // Its input a file and its output failed, it can only sleep in its
    // write to standard error.
    EXPECT_TRUE(wait_until([&] { return process_state(child.pid) == 'S'; }))
        << "the program never waited on its standard error";
    kill(child.pid, c.sig);
    const int wstatus = wait_for(child);
    ASSERT_NE(wstatus, -1) << "the signal did not end the program";
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == c.sig) << "wait status " << wstatus;
  }
}

// With >file 2>&1, the line of a refused length lies among the program's own
// bytes: a full disk right after it still leaves the file on a whole line or
// a whole prompt. Here the disk fills inside the prompt that asks n again.
TEST(WriteErrors, TheProgramsOwnLineInTheSameFileIsNoOtherWriter) {
  const std::string disk = mount_small_file_system("size=8k");
  if (disk.empty()) GTEST_SKIP() << "mounting a file system of 8 KiB needs CAP_SYS_ADMIN, which this machine denies";
  const Fragments fragments = load_fragments({TARVOSK_FRAGMENTS});
  const std::string n_prompt = fragments.at("t23");  // " \n \n \t Number of unknowns,  n ? : \t"
  // n = 2*10^9 needs about a terabyte, refused on any machine; then n = 6.
  const std::string input = "2\n0\n1\n2000000000\n6\n1\n1\n0\n0\n0\n";
  // Where that prompt begins in a run with room, after a text of another
  // program written first through the same description.
  const RunFiles files;
  Launch l{TARVOSK_PATH, input, Out::kFile};
  l.out_path = files.out;
  l.errors_to_out = true;
  ASSERT_EQ(exit_status(wait_for(launch(l, files.err))), 1);
  const std::string full = read_file(files.out);
  const std::size_t refusal = full.find("tarvosk: length 2000000000 needs about ");
  ASSERT_NE(refusal, std::string::npos) << "the length was not refused";
  const std::size_t prompt = full.find(n_prompt, refusal);
  ASSERT_NE(prompt, std::string::npos);
  // The room the line names changes from run to run with what the tests
  // beside it hold: it is compared as a figure, whatever its value.
  const auto any_room = [](const std::string& text) {
    return std::regex_replace(text, std::regex("the memory limits leave [0-9.]+ [MG]B"), "the memory limits leave ?");
  };
  const std::string out = disk + "/out";
  // The disk is full once the file has 8,192 bytes: the other program's
  // text is as long as puts that point 10 bytes into the prompt, after its
  // two line ends, or 4 bytes before its end (a room one digit longer or
  // shorter moves it by a byte).
  for (std::size_t fill : {prompt + 10, prompt + n_prompt.size() - 4}) {
    SCOPED_TRACE("the disk fills at byte " + std::to_string(fill) + " of the output");
    std::ofstream{out};
    l.out_path = out;
    l.written_first = std::string(8192 - fill, 'x');
    const int wstatus = wait_for(launch(l, files.err));
    EXPECT_EQ(exit_status(wstatus), kWriteError) << "wait status " << wstatus;
    EXPECT_EQ(first_difference(any_room(l.written_first + full.substr(0, prompt + 4)), any_room(read_file(out))), "");
    unlink(out.c_str());
  }
  umount(disk.c_str());
  rmdir(disk.c_str());
}

// A small ext2 file system with 4 KiB blocks, which cannot reserve room
// (fallocate), mounted from an image where only this test process and its
// children see it; empty when this machine does not allow it.
std::string mount_ext2_image(const std::string& image) {
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "";
  char dir[] = "/tmp/reliability-ext2-XXXXXX";
  if (mkdtemp(dir) == nullptr) return "";
  // The tools may lie outside a user's PATH.
  const auto run = [](const std::string& command) {
    return std::system(("PATH=$PATH:/sbin:/usr/sbin " + command + " >/dev/null 2>&1").c_str()) == 0;
  };
  if (truncate(image.c_str(), 512 * 1024) != 0 || !run("mkfs.ext2 -q -F -m 0 -b 4096 " + image) ||
      !run("mount -o loop " + image + " " + dir)) {
    rmdir(dir);
    return "";
  }
  return dir;
}

// Where the file system cannot reserve room, a part of the failure's line
// that went in is cut again: at every level to which other files fill the
// disk, >file 2>&1 ends on a whole row, or on the whole line after them.
TEST(WriteErrors, OnAFileSystemThatCannotReserveRoomTheLineIsWholeOrAbsent) {
  const std::string image = temp_path("reliability-ext2");
  const std::string disk = mount_ext2_image(image);
  if (disk.empty()) {
    unlink(image.c_str());
    GTEST_SKIP() << "mounting an ext2 image needs mkfs.ext2, a loop device and CAP_SYS_ADMIN";
  }
  const std::string normal = run_program(TARVOSK_PATH, kListN6).output;
  const std::string line = "tarvosk: cannot write standard output: " + std::string(std::strerror(ENOSPC)) + "\n";
  const std::string out = disk + "/out", pad = disk + "/pad";
  struct statvfs fs {};
  ASSERT_EQ(statvfs(disk.c_str(), &fs), 0);
  const long free_blocks = static_cast<long>(fs.f_bavail), listing_blocks = static_cast<long>(normal.size() / 4096);
  int ended_inside_a_block = 0;
  for (long blocks = std::max(0L, free_blocks - listing_blocks); blocks < free_blocks; ++blocks) {
    SCOPED_TRACE(std::to_string(blocks) + " blocks of padding");
    std::ofstream(pad, std::ios::binary) << std::string(static_cast<std::size_t>(blocks) * 4096, 'p');
    std::ofstream{out};
    const RunFiles files;
    Launch l{TARVOSK_PATH, kListN6, Out::kFile};
    l.out_path = out;
    l.errors_to_out = true;
    const int wstatus = wait_for(launch(l, files.err));
    EXPECT_EQ(exit_status(wstatus), kWriteError) << "wait status " << wstatus;
    std::string text = read_file(out);
    unlink(out.c_str());
    unlink(pad.c_str());
    if (text.size() % 4096 != 0) ++ended_inside_a_block;
    if (text.size() >= line.size() && text.compare(text.size() - line.size(), line.size(), line) == 0) {
      text.erase(text.size() - line.size());
    }
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends inside a line";
    EXPECT_EQ(normal.compare(0, text.size(), text), 0) << "not a prefix of the normal output";
  }
  EXPECT_GT(ended_inside_a_block, 0);
  umount(disk.c_str());
  rmdir(disk.c_str());
  unlink(image.c_str());
}

}  // namespace
