// Checks made before the search: data that admit no solution, the trivial
// case and the case of a single solution.
#include "checks.h"

#include "catalogue.h"
#include "chain.h"
#include "console.h"

namespace {

SmallestChain chain;

void build_chain() {
  const SearchState& s = search;
  if (s.use_stop == 1 && s.stop_count >= 1) {
    chain.first = s.stop_seq[1];
  } else {
    NTL::set(chain.first);
  }
  const bool odd = NTL::IsOdd(chain.first);
  if ((s.parity == 1 && !odd) || (s.parity == 2 && odd)) NTL::add(chain.first, chain.first, 1);
  chain.step = s.equation_type == 1 ? 0 : (s.parity == 0 ? 1 : 2);
  sum_chain(chain, s.n);
}

// Whether the chain lies above the start sequence, compared in order over
// the start values: the user has then excluded it.
bool chain_above_start() {
  const SearchState& s = search;
  if (s.use_start != 1) return false;
  ZZ term;
  for (int j = 1; j <= s.start_count; ++j) {
    chain_term(chain, j, term);
    const long c = NTL::compare(term, s.start_seq[j]);
    if (c != 0) return c > 0;
  }
  return false;
}

}  // namespace

int precheck() {
  const SearchState& s = search;
  const ZZ& p = s.p_reduced;
  const ZZ& q = s.q_reduced;
  if (s.parity == 1 && (!NTL::IsOdd(q) || NTL::IsOdd(p) != ((s.n & 1) == 1))) return 2;
  if (!NTL::IsZero(s.bound_m_entered) && p * s.bound_m_entered < q * s.n) {
    write_text(messages[1]);
    return 2;
  }
  if (s.n == 1) {
    write_text(messages[2]);
    return 1;
  }
  build_chain();
  const ZZ lhs = p * chain.den;
  const ZZ rhs = q * chain.num;
  if (lhs > rhs) {
    write_text(messages[3]);
    return 2;
  }
  ZZ last;
  chain_term(chain, s.n, last);
  if (!NTL::IsZero(s.bound_m_entered) && last > s.bound_m) {
    write_text(messages[4]);
    return 2;
  }
  if (lhs == rhs && (s.use_stop == 0 || NTL::IsZero(s.stop_seq[2])) && !chain_above_start()) {
    write_text(messages[5]);
    write_chain_row(chain, s.n);
    return 2;
  }
  return 1;
}
