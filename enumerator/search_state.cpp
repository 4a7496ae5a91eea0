#include "console.h"
#include "search.h"

SearchState search;

void push_unit_fraction() {
  SearchState& s = search;
  const ZZ& x = s.unknowns[s.depth];
  // N := x*N + D, then D := D*x.
  NTL::mul(s.partial_num, s.partial_num, x);
  NTL::add(s.partial_num, s.partial_num, s.partial_den);
  NTL::mul(s.partial_den, s.partial_den, x);
}

void pop_unit_fraction() {
  SearchState& s = search;
  if (s.depth <= 1) {
    NTL::clear(s.partial_num);
    NTL::set(s.partial_den);
    return;
  }
  const ZZ& x = s.unknowns[s.depth];
  // D := D/x, then N := (N - D)/x; both divisions are exact.
  NTL::div(s.partial_den, s.partial_den, x);
  NTL::sub(s.partial_num, s.partial_num, s.partial_den);
  NTL::div(s.partial_num, s.partial_num, x);
}

void write_solution_row(int64_t number, const Vec<ZZ>& values, int n) {
  write_bytes("\t \t \t ", 6);
  write_int(number);
  write_bytes("  :      ", 9);
  for (int j = 1; j <= n; ++j) {
    write_zz(values[j]);
    write_bytes("\t \t", 3);
  }
  line_end();
}
