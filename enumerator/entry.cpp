/*
 * Holds the start-up steps and the calculation loop: the console code page, the process handlers,
 * the language question read through read_answer, then calculations repeated while the
 * new-calculation answer is 1.
 */
#include "entry.h"

#include <cstdlib>

#include "answer_reader.h"
#include "console.h"
#include "exit_status.h"
#include "failures.h"
#include "output.h"
#include "search.h"
#include "signals.h"

#ifdef _WIN32
#include <windows.h>
#endif

const char language_menu[] =
    " \n \n \t Languages   :   French [1]  /  English [2]  /   Spanish [3] \n \n \t  "
    "               German [4]  /  Portuguese [5]  /   Chinese (Windows 11 only) [6] \n \n \t  "
    "               Italian [7] \n \n \n \t                 Your choice ? :    ";

void set_console_utf8() {
#ifdef _WIN32
  SetConsoleOutputCP(65001);
#endif
  // Elsewhere the terminal takes the UTF-8 bytes as they are.
}

void install_process_handlers() {
  install_stop_signals(output_write_whole_lines_in_signal_handler);
  ignore_file_size_signal();
  install_failure_handlers();
}

int ask_language() {
  read_answer(kAnswerLanguage, load_prompt(language_menu));
  return reader.choice;
}

void write_dash_line() { write_repeated('-', 144); }

void write_explanations_end() {
  output_line_end();
  write_text(" \n ");
  write_dash_line();
  write_text(" \n ");
}

void run_calculations(int (*calculation)(), const char* again_prompt) {
  int again = 1;
  while (again == 1) {
    // The calculation's return value is ignored.
    calculation();
    // Between calculations the output buffer and the search vectors are released before the dash
    // line and the next question.
    output_release();
    release_search_vectors();
    write_dash_line();
    output_line_end();
    output_line_end();
    again = ask_choice(kAnswerYesNo, again_prompt);
  }
  output_flush();
  std::exit(kExitNormal);
}
