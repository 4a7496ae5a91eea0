// Entry of the minimal-length finder: language, explanations, then one
// calculation after another until the user ends the program.
#include <cstdlib>

#include "catalogue.h"
#include "console.h"
#include "driver.h"
#include "entry.h"

namespace {

int language = 0;
int show_explanations = 0;
int again = 0;

void show_the_explanations() {
  for (int slot = 43; slot <= 64; ++slot) write_text(messages[slot]);
  line_end();
  write_text(" \n ");
  write_dash_line();
  write_text(" \n ");
}

}  // namespace

int main() {
  set_console_utf8();
  language = ask_language();
  fill_catalogue(language);
  write_text(messages[40]);
  write_text(messages[41]);
  show_explanations = ask_again(messages[42]);
  if (show_explanations == 1) show_the_explanations();
  again = 1;
  while (again == 1) {
    run_minimal_length_calculation();
    write_dash_line();
    line_end();
    line_end();
    again = ask_again(messages[65]);
  }
  flush_output();
  std::exit(1);
}
