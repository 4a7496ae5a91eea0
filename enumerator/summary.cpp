// Closing summary of a calculation of the enumerator.
#include "catalogue.h"
#include "console.h"
#include "report.h"

namespace {

// Writes entries 1 through count of the 1-based vector, each followed by the separator, then
// closes the line; with count 2 and values 3 and 7 it writes "3  |  7  |   . \n", and with count 0
// only " . \n".
void write_sequence(const Vec<ZZ>& values, int count) {
  for (int j = 1; j <= count; ++j) {
    write_zz(values[j]);
    write_text("  |  ");
  }
  write_text(" . \n");
}

}  // namespace

void print_summary() {
  const SearchState& s = search;
  write_summary_opening(messages[6], messages[7], messages[8], messages[9]);
  write_text(messages[s.equation_type == 2 ? 10 : 11]);
  if (s.use_options == 0) {
    output_line_end();
  } else {
    write_text(messages[s.parity == 2 ? 12 : s.parity == 1 ? 13 : 14]);
    if (s.use_start == 1) {
      write_text(messages[15]);
      write_sequence(s.start_seq, s.start_count);
    }
    if (s.use_stop == 1) {
      write_text(messages[16]);
      write_sequence(s.stop_seq, s.stop_count);
    }
  }
  // With a bound M set, the entered M and the largest last unknown are reported; without one, the
  // largest last and smallest first values appear only when at least one solution was counted.
  if (!NTL::IsZero(s.bound_m)) {
    write_text(messages[17]);
    write_zz(s.bound_m_entered);
    write_text(messages[18]);
    write_zz(s.largest_last);
    write_text(messages[19]);
  } else if (s.solution_count > 0) {
    write_text(" \n \t  ");
    write_zz(s.largest_last);
    write_text(messages[20]);
    write_text(" \n \t  ");
    write_zz(s.smallest_first);
    write_text(messages[21]);
  }
}
