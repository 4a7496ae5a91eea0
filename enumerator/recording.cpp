// Recording of each solution of the enumerator.
#include "catalogue.h"
#include "report.h"
#include "step_common.h"

const SearchRules search_rules = {true, true, false, false};

namespace {

// Whether the solution in x[1..n] lies below the stop sequence.
bool below_stop_sequence() {
  const SearchState& s = search;
  if (s.use_stop != 1) return false;
  for (int j = 1; j <= s.stop_count; ++j) {
    const long c = NTL::compare(s.unknowns[j], s.stop_seq[j]);
    if (c != 0) return c < 0;
  }
  return false;
}

}  // namespace

void record_solution() { record_under_display_option(messages[0], nullptr); }

// A solution below the stop sequence ends the search instead: every later
// one lies below it too.
bool record_completion() {
  if (below_stop_sequence()) {
    search.depth = -1;
    return false;
  }
  record_solution();
  keep_last_shown();
  return true;
}
