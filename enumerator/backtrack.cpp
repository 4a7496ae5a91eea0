// Backtracking shared by both programs: replace the fixed prefix x[1..depth]
// by the next candidate prefix in decreasing lexicographic order.
#include "search.h"

namespace {

void end_search() { search.depth = -1; }

bool first_below_its_bound() { return search.unknowns[1] < search.lower_bounds[1]; }

// x[k] - step < lo[k]: no lower candidate at level k.
bool no_lower_candidate(int k) {
  SearchState& s = search;
  NTL::sub(s.work_b, s.unknowns[k], s.step);
  return s.work_b < s.lower_bounds[k];
}

// Give up the deepest fixed unknown.
void give_up_level() {
  pop_unit_fraction();
  --search.depth;
}

}  // namespace

void backtrack_type1() {
  SearchState& s = search;
  Vec<ZZ>& x = s.unknowns;
  if (s.depth <= 0 || first_below_its_bound()) return end_search();
  for (;;) {
    int k = s.depth;
    if (no_lower_candidate(k)) {
      give_up_level();
      if (s.depth <= 0 || first_below_its_bound()) return end_search();
      continue;
    }
    if (x[k] > x[k - 1]) {
      pop_unit_fraction();
      NTL::sub(x[k], x[k], s.step);
      if (first_below_its_bound()) return end_search();
      push_unit_fraction();
      return;
    }
    // A run of equal values ends at k: give it up whole and lower its first
    // member.
    ZZ& t = s.run_value;
    t = x[k];
    while (x[s.depth - 1] == t) {
      give_up_level();
      if (s.depth <= 0 || t == s.step || first_below_its_bound()) return end_search();
    }
    if (s.depth <= 0 || t == s.step || first_below_its_bound()) return end_search();
    k = s.depth;
    // The run's first member always has a lower candidate, so it needs no
    // test (a type-2 chain does: its first member lies below its last). The
    // lower bounds of a prefix never fall with depth: that of x[j], j < n, is
    // the least value of the parity above 1/R for the rest R that x[1..j-1]
    // leave, R falls as members are added, and raising every bound to N
    // keeps the order. t - step was at least the lower bound of the run's
    // last member at the top of the loop, so it is at least lo[k] as well.
    pop_unit_fraction();
    NTL::sub(x[k], t, s.step);
    push_unit_fraction();
    if (x[1] <= 0) end_search();
    return;
  }
}

void backtrack_type2() {
  SearchState& s = search;
  Vec<ZZ>& x = s.unknowns;
  if (s.depth <= 0 || first_below_its_bound()) return end_search();
  if (s.depth == 1) {
    NTL::add(s.work_b, s.lower_bounds[1], s.step);
    if (x[1] >= s.work_b) {
      pop_unit_fraction();
      NTL::sub(x[1], x[1], s.step);
      push_unit_fraction();
      return;
    }
    return end_search();
  }
  for (;;) {
    int k = s.depth;
    if (no_lower_candidate(k)) {
      give_up_level();
      if (s.depth <= 0 || first_below_its_bound()) return end_search();
      continue;
    }
    NTL::add(s.work_b, x[k - 1], s.step);
    if (x[k] > s.work_b) {
      pop_unit_fraction();
      NTL::sub(x[k], x[k], s.step);
      push_unit_fraction();
      return;
    }
    // A chain spaced by the step ends at k: give it up whole and lower its
    // first member, unless that falls below its lower bound too.
    for (;;) {
      k = s.depth;
      NTL::sub(s.work_b, x[k], s.step);
      if (x[k - 1] != s.work_b) break;
      give_up_level();
      if (s.depth <= 0 || first_below_its_bound()) return end_search();
    }
    k = s.depth;
    if (no_lower_candidate(k)) continue;
    pop_unit_fraction();
    NTL::sub(x[k], x[k], s.step);
    push_unit_fraction();
    return;
  }
}
