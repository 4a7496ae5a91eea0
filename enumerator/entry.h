// Start, language menu and main loop shared in shape by both programs.
#pragma once

// The language menu, the same 231 bytes in both programs.
extern const char language_menu[];

// Asks for the language and returns its code, 1 to 7.
int ask_language();

// Writes 144 hyphen-minus characters.
void write_dash_line();

// Asks the new-calculation question (prompt given) and returns 0 or 1.
int ask_again(const char* prompt);
