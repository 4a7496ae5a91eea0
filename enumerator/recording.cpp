// Recording of each solution under the display option K.
#include "answer_reader.h"
#include "catalogue.h"
#include "console.h"
#include "search.h"

void record_solution() {
  SearchState& s = search;
  const ZZ& k_option = s.pause_k;
  const bool positive = NTL::sign(k_option) > 0;
  const bool sparse = k_option < -1;
  ++s.solution_count;
  if (positive) ++s.since_pause;
  if (sparse) {
    ++s.display_cycle;
    if (k_option == -s.display_cycle) s.display_cycle = 0;
  }
  if (!sparse || s.display_cycle == 1) {
    write_solution_row(s.solution_count, s.unknowns, s.n);
    if (sparse) line_end();
  }
  if (s.unknowns[s.n] >= s.largest_last) s.largest_last = s.unknowns[s.n];
  if (s.solution_count == 1) s.smallest_first = s.unknowns[1];
  if (s.unknowns[1] <= s.smallest_first) s.smallest_first = s.unknowns[1];
  if (positive && k_option == s.since_pause) {
    read_answer(kAnswerSigned, load_prompt(messages[0]));
    s.pause_k = reader.input_value;
    line_end();
    line_end();
    s.since_pause = 0;
  }
}
