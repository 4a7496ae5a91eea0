// Entry of the minimal-length finder: language, explanations, then one
// calculation after another until the user ends the program.
#include "answer_reader.h"
#include "catalogue.h"
#include "console.h"
#include "driver.h"
#include "entry.h"

namespace {

int language = 0;
int show_explanations = 0;

void show_the_explanations() {
  for (int slot = 43; slot <= 64; ++slot) write_text(messages[slot]);
  write_explanations_end();
}

}  // namespace

int main() {
  set_console_utf8();
  install_process_handlers();
  language = ask_language();
  fill_catalogue(language);
  write_text(messages[40]);
  write_text(messages[41]);
  show_explanations = ask_choice(kAnswerYesNo, messages[42]);
  if (show_explanations == 1) show_the_explanations();
  run_calculations(run_minimal_length_calculation, messages[65]);
}
