// Search steps of the minimal-length finder: those of the enumerator with a
// test for an empty range of candidates and without a stop sequence.
#include "step_common.h"
#include "word_search.h"

const SearchRules search_rules = {false, false, true, true};

namespace {

// The lower bound, raised to N, lies above the upper bound.
bool empty_range(int k) {
  const SearchState& s = search;
  if (!(k == 0 || k < s.n - 1)) return false;
  return s.lower_bounds[k + 1] > s.upper_bound;
}

}  // namespace

bool record_completion() {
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
  if (empty_range(k) || open_unknowns_exceed_m()) return backtrack_type1();
  if (s.unknowns[k] <= s.upper_bound) {
    if (!NTL::IsZero(s.bound_remainder)) {
      if (k < s.n - 1) return descend_to_bound(k);
    } else {
      fill_exact_tail(k, 1);
      record_completion();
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
  if (empty_range(k) || open_unknowns_exceed_m()) return backtrack_type2();
  if (s.unknowns[k] < s.upper_bound) {
    if (!NTL::IsZero(s.bound_remainder)) {
      if (k < s.n - 1) return descend_to_bound(k);
    } else {
      fill_exact_tail(k, 2);
      record_completion();
      if (k < s.n - 1) descend_to_bound(k);
    }
  }
  backtrack_type2();
}
