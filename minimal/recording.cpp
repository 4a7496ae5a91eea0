// Recording of each solution of the minimal-length finder: the first one
// announces the length found.
#include "catalogue.h"
#include "console.h"
#include "report.h"
#include "step_common.h"

const SearchRules search_rules = {false, false, true, true};

namespace {

void write_banner() {
  const SearchState& s = search;
  write_text(messages[0]);
  write_int(s.n);
  write_text(messages[1]);
  write_text(messages[s.equation_type == 2 ? 2 : 3]);
  if (s.exclude_one == 1) write_text(messages[4]);
  output_line_end();
  write_text(messages[5]);
}

}  // namespace

void record_solution() { record_under_display_option(messages[6], write_banner); }

bool record_completion() {
  record_solution();
  keep_last_shown();
  return true;
}
