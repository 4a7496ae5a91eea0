// Start, language menu and main loop shared in shape by both programs.
#pragma once

// Sets the console output code page to UTF-8 where the platform has one.
void set_console_utf8();

// Installs the process-wide handlers, once at start: stop signals that write
// the whole lines first, writes beyond the file-size limit that fail instead
// of killing, and the ends on failed allocations and library errors.
void install_process_handlers();

// The language menu, the same 231 bytes in both programs.
extern const char language_menu[];

// Asks for the language and returns its code, 1 to 7.
int ask_language();

// Writes 144 hyphen-minus characters.
void write_dash_line();

// Closes the explanations: a line end, then " \n ", the dash line, " \n ".
void write_explanations_end();

// Runs one calculation after another, each followed by the dash line and the
// new-calculation question, until the answer 0; then ends the program with
// exit status 1.
[[noreturn]] void run_calculations(int (*calculation)(), const char* again_prompt);
