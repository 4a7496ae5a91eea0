/*
 * Small pieces shared by both programs' search steps: descending to the computed bound, tests
 * against M that pass whenever M is 0, filling the tail that meets the rest exactly, and saving
 * the shown solution.
 */
#include "step_common.h"

void descend_to_bound(int k) {
  SearchState& s = search;
  s.unknowns[k + 1] = s.upper_bound;
  s.depth = k + 1;
  push_unit_fraction();
}

bool open_unknowns_exceed_m() {
  SearchState& s = search;
  if (NTL::IsZero(s.bound_m)) return false;
  // Compares M*R with Q*D*(n-k) in integers, so no division is needed.
  NTL::mul(s.work_a, s.bound_m, s.remainder_num);
  return s.work_a < s.q_den_rest;
}

void fill_exact_tail(int k, int type) {
  SearchState& s = search;
  for (int j = k + 1; j <= s.n; ++j) {
    if (type == 2) {
      NTL::add(s.unknowns[j], s.upper_bound, static_cast<long>(j - k - 1) * s.step);
    } else {
      s.unknowns[j] = s.upper_bound;
    }
  }
}

bool chain_within_m(int k) {
  SearchState& s = search;
  if (NTL::IsZero(s.bound_m)) return true;
  NTL::add(s.work_a, s.upper_bound, static_cast<long>(s.n - k - 1) * s.step);
  return s.work_a <= s.bound_m;
}

void keep_last_shown() {
  SearchState& s = search;
  if (s.pause_k < -1) {
    for (int j = 1; j <= s.n; ++j) s.last_shown[j] = s.unknowns[j];
  }
}
