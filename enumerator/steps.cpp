// Search steps of the enumerator: one step at the current depth.
#include "step_common.h"
#include "word_search.h"

const SearchRules search_rules = {true, true, false, false};

namespace {

// Whether the solution in x[1..n] lies below the stop sequence.
bool below_stop_sequence() {
  SearchState& s = search;
  if (s.use_stop != 1) return false;
  for (int j = 1; j <= s.stop_count; ++j) {
    const long c = NTL::compare(s.unknowns[j], s.stop_seq[j]);
    if (c != 0) return c < 0;
  }
  return false;
}

}  // namespace

// Records the solution in x[1..n]; false when it lies below the stop
// sequence, which ends the search instead.
bool record_completion() {
  if (below_stop_sequence()) {
    search.depth = -1;
    return false;
  }
  record_solution();
  keep_last_shown();
  return true;
}

void search_step_type1() {
  if (word_search_step(1)) return;
  SearchState& s = search;
  const int k = s.depth;
  next_unknown_bounds(k, s.partial_den, s.partial_num);
  if (s.depth == -1) return;
  if (open_unknowns_exceed_m()) return backtrack_type1();
  if (s.unknowns[k] <= s.upper_bound) {
    if (!NTL::IsZero(s.bound_remainder)) {
      if (k < s.n - 1) return descend_to_bound(k);
    } else {
      fill_exact_tail(k, 1);
      if (!record_completion()) return;
      if (k < s.n - 1) descend_to_bound(k);
    }
  }
  backtrack_type1();
}

void search_step_type2() {
  if (word_search_step(2)) return;
  SearchState& s = search;
  const int k = s.depth;
  next_unknown_bounds(k, s.partial_den, s.partial_num);
  if (s.depth == -1) return;
  if (open_unknowns_exceed_m()) return backtrack_type2();
  if (s.unknowns[k] < s.upper_bound) {
    if (!NTL::IsZero(s.bound_remainder)) {
      if (k < s.n - 1) return descend_to_bound(k);
    } else if (s.bound_method == 2) {
      if (k == s.n - 1) {
        s.unknowns[s.n] = s.upper_bound;
        if (!record_completion()) return;
      } else {
        // An exact plain bound means n-k equal values: no type-2 tail.
        descend_to_bound(k);
      }
    } else {
      fill_exact_tail(k, 2);
      if (!record_completion()) return;
      if (k < s.n - 1) descend_to_bound(k);
    }
  }
  backtrack_type2();
}
