// Search steps: one step at the current depth, in decreasing lexicographic
// order of the unknowns.
#include "step_common.h"
#include "word_search.h"

namespace {

// The lower bound, raised to N, lies above the upper bound: no candidate.
// Left out at the last unknown when n > 1, where it never decides: the step
// records there only an exact bound, 1/R itself, which has the parity and is
// above x[n-1] >= N.
bool empty_range(int k) {
  const SearchState& s = search;
  if (!search_rules.empty_range_test || !(k == 0 || k < s.n - 1)) return false;
  return s.lower_bounds[k + 1] > s.upper_bound;
}

}  // namespace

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
      if (!record_completion()) return;
      // At the last unknown a descent would only be given up again by the
      // backtracking: the test saves a push and a pop per solution.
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
    } else if (s.bound_method == 2) {
      if (k == s.n - 1) {
        s.unknowns[s.n] = s.upper_bound;
        if (!record_completion()) return;
      } else {
        // An exact plain bound means n-k equal values: no type-2 tail.
        descend_to_bound(k);
      }
    } else {
      // The chain is the only completion of the prefix ending at hi; when it
      // ends above M it is not recorded, and the search goes on alike.
      if (chain_within_m(k)) {
        fill_exact_tail(k, 2);
        if (!record_completion()) return;
      }
      if (k < s.n - 1) descend_to_bound(k);
    }
  }
  backtrack_type2();
}
