/*
 * Reads transcript cases and runs a program against them. load_fragments collects named strings
 * built from quoted literals. load_transcript reads "key: value" lines into the input, the
 * expected status and the expected output, expanding each out line's items with those fragments.
 * run_program feeds the input to the program in a child process and captures its standard output
 * under a size cap and a time limit. first_difference then shows where the output parts from the
 * expected one.
 */
#include "transcript.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Parses a quoted literal starting at text[pos] == '"'; advances pos.
std::string parse_literal(const std::string& text, std::size_t& pos) {
  // \x takes exactly the next two characters as hexadecimal; any escape letter not listed throws.
  if (pos >= text.size() || text[pos] != '"') throw std::runtime_error("literal expected: " + text);
  std::string out;
  ++pos;
  while (pos < text.size() && text[pos] != '"') {
    char c = text[pos++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos >= text.size()) throw std::runtime_error("bad escape: " + text);
    char e = text[pos++];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case '0':
        out += '\0';
        break;
      case 'x': {
        out += static_cast<char>(std::stoi(text.substr(pos, 2), nullptr, 16));
        pos += 2;
        break;
      }
      default:
        throw std::runtime_error("bad escape: " + text);
    }
  }
  if (pos >= text.size()) throw std::runtime_error("unterminated literal: " + text);
  ++pos;
  return out;
}

void skip_spaces(const std::string& text, std::size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

std::string word(const std::string& text, std::size_t& pos) {
  std::size_t start = pos;
  while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t') ++pos;
  return text.substr(start, pos - start);
}

// Items are separated by spaces or tabs. Each is a quoted literal, @row, @dash144, @repeat
// followed by a count and a literal, or @name of a fragment; anything else throws. @row takes the
// rest of the line, so "@row 1 3 3 3" becomes "\t \t \t 1  :      3\t \t3\t \t3\t \t\n", the form
// solution_rows reads back.
std::string expand_items(const std::string& text, const Fragments& fragments) {
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    skip_spaces(text, pos);
    if (pos >= text.size()) break;
    if (text[pos] == '"') {
      out += parse_literal(text, pos);
      continue;
    }
    const std::string item = word(text, pos);
    if (item == "@row") {
      // The rest of the line: the number, then the values.
      std::istringstream rest(text.substr(pos));
      std::string number, value;
      rest >> number;
      out += "\t \t \t " + number + "  :      ";
      while (rest >> value) out += value + "\t \t";
      out += "\n";
      return out;
    }
    // The built-in items are tested before the fragment lookup, so fragments named row, dash144 or
    // repeat are never reached.
    if (item == "@dash144") {
      out += std::string(144, '-');
    } else if (item == "@repeat") {
      skip_spaces(text, pos);
      const int count = std::stoi(word(text, pos));
      skip_spaces(text, pos);
      const std::string lit = parse_literal(text, pos);
      for (int i = 0; i < count; ++i) out += lit;
    } else if (item.size() > 1 && item[0] == '@') {
      auto it = fragments.find(item.substr(1));
      if (it == fragments.end()) throw std::runtime_error("unknown fragment " + item);
      out += it->second;
    } else {
      throw std::runtime_error("bad item '" + item + "' in: " + text);
    }
  }
  return out;
}

}  // namespace

// Each line that is neither empty nor starts with '#' holds a name followed by any number of
// literals, joined into one value. A name alone gives an empty value, and a later line with the
// same name, in any file, replaces the earlier one.
Fragments load_fragments(const std::vector<std::string>& paths) {
  Fragments fragments;
  for (const std::string& path : paths) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::size_t pos = 0;
      const std::string name = word(line, pos);
      std::string value;
      for (;;) {
        skip_spaces(line, pos);
        if (pos >= line.size()) break;
        value += parse_literal(line, pos);
      }
      fragments[name] = value;
    }
  }
  return fragments;
}

Transcript load_transcript(const std::string& path, const Fragments& fragments) {
  Transcript t;
  // With no '/' in the path, find_last_of gives npos and npos + 1 wraps to 0, so the whole path
  // becomes the name.
  t.name = path.substr(path.find_last_of('/') + 1);
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) throw std::runtime_error("bad line in " + path + ": " + line);
    const std::string key = line.substr(0, colon);
    std::string rest = line.substr(colon + 1);
    // Only one space after the colon is dropped. An in line gains a line end, so "in: 5" adds
    // "5\n"; in_raw adds its literal as written, which lets a case end its input without a line
    // end.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (key == "in") {
      t.input += rest + "\n";
    } else if (key == "in_raw") {
      std::size_t pos = 0;
      skip_spaces(rest, pos);
      t.input += parse_literal(rest, pos);
    } else if (key == "status") {
      t.status = std::stoi(rest);
    } else if (key == "out") {
      t.expected += expand_items(rest, fragments);
    } else {
      throw std::runtime_error("bad key in " + path + ": " + key);
    }
  }
  return t;
}

// readdir gives no set order, so the list is sorted. A directory that cannot be opened gives an
// empty list, and a name that is just ".case" is skipped.
std::vector<std::string> case_files(const std::string& directory) {
  std::vector<std::string> files;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 5 && name.substr(name.size() - 5) == ".case") files.push_back(directory + "/" + name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs in the child before exec. It clears the held signals and ignored dispositions handed down
// by the runner; SIGKILL and SIGSTOP cannot be changed and are left out.
void reset_signal_state() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
  }
}

RunResult run_program(const std::string& program, const std::string& input) {
  char in_path[] = "/tmp/transcript-in-XXXXXX";
  const int in_fd = mkstemp(in_path);
  if (in_fd < 0) throw std::runtime_error("cannot create a temporary file");
  if (write(in_fd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("cannot write input");
  }
  // The child shares this descriptor and its file offset, so the file is rewound after writing;
  // otherwise the program would start reading at its end.
  lseek(in_fd, 0, SEEK_SET);
  // Standard output goes to a pipe, as to a terminal: every line end flushes.
  int out_pipe[2];
  if (pipe(out_pipe) != 0) throw std::runtime_error("cannot create a pipe");
  const pid_t pid = fork();
  if (pid == 0) {
    reset_signal_state();
    dup2(in_fd, 0);
    dup2(out_pipe[1], 1);
    close(out_pipe[0]);
    close(out_pipe[1]);
    // A file it writes (standard error sent to one) may not outgrow the cap
    // either: such a write fails instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kOutputCap, kOutputCap};
    setrlimit(RLIMIT_FSIZE, &limit);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent drops its write end, so read sees end of file once the child side has closed its
  // own.
  close(out_pipe[1]);
  RunResult result;
  // A program that no longer ends (a search that has lost its way) is killed
  // once it has written more than the cap or run beyond the patience, so
  // that it can neither fill the memory of the test nor hold the suite up.
  const auto deadline = std::chrono::steady_clock::now() + kRunPatience;
  bool killed = false;
  char buf[65536];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{out_pipe[0], POLLIN, 0};
    // Once the deadline has passed, no poll is made and polled is 0, which kills the child; a poll
    // interrupted by a signal is retried with the time left.
    const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (polled < 0 && errno == EINTR) continue;
    // The size is checked after each read, so the output may pass the cap by up to one buffer (64
    // KiB) before the kill.
    if (polled == 0 || result.output.size() > kOutputCap) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    const ssize_t got = read(out_pipe[0], buf, sizeof buf);
    if (got <= 0) break;
    result.output.append(buf, static_cast<std::size_t>(got));
  }
  close(out_pipe[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // -1 marks a kill by this function. A normal exit gives its exit code, and a death by signal
  // gives 128 plus the signal number, so SIGTERM (15) gives 143.
  result.status = killed ? -1 : WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  close(in_fd);
  unlink(in_path);
  return result;
}

// i is the first differing byte, or the shorter length when one text begins the other. Each side
// shows up to 160 bytes starting 80 before i, with line ends and tabs written as escapes: a
// difference at byte 100 shows bytes 20 to 179.
std::string first_difference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  auto show = [](const std::string& s, std::size_t at) {
    const std::size_t from = at > 80 ? at - 80 : 0;
    std::string piece = s.substr(from, 160);
    std::string shown;
    for (char c : piece) {
      if (c == '\n')
        shown += "\\n";
      else if (c == '\t')
        shown += "\\t";
      else
        shown += c;
    }
    return shown;
  };
  std::ostringstream report;
  report << "outputs differ at byte " << i << " (expected " << expected.size() << " bytes, got " << actual.size()
         << ")\n  expected: ..." << show(expected, i) << "\n  actual:   ..." << show(actual, i);
  return report.str();
}
