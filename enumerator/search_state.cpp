#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "console.h"
#include "diagnostics.h"
#include "memory_probe.h"
#include "search.h"
#include "word_search.h"

SearchState search;

void push_unit_fraction() {
  SearchState& s = search;
  const ZZ& x = s.unknowns[s.depth];
  // N := x*N + D, then D := D*x.
  NTL::mul(s.partial_num, s.partial_num, x);
  NTL::add(s.partial_num, s.partial_num, s.partial_den);
  NTL::mul(s.partial_den, s.partial_den, x);
}

void pop_unit_fraction() {
  SearchState& s = search;
  if (s.depth <= 1) {
    NTL::clear(s.partial_num);
    NTL::set(s.partial_den);
    return;
  }
  const ZZ& x = s.unknowns[s.depth];
  // D := D/x, then N := (N - D)/x; both divisions are exact.
  NTL::div(s.partial_den, s.partial_den, x);
  NTL::sub(s.partial_num, s.partial_num, s.partial_den);
  NTL::div(s.partial_num, s.partial_num, x);
}

void reduce_fraction() {
  SearchState& s = search;
  const ZZ g = NTL::GCD(s.p_entered, s.q_entered);
  NTL::div(s.p_reduced, s.p_entered, g);
  NTL::div(s.q_reduced, s.q_entered, g);
}

namespace {

// Bytes per entry that a calculation of length n holds once its search has
// filled it, measured on the real programs:
//   - 8 for each entry of each per-length vector: the ZZ handle;
//   - 64 for each value of the three vectors the search fills (the unknowns,
//     their lower bounds, the last solution shown): a ZZ of up to 192 bits
//     is a heap block of its own, of 64 bytes;
//   - 16 for the machine-word copies of the unknowns and their lower bounds;
//   - 46 for a row of values of up to 20 digits, each followed by its three
//     separating bytes, in an output buffer that may double as it grows;
//   - 128 for the partial sums and the values worked out from them, which
//     grow with the depth and with the size of the values: 40 with values
//     of 17 bits, 80 with 40 bits, 111 with 60 bits.
// Resident memory per unit over the 4 MB of a program at its start, after
// 90 s of search, type 1, at n = 10^5 and 3*10^5: TARVOSK (P/Q = 1) 288 and
// 282 counting, 224 and 217 listing; BRELMIT (1/2) 273 and 261 counting, 208
// and 197 listing; TARVOSK counting with values of 60 bits, 359. Type 2
// stays at 66 to 89: its search goes deep slowly. A quarter more covers the
// allocator's rounding and what the estimate misses. The start and stop
// sequences count by their handles only: they hold no more values than are
// typed.
constexpr double kHandleBytes = 8;
constexpr double kFilledValueBytes = 3 * 64;
constexpr double kOtherBytes = 16 + 46 + 128;
constexpr double kMargin = 1.25;

}  // namespace

std::string in_megabytes_or_gigabytes(double bytes, Rounding rounding) {
  // In whole bytes first, so that the rest is exact integer arithmetic. No
  // figure comes near the 10^18 bytes kept.
  const auto whole = static_cast<std::uint64_t>(
      std::clamp(rounding == Rounding::kUp ? std::ceil(bytes) : std::floor(bytes), 0.0, 1e18));
  const auto in_units = [whole, rounding](std::uint64_t unit) {
    return rounding == Rounding::kUp ? (whole + unit - 1) / unit : whole / unit;
  };
  char text[32];
  const std::uint64_t megabytes = in_units(1000000);
  if (megabytes < 1000) {
    std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>(megabytes));
  } else {
    const std::uint64_t tenths = in_units(100000000);
    std::snprintf(text, sizeof text, "%llu.%llu GB", static_cast<unsigned long long>(tenths / 10),
                  static_cast<unsigned long long>(tenths % 10));
  }
  return text;
}

bool size_search_vectors(std::initializer_list<Vec<ZZ>*> vectors, long n) {
  // A length the memory cannot hold is refused before it is tried: the
  // big-integer library ends the program on a failed allocation. Vectors
  // that hold n+1 entries already need no new memory (the lengths that the
  // minimal-length finder tries one after another, mostly).
  bool grows = false;
  for (const Vec<ZZ>* v : vectors) grows = grows || v->allocated() < n + 1;
  const double per_entry = static_cast<double>(vectors.size()) * kHandleBytes + kFilledValueBytes + kOtherBytes;
  const double needed = kMargin * per_entry * static_cast<double>(n + 1);
  const double left = grows ? memory_left(needed) : needed;
  if (left < needed) {
    for (Vec<ZZ>* v : vectors) v->kill();
    // Said on standard error, so that the output stays as it is; the need
    // rounded up and the room down, so that the need shows above the room.
    const std::string line = "length " + std::to_string(n) + " needs about " +
                             in_megabytes_or_gigabytes(needed, Rounding::kUp) + "; the memory limits leave " +
                             in_megabytes_or_gigabytes(left, Rounding::kDown);
    say_on_stderr(line.c_str());
    return false;
  }
  for (Vec<ZZ>* v : vectors) {
    v->SetLength(n + 1);
    for (long i = 0; i <= n; ++i) NTL::clear((*v)[i]);
  }
  return true;
}

void release_search_vectors() {
  SearchState& s = search;
  for (Vec<ZZ>* v : {&s.unknowns, &s.lower_bounds, &s.last_shown, &s.start_seq, &s.stop_seq}) v->kill();
  release_word_arrays();
#ifdef __GLIBC__
  // Hand the freed values of a long vector back to the system as well.
  malloc_trim(0);
#endif
}
