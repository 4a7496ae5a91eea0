#include "bound_arithmetic.h"

namespace {

// Builds the window W(y) = 1/y + 1/(y+s) + ... with n-k values.
void build_window(int k, const ZZ& y) {
  SearchState& s = search;
  s.window_start = y;
  NTL::set(s.window_num);
  s.window_den = y;
  ZZ& t = s.work_a;
  for (int j = k + 2; j <= s.n; ++j) {
    NTL::add(t, y, static_cast<long>(j - k - 1) * s.step);
    NTL::mul(s.window_num, s.window_num, t);
    NTL::add(s.window_num, s.window_num, s.window_den);
    NTL::mul(s.window_den, s.window_den, t);
  }
}

// window_num*Q*D - window_den*(P*D - Q*N): the sign of W(y) - R.
void window_difference(ZZ& out) {
  SearchState& s = search;
  NTL::mul(out, s.window_num, s.q_times_den);
  NTL::mul(s.work_a, s.window_den, s.remainder_num);
  NTL::sub(out, out, s.work_a);
}

// Slides the window from y to y+s: 1/y leaves, 1/(y + m*s) joins.
void slide_window(int k) {
  SearchState& s = search;
  const ZZ& y = s.window_start;
  ZZ& joining = s.work_b;
  NTL::add(joining, y, static_cast<long>(s.n - k) * s.step);
  NTL::div(s.window_tail, s.window_den, y);
  NTL::sub(s.window_num, s.window_num, s.window_tail);
  NTL::mul(s.window_num, s.window_num, joining);
  NTL::div(s.window_num, s.window_num, y);
  NTL::add(s.window_num, s.window_num, s.window_tail);
  NTL::mul(s.window_den, s.window_tail, joining);
  NTL::add(s.window_start, s.window_start, s.step);
}

// bound_remainder := (n-k)*Q*D - hi*(P*D - Q*N).
void plain_remainder(const ZZ& hi) {
  SearchState& s = search;
  NTL::mul(s.work_a, hi, s.remainder_num);
  NTL::sub(s.bound_remainder, s.q_den_rest, s.work_a);
}

}  // namespace

bool compute_rest(int k, const ZZ& den, const ZZ& num) {
  SearchState& s = search;
  NTL::mul(s.p_times_den, s.p_reduced, den);
  NTL::mul(s.q_times_num, s.q_reduced, num);
  NTL::mul(s.q_times_den, s.q_reduced, den);
  NTL::mul(s.q_den_rest, s.q_times_den, static_cast<long>(s.n - k));
  NTL::sub(s.remainder_num, s.p_times_den, s.q_times_num);
  return s.p_times_den > s.q_times_num;
}

void store_lower_bound(int k) {
  SearchState& s = search;
  ZZ& lo = s.lower_bounds[k + 1];
  NTL::div(lo, s.q_times_den, s.remainder_num);
  const bool last = k + 1 == s.n;
  const bool odd = NTL::IsOdd(lo);
  switch (s.parity) {
    case 1:
      if (!odd)
        NTL::add(lo, lo, 1);
      else if (!last)
        NTL::add(lo, lo, 2);
      break;
    case 2:
      if (odd)
        NTL::add(lo, lo, 1);
      else if (!last)
        NTL::add(lo, lo, 2);
      break;
    default:
      if (!last) NTL::add(lo, lo, 1);
      break;
  }
}

void plain_bound(ZZ& hi) {
  SearchState& s = search;
  NTL::DivRem(hi, s.bound_remainder, s.q_den_rest, s.remainder_num);
}

void window_first_value(int k) {
  SearchState& s = search;
  const ZZ& lo = s.lower_bounds[k + 1];
  NTL::add(s.window_start, s.unknowns[k], s.step);
  if (s.window_start < lo) s.window_start = lo;
}

bool window_is_cheap(int k) {
  const ZZ& y0 = search.window_start;
  const long limit = 10000000;
  if (y0 > limit) return false;
  const long y = NTL::conv<long>(y0);
  long power = 1;
  for (int i = 0; i < search.n - k; ++i) {
    power *= y;
    if (power > limit) return false;
  }
  return true;
}

void window_bound(int k, ZZ& hi) {
  SearchState& s = search;
  build_window(k, s.window_start);
  window_difference(s.window_sign);
  // Once the window starts above M, the cap by M decides the bound whatever
  // the window says, so the slide stops there.
  const bool capped = !NTL::IsZero(s.bound_m);
  while (NTL::sign(s.window_sign) > 0 && !(capped && s.window_start > s.bound_m)) {
    slide_window(k);
    window_difference(s.window_sign);
  }
  hi = s.window_start;
  if (NTL::IsZero(s.window_sign)) {
    NTL::clear(s.bound_remainder);
  } else {
    NTL::set(s.bound_remainder);
  }
}

void cap_and_fit_parity(int k, ZZ& hi) {
  SearchState& s = search;
  if (!NTL::IsZero(s.bound_m) && hi > s.bound_m) {
    hi = s.bound_m;
    plain_remainder(hi);
  }
  const bool odd = NTL::IsOdd(hi);
  if ((s.parity == 1 && !odd) || (s.parity == 2 && odd)) {
    NTL::sub(hi, hi, 1);
    if (s.equation_type == 2) {
      // The exactness is now that of the window at hi: 0 means the chain
      // hi, hi+s, ... completes the rest, whichever bound was taken.
      build_window(k, hi);
      window_difference(s.bound_remainder);
      s.bound_method = 1;
    } else {
      plain_remainder(hi);
    }
  }
}
