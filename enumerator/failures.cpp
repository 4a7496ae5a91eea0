#include "failures.h"

#include <NTL/tools.h>
#include <gmp.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "diagnostics.h"
#include "exit_status.h"
#include "output.h"
#include "signals.h"

namespace {

void* gmp_allocate(std::size_t size) {
  void* block = std::malloc(size);
  if (block == nullptr) out_of_memory();
  return block;
}

void* gmp_reallocate(void* block, std::size_t, std::size_t size) {
  void* moved = std::realloc(block, size);
  if (moved == nullptr) out_of_memory();
  return moved;
}

void gmp_free(void* block, std::size_t) { std::free(block); }

// The library's own message for its errors, as it would write it itself;
// its running out of memory is ours.
void on_library_message(const char* message) {
  if (std::strcmp(message, "out of memory") == 0) out_of_memory();
  if (write(2, message, std::strlen(message)) < 0 || write(2, "\n", 1) < 0) {
    // Nothing more can be said.
  }
}

// Called before the library aborts the program: the whole lines go out.
void on_library_error() {
  StopSignalsHeld held;
  output_write_whole_lines_before_end();
}

}  // namespace

void install_failure_handlers() {
  std::set_new_handler(out_of_memory);
  mp_set_memory_functions(gmp_allocate, gmp_reallocate, gmp_free);
  NTL::ErrorMsgCallback = on_library_message;
  NTL::ErrorCallback = on_library_error;
}

void output_failed(int error) {
  StopSignalsHeld held;
  if (error != EPIPE) say_on_stderr("cannot write standard output", std::strerror(error));
  _exit(kExitWriteError);
}

void out_of_memory() {
  StopSignalsHeld held;
  output_write_whole_lines_before_end();
  say_on_stderr("out of memory", nullptr);
  _exit(kExitOutOfMemory);
}
