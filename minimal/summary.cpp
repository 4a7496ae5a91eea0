// Closing summary of a calculation of the minimal-length finder.
#include "catalogue.h"
#include "console.h"
#include "report.h"

// Writes the closing summary: the shared opening, the type and parity lines, then the bounds on
// the unknowns, shown as an inequality chain. The M part appears only when M was entered, and the
// n range only when a lower bound or an entered upper bound for n is nonzero. It ends with the
// largest xn and the smallest x1. It prints the entered N, so an N entered as 0 shows as 0
// although the search started from 1.
void print_summary() {
  const SearchState& s = search;
  write_summary_opening(messages[7], messages[8], messages[9], messages[10]);
  write_text(messages[s.equation_type == 2 ? 11 : 12]);
  output_line_end();
  write_text(messages[s.parity == 2 ? 13 : s.parity == 1 ? 14 : 15]);

  write_text(messages[16]);
  write_zz(s.bound_n_entered);
  write_text(s.equation_type == 2 ? " <=  x1 < x2 < .... < xn  " : " <=  x1 <= x2 <= .... <= xn  ");
  if (!NTL::IsZero(s.bound_m_entered)) {
    write_text(" <=  ");
    write_zz(s.bound_m_entered);
    write_text(" . ");
  }
  write_text(" \n ");

  if (!NTL::IsZero(s.n_min) || !NTL::IsZero(s.n_max_entered)) {
    write_text(messages[17]);
    write_zz(s.n_min);
    write_text("  <=  n  ");
    if (!NTL::IsZero(s.n_max_entered)) {
      write_text(" <=  ");
      write_zz(s.n_max_entered);
      write_text(" .  ");
    }
    write_text(" \n ");
  }

  write_text(" \n \t \t ");
  write_zz(s.largest_last);
  write_text(messages[18]);
  write_text(" \n \t \t ");
  write_zz(s.smallest_first);
  write_text(messages[19]);
}
