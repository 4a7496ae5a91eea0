// The search loop that both programs run once the search state is set up.
#include "console.h"
#include "search.h"
#include "word_search.h"

bool run_search_loop() {
  SearchState& s = search;
  begin_search();
  // K changes only at a pause, inside the recording of a solution, so it is
  // tested again only after a step that recorded one.
  int64_t recorded = s.solution_count;
  bool stopped = s.pause_k == -1;
  while (s.depth >= 0) {
    if (stopped) return false;
    if (s.equation_type == 2) {
      search_step_type2();
    } else {
      search_step_type1();
    }
    if (s.solution_count != recorded) {
      recorded = s.solution_count;
      stopped = s.pause_k == -1;
    }
  }
  if (s.pause_k < -1 && s.solution_count != 0) write_solution_row(s.solution_count, s.last_shown, s.n);
  return true;
}
