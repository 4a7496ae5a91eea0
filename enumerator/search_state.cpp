#include <sys/sysinfo.h>

#include <new>
#include <string>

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

void reduce_fraction() {
  SearchState& s = search;
  const ZZ g = NTL::GCD(s.p_entered, s.q_entered);
  NTL::div(s.p_reduced, s.p_entered, g);
  NTL::div(s.q_reduced, s.q_entered, g);
}

bool size_search_vectors(std::initializer_list<Vec<ZZ>*> vectors, long n) {
  // A length the memory cannot hold is refused before it is tried: the
  // allocation alone would exhaust the machine.
  struct sysinfo info {};
  const double bytes = static_cast<double>(vectors.size()) * static_cast<double>(n + 1) * sizeof(ZZ);
  if (sysinfo(&info) == 0 && bytes >= static_cast<double>(info.totalram) * info.mem_unit / 2) return false;
  try {
    for (Vec<ZZ>* v : vectors) {
      v->SetLength(n + 1);
      for (long i = 0; i <= n; ++i) NTL::clear((*v)[i]);
    }
  } catch (const std::bad_alloc&) {
    for (Vec<ZZ>* v : vectors) v->kill();
    return false;
  }
  return true;
}

void write_solution_row(int64_t number, const Vec<ZZ>& values, int n) {
  // The row is assembled in one buffer and written at once: rows are the bulk
  // of a long listing.
  static std::string row;
  row.assign("\t \t \t ");
  append_decimal(row, number);
  row.append("  :      ");
  for (int j = 1; j <= n; ++j) {
    append_zz(row, values[j]);
    row.append("\t \t");
  }
  write_bytes(row.data(), row.size());
  line_end();
}
