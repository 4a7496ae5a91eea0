// An independent enumeration of unit-fraction expansions, for checking the
// search against: no bounds routine, no window, no backtracking. Levels with
// three or more open unknowns try every value between 1/R and (open)/R; the
// last two unknowns come from the divisors of b^2, since 1/x + 1/y = a/b
// exactly when (ax - b)(ay - b) = b^2. Machine integers, every product
// checked: a case too large for them fails the test instead of lying.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brute_force {

using u128 = unsigned __int128;

struct Query {
  int type = 1;  // 1: non-decreasing, 2: increasing
  int n = 1;
  uint64_t p = 1, q = 1;
  int parity = 0;    // 0 any, 1 all odd, 2 all even
  uint64_t m = 0;    // every unknown at most m; 0 = no bound
  uint64_t low = 1;  // every unknown at least low
};

using Rows = std::vector<std::vector<long>>;

namespace detail {

inline u128 mul(u128 a, u128 b) {
  u128 r;
  if (__builtin_mul_overflow(a, b, &r)) {
    ADD_FAILURE() << "brute force: product out of range";
    return 0;
  }
  return r;
}

inline u128 gcd(u128 a, u128 b) {
  while (b != 0) {
    const u128 t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// Primes of v by trial division, added to the list.
inline void add_primes(u128 v, std::vector<u128>& primes) {
  for (u128 d = 2; d * d <= v; ++d) {
    if (v % d != 0) continue;
    if (std::find(primes.begin(), primes.end(), d) == primes.end()) primes.push_back(d);
    while (v % d == 0) v /= d;
  }
  if (v > 1 && std::find(primes.begin(), primes.end(), v) == primes.end()) primes.push_back(v);
}

struct Search {
  Query query;
  Rows rows;
  std::vector<long> prefix;
  std::vector<u128> primes;  // every prime of q and of the prefix values

  bool fits_parity(u128 x) const { return query.parity == 0 || (query.parity == 1) == (x % 2 == 1); }
  bool admissible(u128 x, u128 prev) const {
    const u128 least = query.type == 2 ? prev + 1 : prev;
    return x >= least && x >= query.low && fits_parity(x) && (query.m == 0 || x <= query.m);
  }

  void emit(std::initializer_list<u128> tail) {
    std::vector<long> row = prefix;
    for (u128 v : tail) row.push_back(static_cast<long>(v));
    rows.push_back(row);
  }

  // Every divisor of b^2 from the primes of b.
  std::vector<u128> square_divisors(u128 b) const {
    std::vector<u128> divisors{1};
    for (u128 prime : primes) {
      int e = 0;
      while (b % prime == 0) {
        b /= prime;
        ++e;
      }
      const std::size_t count = divisors.size();
      u128 power = 1;
      for (int i = 1; i <= 2 * e; ++i) {
        power = mul(power, prime);
        for (std::size_t j = 0; j < count; ++j) divisors.push_back(mul(divisors[j], power));
      }
    }
    if (b != 1) ADD_FAILURE() << "brute force: a prime of the rest was not collected";
    return divisors;
  }

  // The rest a/b (reduced) is to be met by `open` unknowns, each at least prev.
  void level(u128 a, u128 b, int open, u128 prev) {
    if (open == 1) {
      if (b % a == 0 && admissible(b / a, prev)) emit({b / a});
      return;
    }
    if (open == 2) {
      // x <= y: u = ax - b <= b.
      std::vector<std::pair<u128, u128>> pairs;
      const u128 b2 = mul(b, b);
      for (u128 u : square_divisors(b)) {
        if (u > b) continue;
        const u128 v = b2 / u;
        if ((u + b) % a != 0 || (v + b) % a != 0) continue;
        const u128 x = (u + b) / a;
        const u128 y = (v + b) / a;
        if (admissible(x, prev) && admissible(y, x)) pairs.emplace_back(x, y);
      }
      std::sort(pairs.begin(), pairs.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
      for (const auto& [x, y] : pairs) emit({x, y});
      return;
    }
    // 1/x < a/b, and x at most every later unknown: x <= open*b/a.
    u128 hi = mul(static_cast<u128>(open), b) / a;
    if (query.m != 0 && hi > query.m) hi = query.m;
    for (u128 x = hi; x > b / a && x >= 1; --x) {
      if (!admissible(x, prev)) {
        if (x <= prev) break;
        continue;
      }
      const u128 num = mul(a, x) - b;
      const u128 den = mul(b, x);
      const u128 g = gcd(num, den);
      const std::size_t known = primes.size();
      add_primes(x, primes);
      prefix.push_back(static_cast<long>(x));
      level(num / g, den / g, open - 1, x);
      prefix.pop_back();
      primes.resize(known);
    }
  }
};

}  // namespace detail

// Every expansion of p/q into n unit fractions under the query, in decreasing
// lexicographic order.
inline Rows expansions(const Query& query) {
  detail::Search search{query, {}, {}, {}};
  const u128 g = detail::gcd(query.p, query.q);
  const u128 a = query.p / g;
  const u128 b = query.q / g;
  detail::add_primes(b, search.primes);
  search.level(a, b, query.n, 0);
  return search.rows;
}

}  // namespace brute_force
