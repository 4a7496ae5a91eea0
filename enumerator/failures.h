// The ends of the program on a failure: output that cannot be written, memory
// that runs out, an error of the big-integer library. Each writes the whole
// lines of the output buffer that it can, one line on standard error, and
// ends with its own status.
#pragma once

// Installs the handlers of failed allocations (operator new, the big-integer
// library and its GMP layer) and of the library's errors.
void install_failure_handlers();

// Ends the program after a failed write, with the status kExitWriteError: the
// rest of the output is lost, so going on would only hide it. No message when
// the reader of a pipe has gone (EPIPE): it has what it wanted.
[[noreturn]] void output_failed(int error);

// Ends the program when an allocation fails, with the status kExitOutOfMemory.
[[noreturn]] void out_of_memory();
