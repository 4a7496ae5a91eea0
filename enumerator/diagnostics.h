// Diagnostics: one line on standard error, "<program>: <what>[: <cause>]",
// written at once with write(2) and no buffer, so that it is safe at any end
// of the program, even in a signal handler.
#pragma once

void say_on_stderr(const char* what, const char* cause = nullptr);
