// Bounds of the next unknown in the minimal-length finder: the window bound
// always for type 2, no stop test, and every lower bound raised to N.
#include "bound_arithmetic.h"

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
    s.bound_method = 1;
    if (k < s.n - 1) {
      window_bound(k, hi);
    } else {
      plain_bound(hi);
    }
  } else {
    plain_bound(hi);
  }
  cap_and_fit_parity(k, hi);
  ZZ& lo = s.lower_bounds[k + 1];
  if (lo < s.bound_n) lo = s.bound_n;
  return hi;
}
