// The ends of the program when memory runs out or the big-integer library
// meets an error: each writes the whole lines of the output buffer that it
// can, then one line on standard error, and ends with its own status.
#pragma once

// Installs the handlers of failed allocations (operator new, the big-integer
// library and its GMP layer) and of the library's errors.
void install_failure_handlers();

// Ends the program when an allocation fails, with the status kExitOutOfMemory.
[[noreturn]] void out_of_memory();
