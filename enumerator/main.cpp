// Entry of the enumerator: language, explanations, then one calculation
// after another until the user ends the program.
#include "answer_reader.h"
#include "catalogue.h"
#include "console.h"
#include "dialogue.h"
#include "entry.h"

namespace {

NTL::ZZ language;
int show_explanations = 0;

void show_the_explanations() {
  output_line_end();
  write_text(messages[45]);
  write_text(" \n \n \t \t \t   1/x1 + 1/x2 + 1/x3 +.....   1/xn = P/Q ");
  for (int slot = 46; slot <= 62; ++slot) write_text(messages[slot]);
  write_explanations_end();
}

}  // namespace

int main() {
  set_console_utf8();
  install_process_handlers();
  language = ask_language();
  fill_catalogue(NTL::conv<int>(language));
  write_text(messages[42]);
  write_text(messages[43]);
  show_explanations = ask_choice(kAnswerYesNo, messages[44]);
  if (show_explanations == 1) show_the_explanations();
  run_calculations(run_calculation, messages[63]);
}
