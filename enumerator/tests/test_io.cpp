/*
 * Backs the scripted console: the routines under test read the given text through the answer
 * reader and write through the console into a string, which solution_rows then parses for solution
 * rows. The console must outlive the run, since its destructor detaches both streams before
 * closing them.
 */
#include "test_io.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "answer_reader.h"
#include "console.h"

namespace {

// Most a routine under test may write: a search that no longer ends fails
// its write there (and the program's write-error end follows) instead of
// filling the memory.
constexpr std::size_t kOutputCap = 16 << 20;

ssize_t append_capped(void* cookie, const char* bytes, std::size_t size) {
  std::string& out = *static_cast<std::string*>(cookie);
  // The test comes before the append, so the string never passes the cap: a write that would cross
  // 16 MiB fails whole with EFBIG, and none of it is kept.
  if (out.size() + size > kOutputCap) {
    errno = EFBIG;
    return -1;
  }
  out.append(bytes, size);
  return static_cast<ssize_t>(size);
}

}  // namespace

ScriptedConsole::ScriptedConsole(const std::string& input) : input_(input) {
  in_ = input_.empty() ? std::fopen("/dev/null", "r") : fmemopen(input_.data(), input_.size(), "r");
  out_ = fopencookie(&out_data_, "w", {nullptr, append_capped, nullptr, nullptr});
  reader.input = in_;
  output_to_stream(out_);
}

ScriptedConsole::~ScriptedConsole() {
  output_to_stream(nullptr);
  reader.input = nullptr;
  std::fclose(in_);
  std::fclose(out_);
}

std::string ScriptedConsole::output() {
  // The console's own buffer is flushed first and the stdio buffer second, so all text written so
  // far reaches out_data_.
  output_flush();
  std::fflush(out_);
  return out_data_;
}

std::vector<std::vector<long>> solution_rows(const std::string& text) {
  std::vector<std::vector<long>> rows;
  const std::string head = "\t \t \t ";
  const std::string mid = "  :      ";
  std::size_t pos = 0;
  while ((pos = text.find(head, pos)) != std::string::npos) {
    const std::size_t colon = text.find(mid, pos);
    const std::size_t end = text.find('\n', pos);
    if (colon == std::string::npos || colon > end) {
      pos = end;
      continue;
    }
    std::istringstream values(text.substr(colon + mid.size(), end - colon - mid.size()));
    std::vector<long> row;
    long v;
    while (values >> v) row.push_back(v);
    rows.push_back(row);
    pos = end;
  }
  return rows;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
