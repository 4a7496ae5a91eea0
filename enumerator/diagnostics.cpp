#include "diagnostics.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

void say_on_stderr(const char* what, const char* cause) {
  char line[512];
  const int length = std::snprintf(line, sizeof line, "%s: %s%s%s\n", program_invocation_short_name, what,
                                   cause != nullptr ? ": " : "", cause != nullptr ? cause : "");
  if (length <= 0) return;
  const std::size_t size = static_cast<std::size_t>(length) < sizeof line ? length : sizeof line - 1;
  if (size == sizeof line - 1) line[size - 1] = '\n';
  if (write(2, line, size) < 0) {
    // Nothing more can be said.
  }
}
