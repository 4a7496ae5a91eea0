// The smallest admissible chain of a length: first, first + step, ...
// Every admissible tuple is termwise at least this chain, so its sum is the
// largest sum that n admissible unit fractions can reach.
#pragma once

#include "search.h"

struct SmallestChain {
  ZZ first;
  long step = 0;  // 0 for type 1, 1 for type 2, 2 for type 2 with a parity
  ZZ num, den;    // the sum, reduced
  ZZ term;
};

// Sums the n terms of the chain into num/den and reduces them.
void sum_chain(SmallestChain& chain, int n);

// Term j (1-based) of the chain.
void chain_term(const SmallestChain& chain, int j, ZZ& out);

// Writes the row of the chain as the one solution: "\n \t \t \t 1  :     "
// then each term followed by "\t \t", then two line ends.
void write_chain_row(const SmallestChain& chain, int n);
