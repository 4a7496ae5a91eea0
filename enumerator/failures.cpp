#include "failures.h"

#include <NTL/tools.h>
#include <gmp.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "diagnostics.h"
#include "exit_status.h"
#include "output.h"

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

// The library's errors: its running out of memory is ours; any other error
// writes the whole lines first, then the library's own message as it would
// write it itself, and the library then aborts the program.
void on_library_message(const char* message) {
  if (std::strcmp(message, "out of memory") == 0) out_of_memory();
  output_write_whole_lines_at_fatal_end();
  write_line_on_stderr(message, std::strlen(message));
}

}  // namespace

void install_failure_handlers() {
  std::set_new_handler(out_of_memory);
  mp_set_memory_functions(gmp_allocate, gmp_reallocate, gmp_free);
  NTL::ErrorMsgCallback = on_library_message;
}

void out_of_memory() {
  output_write_whole_lines_at_fatal_end();
  say_on_stderr("out of memory");
  _exit(kExitOutOfMemory);
}
