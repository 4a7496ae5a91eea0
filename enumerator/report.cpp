/*
 * Records each solution under the display option K and writes the opening of the summary. A
 * positive K pauses every K solutions to read a new K, a K below -1 writes only the first of every
 * -K solutions, and the smallest first and largest last unknowns are kept throughout.
 */
#include "report.h"

#include "answer_reader.h"
#include "console.h"

void record_under_display_option(const char* pause_prompt, void (*announce_first)()) {
  SearchState& s = search;
  const ZZ& k_option = s.pause_k;
  const bool positive = NTL::sign(k_option) > 0;
  const bool sparse = k_option < -1;
  ++s.solution_count;
  if (positive) ++s.since_pause;
  if (sparse) {
    ++s.display_cycle;
    // With K = -3 the cycle runs 1, 2, 0, so rows 1, 4, 7 and so on are written.
    if (k_option == -s.display_cycle) s.display_cycle = 0;
  }
  if (s.solution_count == 1 && announce_first != nullptr) announce_first();
  if (!sparse || s.display_cycle == 1) {
    write_solution_row(s.solution_count, s.unknowns, s.n);
    if (sparse) output_line_end();
  }
  if (s.unknowns[s.n] >= s.largest_last) s.largest_last = s.unknowns[s.n];
  if (s.solution_count == 1) s.smallest_first = s.unknowns[1];
  if (s.unknowns[1] <= s.smallest_first) s.smallest_first = s.unknowns[1];
  // K is compared as the exact integer it is: a K beyond the counters is
  // never reached.
  if (positive && k_option == s.since_pause) {
    // The answer becomes the new K, so a pause may change the display mode or, with -1, end the
    // search once the search loop sees it.
    read_answer(kAnswerSigned, load_prompt(pause_prompt));
    s.pause_k = reader.input_value;
    output_line_end();
    output_line_end();
    s.since_pause = 0;
  }
}

void write_summary_opening(const char* has, const char* unknowns, const char* admits, const char* solutions) {
  const SearchState& s = search;
  output_line_end();
  output_line_end();
  write_text(has);
  write_int(s.n);
  write_text(unknowns);
  write_zz(s.p_entered);
  write_char('/');
  write_zz(s.q_entered);
  if (s.p_entered != s.p_reduced) {
    write_text(" = ");
    write_zz(s.p_reduced);
    write_char('/');
    write_zz(s.q_reduced);
  }
  write_text(" ,  (n = ");
  write_int(s.n);
  write_text(") ,");
  write_text(admits);
  write_int(s.solution_count);
  write_text(solutions);
}
