// Bounds of the next unknown: its lower bound, stored, and its upper bound,
// returned with the exactness of the rest from it.
#include "bound_arithmetic.h"

namespace {

// The stop test: with a stop sequence and M given, nothing at or above the
// stop sequence can follow when the open unknowns cannot stay within M and
// the prefix is the smallest one that begins with the first stop value.
bool stop_reached(int k) {
  SearchState& s = search;
  // Only an accepted stop value counts: an empty stop sequence stops nothing.
  if (!search_rules.stop_test || s.use_stop != 1 || s.stop_count < 1 || NTL::IsZero(s.bound_m)) return false;
  ZZ& first = s.work_a;
  if (s.equation_type == 2) {
    NTL::add(first, s.stop_seq[1], static_cast<long>(k - 1) * s.step);
  } else {
    first = s.stop_seq[1];
  }
  if (s.unknowns[k] != first) return false;
  NTL::mul(s.work_a, s.bound_m, s.remainder_num);
  return s.work_a < s.q_den_rest;
}

}  // namespace

const ZZ& next_unknown_bounds(int k, const ZZ& den, const ZZ& num) {
  SearchState& s = search;
  ZZ& hi = s.upper_bound;
  if (!compute_rest(k, den, num)) {
    s.depth = -1;
    NTL::clear(hi);
    return hi;
  }
  store_lower_bound(k);
  if (s.equation_type == 2) {
    window_first_value(k);
    s.bound_method = (!search_rules.cost_test || window_is_cheap(k)) ? 1 : 2;
    // At the last unknown the window is 1/y alone: the plain bound is exact
    // exactly when the window's is, for one division.
    if (s.bound_method == 1 && k < s.n - 1) {
      window_bound(k, hi);
    } else {
      plain_bound(hi);
    }
  } else {
    plain_bound(hi);
  }
  cap_and_fit_parity(k, hi);
  if (stop_reached(k)) {
    s.depth = -1;
    NTL::clear(hi);
    return hi;
  }
  // Every unknown is at least x1, so every lower bound is at least N.
  if (search_rules.raise_to_bound_n && s.lower_bounds[k + 1] < s.bound_n) s.lower_bounds[k + 1] = s.bound_n;
  return hi;
}
