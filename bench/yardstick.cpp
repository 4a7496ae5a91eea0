// Yardstick for the benchmarks: the same depth-first traversal as the
// enumerator (P/Q = 1, no options, type 1 or 2) on checked 64-bit machine
// integers, counting the solutions. Products are formed in 128 bits and every
// value kept is checked to fit 64 bits; a value that does not fit aborts the
// run, since the yardstick has no fallback.
//
// Usage: yardstick TYPE N   (prints the number of solutions)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using i64 = int64_t;
using i128 = __int128;

[[noreturn]] void overflow() {
  std::fprintf(stderr, "yardstick: a value does not fit 64 bits\n");
  std::exit(3);
}

// Narrows a 128-bit value to 64 bits, ending the run with status 3 when it does not fit.
i64 fit(i128 v) {
  if (v > INT64_MAX || v < INT64_MIN) overflow();
  return static_cast<i64>(v);
}

// Multiplies in 128 bits; a product that overflows even 128 bits also ends the run.
i128 mul(i128 a, i128 b) {
  i128 r;
  if (__builtin_mul_overflow(a, b, &r)) overflow();
  return r;
}

// x[1..depth] is the fixed prefix and num/den the unreduced sum of its unit fractions; bounds
// fills lo[k+1] and hi for the next unknown, with exact as the remainder (0 when the rest is met
// exactly); depth -1 ends the main loop.
struct Traversal {
  int type, n;
  std::vector<i64> x, lo;
  i64 num = 0, den = 1;
  int depth = 0;
  i64 hi = 0;
  i128 rem = 0, qd = 0, qdr = 0, exact = 0;
  int64_t count = 0;

  // Adds 1/x[depth] as (num*v + den)/(den*v) without reducing: 0/1 with x=2 gives 1/2, then x=3
  // gives 5/6.
  void push() {
    const i64 v = x[depth];
    num = fit(mul(num, v) + den);
    den = fit(mul(den, v));
  }
  // Undoes push by exact division, since den is the product of the prefix: from 5/6 with x=3, den
  // becomes 2 and num (5-2)/3 = 1. At depth 1 or less it resets to the empty sum 0/1.
  void pop() {
    if (depth <= 1) {
      num = 0;
      den = 1;
      return;
    }
    den /= x[depth];
    num = (num - den) / x[depth];
  }

  // P/Q = 1: rest = (den - num)/den.
  bool bounds(int k) {
    // With den 2 and num 1, rem is 1 and low is 2, raised to 3 when unknowns remain after k+1;
    // with n-k = 2 the plain bound hi is 4 with remainder 0, as 1/2 + 1/4 + 1/4 = 1.
    qd = den;
    qdr = mul(qd, n - k);
    if (den <= num) return false;
    rem = den - num;
    i64 low = fit(qd / rem);
    if (k + 1 < n) ++low;
    lo[k + 1] = low;
    bool window = false;
    if (type == 2) {
      i128 y = x[k] + 1;
      if (y < low) y = low;
      i128 cost = 1;
      // The window is used only while y^(n-k) stays at most 10,000,000 and unknowns remain after
      // k+1.
      for (int i = 0; i < n - k && cost <= 10000000; ++i) cost *= y;
      if (cost <= 10000000 && k < n - 1) {
        window = true;
        // W(y) = sum of 1/(y+i), i < n-k, compared with rem/qd.
        i128 wn = 1, wd = y;
        for (int j = k + 2; j <= n; ++j) {
          const i128 t = y + (j - k - 1);
          wn = mul(wn, t) + wd;
          wd = mul(wd, t);
        }
        i128 sign = mul(wn, qd) - mul(wd, rem);
        // The window sum is compared with the rest by cross-multiplying; y rises until the sum no
        // longer exceeds it, and hi is that y.
        while (sign > 0) {
          const i128 join = y + (n - k);
          const i128 tail = wd / y;
          // tail is the product of the window values other than y, so 1/y leaves and 1/(y+n-k)
          // joins, and both divisions by y are exact.
          wn = mul(join, wn - tail) / y + tail;
          wd = mul(tail, join);
          ++y;
          sign = mul(wn, qd) - mul(wd, rem);
        }
        hi = fit(y);
        exact = sign == 0 ? 0 : 1;
        plain_method = false;
      } else {
        // plain_method is set only when the window was too costly; a zero remainder then counts
        // only at the last unknown.
        plain_method = cost > 10000000;
      }
    }
    if (!window) {
      hi = fit(qdr / rem);
      exact = qdr - mul(hi, rem);
    }
    return true;
  }
  bool plain_method = false;

  void end() { depth = -1; }

  // Moves to the next prefix of nondecreasing values by lowering the deepest value that can fall;
  // a run of equal values is given up whole and its first member lowered.
  void backtrack1() {
    if (depth <= 0 || x[1] < lo[1]) return end();
    for (;;) {
      const int k = depth;
      if (x[k] - 1 < lo[k]) {
        pop();
        if (--depth <= 0 || x[1] < lo[1]) return end();
        continue;
      }
      if (x[k] > x[k - 1]) {
        pop();
        --x[k];
        if (x[1] < lo[1]) return end();
        return push();
      }
      const i64 t = x[k];
      while (x[depth - 1] == t) {
        pop();
        if (--depth <= 0 || t == 1 || x[1] < lo[1]) return end();
      }
      if (depth <= 0 || t == 1 || x[1] < lo[1]) return end();
      pop();
      x[depth] = t - 1;
      push();
      if (x[1] <= 0) end();
      return;
    }
  }

  // Works as backtrack1 does, for strictly increasing prefixes: a chain of consecutive values is
  // given up whole.
  void backtrack2() {
    if (depth <= 0 || x[1] < lo[1]) return end();
    if (depth == 1) {
      if (x[1] >= lo[1] + 1) {
        pop();
        --x[1];
        return push();
      }
      return end();
    }
    for (;;) {
      const int k = depth;
      if (x[k] - 1 < lo[k]) {
        pop();
        if (--depth <= 0 || x[1] < lo[1]) return end();
        continue;
      }
      if (x[k] > x[k - 1] + 1) {
        pop();
        --x[k];
        return push();
      }
      while (x[depth - 1] == x[depth] - 1) {
        pop();
        if (--depth <= 0 || x[1] < lo[1]) return end();
      }
      pop();
      --x[depth];
      return push();
    }
  }

  // The next level starts at hi, its largest candidate, and backtracking lowers it from there.
  void descend(int k) {
    x[k + 1] = hi;
    depth = k + 1;
    push();
  }

  // A zero remainder means n-k copies of hi complete the rest, which is counted before descending
  // further; a nonzero one only descends.
  void step1() {
    const int k = depth;
    if (!bounds(k)) return end();
    if (x[k] <= hi) {
      if (exact != 0) {
        if (k < n - 1) return descend(k);
      } else {
        ++count;
        if (k < n - 1) descend(k);
      }
    }
    backtrack1();
  }

  void step2() {
    const int k = depth;
    if (!bounds(k)) return end();
    if (x[k] < hi) {
      if (exact != 0) {
        if (k < n - 1) return descend(k);
      } else if (plain_method) {
        if (k == n - 1) {
          ++count;
        } else {
          descend(k);
        }
      } else {
        ++count;
        if (k < n - 1) descend(k);
      }
    }
    backtrack2();
  }
};

}  // namespace

// TYPE 2 selects the type-2 traversal and any other value type 1; the loop steps until end sets
// depth to -1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: yardstick TYPE N\n");
    return 1;
  }
  Traversal t;
  t.type = std::atoi(argv[1]);
  t.n = std::atoi(argv[2]);
  t.x.assign(t.n + 1, 0);
  t.lo.assign(t.n + 1, 0);
  while (t.depth >= 0) {
    if (t.type == 2) {
      t.step2();
    } else {
      t.step1();
    }
  }
  std::printf("%lld\n", static_cast<long long>(t.count));
  return 0;
}
