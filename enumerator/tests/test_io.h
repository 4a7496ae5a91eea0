// Scripted standard input and captured output for tests that call the
// programs' routines directly.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

class ScriptedConsole {
 public:
  explicit ScriptedConsole(const std::string& input = "");
  ~ScriptedConsole();
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Everything written so far.
  std::string output();

 private:
  std::string input_;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::string out_data_;
};

// The solutions of the rows "\t \t \t N  :      x1\t \t...\n" in a text.
std::vector<std::vector<long>> solution_rows(const std::string& text);

// The whole contents of a file; empty when it cannot be read.
std::string read_file(const std::string& path);
