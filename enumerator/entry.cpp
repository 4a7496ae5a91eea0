#include "entry.h"

#include "answer_reader.h"
#include "console.h"

const char language_menu[] =
    " \n \n \t Languages   :   French [1]  /  English [2]  /   Spanish [3] \n \n \t  "
    "               German [4]  /  Portuguese [5]  /   Chinese (Windows 11 only) [6] \n \n \t  "
    "               Italian [7] \n \n \n \t                 Your choice ? :    ";

int ask_language() {
  read_answer(kAnswerLanguage, load_prompt(language_menu));
  return reader.choice;
}

void write_dash_line() { write_repeated('-', 144); }

int ask_again(const char* prompt) {
  read_answer(kAnswerYesNo, load_prompt(prompt));
  return reader.choice;
}
