/*
 * Sums the chain first, first+step, ..., first+(n-1)*step as one fraction by folding each term in
 * as num/den := (num*term + den)/(den*term). The sum is then reduced. Terms are recomputed from
 * first and step, and the row writer prints them after a fixed label 1.
 */
#include "chain.h"

#include "console.h"

void sum_chain(SmallestChain& chain, int n) {
  NTL::set(chain.num);
  chain.den = chain.first;
  for (int j = 1; j <= n - 1; ++j) {
    NTL::add(chain.term, chain.first, chain.step * j);
    NTL::mul(chain.num, chain.num, chain.term);
    NTL::add(chain.num, chain.num, chain.den);
    NTL::mul(chain.den, chain.den, chain.term);
  }
  // The folded sum is unreduced, since den is the product of every term, so a single gcd division
  // brings it to lowest terms.
  const ZZ g = NTL::GCD(chain.num, chain.den);
  NTL::div(chain.num, chain.num, g);
  NTL::div(chain.den, chain.den, g);
}

void chain_term(const SmallestChain& chain, int j, ZZ& out) { NTL::add(out, chain.first, chain.step * (j - 1)); }

void write_chain_row(const SmallestChain& chain, int n) {
  write_text("\n \t \t \t ");
  write_int(1);
  write_text("  :     ");
  ZZ term;
  for (int j = 1; j <= n; ++j) {
    chain_term(chain, j, term);
    write_zz(term);
    write_text("\t \t");
  }
  output_line_end();
  output_line_end();
}
