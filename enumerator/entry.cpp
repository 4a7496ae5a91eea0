#include "entry.h"

#include <cstdlib>

#include "answer_reader.h"
#include "console.h"
#include "exit_status.h"
#include "search.h"

const char language_menu[] =
    " \n \n \t Languages   :   French [1]  /  English [2]  /   Spanish [3] \n \n \t  "
    "               German [4]  /  Portuguese [5]  /   Chinese (Windows 11 only) [6] \n \n \t  "
    "               Italian [7] \n \n \n \t                 Your choice ? :    ";

int ask_language() {
  read_answer(kAnswerLanguage, load_prompt(language_menu));
  return reader.choice;
}

void write_dash_line() { write_repeated('-', 144); }

void write_explanations_end() {
  line_end();
  write_text(" \n ");
  write_dash_line();
  write_text(" \n ");
}

void run_calculations(int (*calculation)(), const char* again_prompt) {
  int again = 1;
  while (again == 1) {
    calculation();
    release_search_vectors();
    output_release();
    write_dash_line();
    line_end();
    line_end();
    again = ask_choice(kAnswerYesNo, again_prompt);
  }
  flush_output();
  std::exit(kExitNormal);
}
