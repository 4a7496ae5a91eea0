#include "word_search.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "step_common.h"

namespace {

using i64 = int64_t;
using i128 = __int128;

// Values held in words stay below this bound (2^62 unless a test lowers it
// to make the steps move between words and ZZ often).
i64 word_limit = i64{1} << 62;
int word_bits = 62;

struct WordState {
  bool active = false;
  bool overflow = false;
  int n = 0;
  int type = 1;
  int parity = 0;
  i64 step = 1;
  i64 p = 0, q = 0, m = 0, bound_n = 1, stop_first = 0;
  bool use_stop = false;
  std::vector<i64> x, lo;
  i64 num = 0, den = 1;
  // Outputs of the bounds.
  i64 hi = 0;
  i128 q_times_den = 0, q_den_rest = 0, rem = 0, bound_rem = 0;
  int method = 1;
  // The type-2 window.
  i128 wstart = 0, wnum = 0, wden = 0;
};

WordState w;

bool fits_word(const ZZ& v) { return NTL::NumBits(v) <= word_bits; }

i128 mul(i128 a, i128 b) {
  i128 r;
  if (__builtin_mul_overflow(a, b, &r)) w.overflow = true;
  return r;
}

i128 add(i128 a, i128 b) {
  i128 r;
  if (__builtin_add_overflow(a, b, &r)) w.overflow = true;
  return r;
}

i128 sub(i128 a, i128 b) {
  i128 r;
  if (__builtin_sub_overflow(a, b, &r)) w.overflow = true;
  return r;
}

// Floor of a/b for a >= 0, b > 0.
i128 divide(i128 a, i128 b) {
  if ((a >> 64) == 0 && (b >> 64) == 0) return static_cast<uint64_t>(a) / static_cast<uint64_t>(b);
  return a / b;
}

i64 to_word(i128 v) {
  if (v >= word_limit || v <= -word_limit) {
    w.overflow = true;
    return 0;
  }
  return static_cast<i64>(v);
}

// Copies the ZZ state into machine words; false when something does not fit.
bool enter() {
  const SearchState& s = search;
  if (s.n < 1 || s.depth < 0) return false;
  if (!fits_word(s.partial_den) || !fits_word(s.partial_num)) return false;
  if (!fits_word(s.p_reduced) || !fits_word(s.q_reduced) || !fits_word(s.bound_m)) return false;
  const bool raise = search_rules.raise_to_bound_n;
  if (raise && !fits_word(s.bound_n)) return false;
  const bool stop = search_rules.stop_test && s.use_stop == 1 && s.stop_count >= 1 && !NTL::IsZero(s.bound_m);
  if (stop && !fits_word(s.stop_seq[1])) return false;
  for (int j = 0; j <= s.depth; ++j) {
    if (!fits_word(s.unknowns[j]) || !fits_word(s.lower_bounds[j])) return false;
  }
  w.n = s.n;
  w.type = s.equation_type;
  w.parity = s.parity;
  w.step = s.step;
  w.p = NTL::conv<long>(s.p_reduced);
  w.q = NTL::conv<long>(s.q_reduced);
  w.m = NTL::conv<long>(s.bound_m);
  w.bound_n = raise ? NTL::conv<long>(s.bound_n) : 1;
  w.use_stop = stop;
  w.stop_first = stop ? NTL::conv<long>(s.stop_seq[1]) : 0;
  if (static_cast<int>(w.x.size()) < s.n + 1) {
    w.x.resize(s.n + 1);
    w.lo.resize(s.n + 1);
  }
  for (int j = 0; j <= s.depth; ++j) {
    w.x[j] = NTL::conv<long>(s.unknowns[j]);
    w.lo[j] = NTL::conv<long>(s.lower_bounds[j]);
  }
  w.num = NTL::conv<long>(s.partial_num);
  w.den = NTL::conv<long>(s.partial_den);
  w.active = true;
  w.overflow = false;
  return true;
}

// Copies the machine words back into the ZZ state and leaves word mode.
void leave() {
  SearchState& s = search;
  const int top = s.depth < 0 ? 0 : s.depth;
  for (int j = 0; j <= top && j <= s.n; ++j) {
    s.unknowns[j] = w.x[j];
    s.lower_bounds[j] = w.lo[j];
  }
  s.partial_num = w.num;
  s.partial_den = w.den;
  s.upper_bound = w.hi;
  w.active = false;
}

// The search is over: keep the ZZ state in step for whoever looks at it.
void end_search() {
  search.depth = -1;
  leave();
}

// Partial sum on words. Push may overflow; pop never does.
bool push() {
  const i64 x = w.x[search.depth];
  i128 num = add(mul(w.num, x), w.den);
  i128 den = mul(w.den, x);
  const i64 n64 = to_word(num);
  const i64 d64 = to_word(den);
  if (w.overflow) {
    w.overflow = false;
    return false;
  }
  w.num = n64;
  w.den = d64;
  return true;
}

void pop() {
  const int k = search.depth;
  if (k <= 1) {
    w.num = 0;
    w.den = 1;
    return;
  }
  const i64 x = w.x[k];
  w.den /= x;
  w.num = (w.num - w.den) / x;
}

// A push that does not fit moves the search to ZZ, pushing there.
void push_or_leave() {
  if (!push()) {
    leave();
    push_unit_fraction();
  }
}

void build_window(int k, i128 y) {
  w.wstart = y;
  w.wnum = 1;
  w.wden = y;
  for (int j = k + 2; j <= w.n; ++j) {
    const i128 t = y + static_cast<i128>(j - k - 1) * w.step;
    w.wnum = add(mul(w.wnum, t), w.wden);
    w.wden = mul(w.wden, t);
  }
}

i128 window_difference() { return sub(mul(w.wnum, w.q_times_den), mul(w.wden, w.rem)); }

void slide_window(int k) {
  const i128 y = w.wstart;
  const i128 joining = y + static_cast<i128>(w.n - k) * w.step;
  const i128 tail = divide(w.wden, y);
  w.wnum = add(divide(mul(joining, sub(w.wnum, tail)), y), tail);
  w.wden = mul(tail, joining);
  w.wstart = y + w.step;
}

bool window_is_cheap(int k, i128 y0) {
  const i128 limit = 10000000;
  if (y0 > limit) return false;
  i128 power = 1;
  for (int i = 0; i < w.n - k; ++i) {
    power *= y0;
    if (power > limit) return false;
  }
  return true;
}

// The bounds of x[k+1] on words, as the ZZ routine computes them. False on
// overflow, with nothing of the prefix changed.
bool bounds(int k) {
  w.overflow = false;
  const i128 p_den = mul(w.p, w.den);
  const i128 q_num = mul(w.q, w.num);
  w.q_times_den = mul(w.q, w.den);
  w.q_den_rest = mul(w.q_times_den, w.n - k);
  // P, Q and the partial sum's terms are below 2^62, so of these products
  // only Q*D*(n-k) can pass 2^127, once n-k is large: the step then goes to
  // ZZ. The flag would stay set until the lower bound's test below, but the
  // step compiles shorter with the test here.
  if (w.overflow) return false;
  if (p_den <= q_num) {
    w.hi = 0;
    search.depth = -1;
    return true;
  }
  w.rem = p_den - q_num;
  i64 lo = to_word(divide(w.q_times_den, w.rem));
  // A lower bound of 2^62 or more does not fit a word.
  if (w.overflow) return false;
  const bool last = k + 1 == w.n;
  const bool odd = (lo & 1) != 0;
  if (w.parity == 1) {
    lo += !odd ? 1 : (last ? 0 : 2);
  } else if (w.parity == 2) {
    lo += odd ? 1 : (last ? 0 : 2);
  } else if (!last) {
    lo += 1;
  }
  i128 hi;
  bool window = false;
  if (w.type == 2) {
    i128 y0 = static_cast<i128>(w.x[k]) + w.step;
    if (y0 < lo) y0 = lo;
    w.method = (!search_rules.cost_test || window_is_cheap(k, y0)) ? 1 : 2;
    window = w.method == 1 && k < w.n - 1;
    if (window) {
      build_window(k, y0);
      i128 sign = window_difference();
      // Past M the cap decides the bound: the slide stops there.
      while (sign > 0 && !w.overflow && (w.m == 0 || w.wstart <= w.m)) {
        slide_window(k);
        sign = window_difference();
      }
      hi = w.wstart;
      w.bound_rem = sign == 0 ? 0 : 1;
    }
  }
  if (!window) {
    hi = divide(w.q_den_rest, w.rem);
    w.bound_rem = w.q_den_rest - hi * w.rem;
  }
  // The upper bound becomes a prefix value held in a word: from 2^62 - 2 on
  // the step goes to ZZ (for 1/Q with Q near 2^62 and n = 3 the bound 3Q is
  // beyond even 64 bits). The lower bound is at most this bound before the
  // cap and the parity, so the test covers it too.
  if (w.overflow || hi >= word_limit - 2) return false;
  if (w.m != 0 && hi > w.m) {
    hi = w.m;
    w.bound_rem = sub(w.q_den_rest, mul(hi, w.rem));
  }
  const bool hi_odd = (hi & 1) != 0;
  if ((w.parity == 1 && !hi_odd) || (w.parity == 2 && hi_odd)) {
    hi -= 1;
    if (w.type == 2) {
      build_window(k, hi);
      w.bound_rem = window_difference();
      w.method = 1;
    } else {
      w.bound_rem = sub(w.q_den_rest, mul(hi, w.rem));
    }
  }
  // The window rebuilt at the lowered bound holds n-k factors near hi and
  // overflows once hi^(n-k) nears 2^127 (type 2 under a parity, P/Q small):
  // its wrapped exactness could read as an exact chain, so ZZ decides.
  if (w.overflow) return false;
  w.lo[k + 1] = lo;
  w.hi = static_cast<i64>(hi);
  if (w.use_stop) {
    const i64 first = w.type == 2 ? w.stop_first + static_cast<i64>(k - 1) * w.step : w.stop_first;
    if (w.x[k] == first && mul(w.m, w.rem) < w.q_den_rest) {
      w.hi = 0;
      search.depth = -1;
      return true;
    }
  }
  if (search_rules.raise_to_bound_n && w.lo[k + 1] < w.bound_n) w.lo[k + 1] = w.bound_n;
  return true;
}

bool below_first_bound() { return w.x[1] < w.lo[1]; }

void backtrack_type1_words() {
  const i64 s = w.step;
  int& depth = search.depth;
  if (depth <= 0 || below_first_bound()) return end_search();
  for (;;) {
    int k = depth;
    if (w.x[k] - s < w.lo[k]) {
      pop();
      --depth;
      if (depth <= 0 || below_first_bound()) return end_search();
      continue;
    }
    if (w.x[k] > w.x[k - 1]) {
      pop();
      w.x[k] -= s;
      if (below_first_bound()) return end_search();
      return push_or_leave();
    }
    const i64 t = w.x[k];
    while (w.x[depth - 1] == t) {
      pop();
      --depth;
      if (depth <= 0 || t == s || below_first_bound()) return end_search();
    }
    if (depth <= 0 || t == s || below_first_bound()) return end_search();
    // The run's first member needs no lower-bound test (see backtrack_type1).
    pop();
    w.x[depth] = t - s;
    push_or_leave();
    if (w.x[1] <= 0) {
      if (w.active) return end_search();
      depth = -1;
    }
    return;
  }
}

void backtrack_type2_words() {
  const i64 s = w.step;
  int& depth = search.depth;
  if (depth <= 0 || below_first_bound()) return end_search();
  if (depth == 1) {
    if (w.x[1] >= w.lo[1] + s) {
      pop();
      w.x[1] -= s;
      return push_or_leave();
    }
    return end_search();
  }
  for (;;) {
    const int k = depth;
    if (w.x[k] - s < w.lo[k]) {
      pop();
      --depth;
      if (depth <= 0 || below_first_bound()) return end_search();
      continue;
    }
    if (w.x[k] > w.x[k - 1] + s) {
      pop();
      w.x[k] -= s;
      return push_or_leave();
    }
    while (w.x[depth - 1] == w.x[depth] - s) {
      pop();
      --depth;
      if (depth <= 0 || below_first_bound()) return end_search();
    }
    if (w.x[depth] - s < w.lo[depth]) continue;
    pop();
    w.x[depth] -= s;
    return push_or_leave();
  }
}

void backtrack(int type) {
  if (!w.active) {
    if (type == 2) return backtrack_type2();
    return backtrack_type1();
  }
  if (type == 2) return backtrack_type2_words();
  backtrack_type1_words();
}

void descend(int k) {
  w.x[k + 1] = w.hi;
  search.depth = k + 1;
  push_or_leave();
}

// Records the tail x[k+1..n] that meets the rest exactly; false when the
// search ends instead.
bool record_tail(int k, bool chain) {
  SearchState& s = search;
  for (int j = 1; j <= k; ++j) s.unknowns[j] = w.x[j];
  for (int j = k + 1; j <= w.n; ++j) {
    const i64 v = chain ? w.hi + static_cast<i64>(j - k - 1) * w.step : w.hi;
    w.x[j] = v;
    s.unknowns[j] = v;
  }
  if (!record_completion()) {
    leave();
    return false;
  }
  return true;
}

bool open_unknowns_exceed_m_words() { return w.m != 0 && mul(w.m, w.rem) < w.q_den_rest; }

// Out of line: it runs only for an exact chain, and inlined it changes the
// register use of the whole inlined step, at about 2% more instructions in
// type 1.
[[gnu::noinline]] bool chain_within_m_words(int k) {
  return w.m == 0 || w.hi + static_cast<i128>(w.n - k - 1) * w.step <= w.m;
}

void step_type1(int k) {
  if (search_rules.empty_range_test && (k == 0 || k < w.n - 1) && w.lo[k + 1] > w.hi) return backtrack(1);
  if (open_unknowns_exceed_m_words()) return backtrack(1);
  if (w.x[k] <= w.hi) {
    if (w.bound_rem != 0) {
      if (k < w.n - 1) return descend(k);
    } else {
      if (!record_tail(k, false)) return;
      if (k < w.n - 1) descend(k);
    }
  }
  backtrack(1);
}

void step_type2(int k) {
  if (search_rules.empty_range_test && (k == 0 || k < w.n - 1) && w.lo[k + 1] > w.hi) return backtrack(2);
  if (open_unknowns_exceed_m_words()) return backtrack(2);
  if (w.x[k] < w.hi) {
    if (w.bound_rem != 0) {
      if (k < w.n - 1) return descend(k);
    } else if (w.method == 2) {
      if (k == w.n - 1) {
        if (!record_tail(k, false)) return;
      } else {
        descend(k);
      }
    } else {
      // The chain is the only completion of the prefix ending at hi; when it
      // ends above M it is not recorded, and the search goes on alike.
      if (chain_within_m_words(k) && !record_tail(k, true)) return;
      if (k < w.n - 1) descend(k);
    }
  }
  backtrack(2);
}

}  // namespace

bool word_search_enabled = true;

void set_word_bits(int bits) {
  word_bits = bits;
  word_limit = i64{1} << bits;
}

void begin_search() { w.active = false; }

bool word_search_step(int type) {
  if (!w.active) {
    if (!word_search_enabled) return false;
    // Only try words again once the partial sum is small.
    if (NTL::NumBits(search.partial_den) > word_bits || !enter()) return false;
  }
  const int k = search.depth;
  if (!bounds(k)) {
    leave();
    return false;
  }
  if (search.depth == -1) {
    end_search();
    return true;
  }
  if (type == 2) {
    step_type2(k);
  } else {
    step_type1(k);
  }
  return true;
}

void sync_search_state() {
  if (w.active) leave();
}

void release_word_arrays() {
  w.active = false;
  std::vector<i64>().swap(w.x);
  std::vector<i64>().swap(w.lo);
}
