#include "driver.h"

#include "answer_reader.h"
#include "catalogue.h"
#include "chain.h"
#include "console.h"
#include "search.h"

namespace {

SmallestChain chain;

bool differs_from_parity(const ZZ& v, int parity) {
  const bool odd = NTL::IsOdd(v);
  return (parity == 1 && !odd) || (parity == 2 && odd);
}

// Asks the constraints; returns false when they end the calculation.
bool ask_constraints() {
  SearchState& s = search;
  s.equation_type = ask_choice(kAnswerType, messages[23]);
  s.parity = ask_choice(kAnswerParity, messages[24]);
  if (s.parity == 1 && !NTL::IsOdd(s.q_reduced)) {
    write_text(messages[25]);
    return false;
  }
  if (s.parity == 1 || s.parity == 2) s.step = 2;

  ZZ bound_n, bound_m;
  for (;;) {
    ask_natural(messages[26], false, bound_n);
    ask_natural(messages[27], false, bound_m);
    if (NTL::IsZero(bound_n) || NTL::IsZero(bound_m) || bound_n < bound_m) break;
    write_text(messages[28]);
  }
  s.bound_n_entered = bound_n;
  if (NTL::IsZero(bound_n)) NTL::set(bound_n);
  if (differs_from_parity(bound_n, s.parity)) NTL::add(bound_n, bound_n, 1);
  s.bound_n = bound_n;
  s.bound_m_entered = bound_m;
  s.bound_m = bound_m;
  if (!NTL::IsZero(bound_m) && differs_from_parity(bound_m, s.parity)) {
    NTL::sub(s.bound_m, s.bound_m, 1);
  }

  for (;;) {
    ask_natural(messages[29], false, s.n_min);
    ask_natural(messages[30], false, s.n_max);
    if (NTL::IsZero(s.n_min) || NTL::IsZero(s.n_max) || s.n_min < s.n_max) break;
    write_text(messages[31]);
  }

  const ZZ& p = s.p_reduced;
  const ZZ& q = s.q_reduced;
  NTL::div(s.n_upper_bound, p * s.bound_m, q);
  ZZ q0, r;
  NTL::DivRem(q0, r, p * s.bound_n, q);
  s.n_lower_bound = NTL::IsZero(r) ? q0 : q0 + 1;
  s.n_current = s.n_min < s.n_lower_bound ? s.n_lower_bound : s.n_min;
  s.n_max_entered = s.n_max;
  if (s.n_max > s.n_upper_bound && !NTL::IsZero(s.n_upper_bound)) s.n_max = s.n_upper_bound;
  if (!NTL::IsZero(s.n_max) && s.n_current > s.n_max) {
    write_text(messages[32]);
    return false;
  }
  return true;
}

void reset_calculation() {
  SearchState& s = search;
  s.use_constraints = 0;
  NTL::clear(s.bound_n_entered);
  NTL::set(s.bound_n);
  NTL::clear(s.bound_m_entered);
  NTL::clear(s.bound_m);
  NTL::clear(s.n_min);
  NTL::clear(s.n_max_entered);
  NTL::clear(s.n_max);
  NTL::clear(s.n_lower_bound);
  NTL::clear(s.n_upper_bound);
  NTL::clear(s.n_current);
  s.exclude_one = 0;
  s.solution_count = 0;
  s.since_pause = 0;
  s.display_cycle = 0;
  s.n = 0;
  s.depth = 0;
  s.equation_type = 2;
  s.parity = 0;
  s.step = 1;
}

// How the next length starts.
enum class NextLength {
  kReady,
  kBeyondRange,   // beyond the largest length or the highest n: no solution
  kBeyondMemory,  // its calculation cannot be held, as said on standard error
};

// Per-length resets. The range is checked before the memory, so that a
// length beyond it gets its message and is never sized.
NextLength start_length() {
  SearchState& s = search;
  NTL::clear(s.partial_num);
  NTL::set(s.partial_den);
  NTL::add(s.n_current, s.n_current, 1);
  if (s.n_current > kLargestLength || (!NTL::IsZero(s.n_max) && s.n_current > s.n_max)) {
    return NextLength::kBeyondRange;
  }
  s.n = NTL::conv<int>(s.n_current);
  NTL::clear(s.largest_last);
  s.since_pause = 0;
  s.display_cycle = 0;
  if (!size_search_vectors({&s.unknowns, &s.lower_bounds, &s.last_shown}, s.n)) return NextLength::kBeyondMemory;
  s.depth = 0;
  return NextLength::kReady;
}

// The tests of one length: odd parity, chain sum, M, and the shortcut when
// the smallest chain is the one expansion.
void test_length() {
  SearchState& s = search;
  const ZZ& p = s.p_reduced;
  const ZZ& q = s.q_reduced;
  if (s.parity == 1 && NTL::IsOdd(q) && NTL::IsOdd(p) != ((s.n & 1) == 1)) s.depth = -1;
  chain.first = s.bound_n;
  chain.step = s.equation_type == 1 ? 0 : (s.parity == 0 ? 1 : 2);
  sum_chain(chain, s.n);
  const ZZ lhs = p * chain.den;
  const ZZ rhs = q * chain.num;
  if (lhs > rhs) s.depth = -1;
  ZZ last;
  chain_term(chain, s.n, last);
  if (!NTL::IsZero(s.bound_m_entered) && last > s.bound_m) {
    s.depth = -1;
    return;
  }
  if (lhs == rhs) {
    write_text(messages[35]);
    write_int(s.n);
    write_text(messages[36]);
    write_text(messages[37]);
    write_chain_row(chain, s.n);
    s.solution_count = 1;
    s.smallest_first = chain.first;
    s.largest_last = last;
    s.depth = -1;
  }
}

}  // namespace

int run_minimal_length_calculation() {
  SearchState& s = search;
  reset_calculation();
  ask_natural(messages[20], true, s.p_entered);
  ask_natural(messages[21], true, s.q_entered);
  reduce_fraction();

  s.use_constraints = ask_choice(kAnswerYesNo, messages[22]);
  if (s.use_constraints == 1) {
    if (!ask_constraints()) return 0;
    // Every pass of the loop below begins by raising the length.
    if (!NTL::IsZero(s.n_current)) NTL::sub(s.n_current, s.n_current, 1);
  }
  if (s.use_constraints == 0 && s.p_reduced >= s.q_reduced) {
    s.exclude_one = ask_choice(kAnswerYesNo, messages[33]);
    if (s.exclude_one == 1) s.bound_n = 2;
  }
  s.pause_k = 1;

  while (s.solution_count == 0) {
    const NextLength next = start_length();
    if (next == NextLength::kBeyondRange) {
      write_text(messages[34]);
      return 0;
    }
    // Expansions of that length may well exist: the memory is what lacks.
    if (next == NextLength::kBeyondMemory) return 0;
    test_length();
    if (!run_search_loop()) return 0;
  }
  print_summary();
  output_line_end();
  write_text(messages[38]);
  output_line_end();
  write_text(messages[39]);
  output_line_end();
  output_line_end();
  return 0;
}
