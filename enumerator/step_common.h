// Pieces of a search step that both programs' steps use alike.
#pragma once

#include "search.h"

// x[k+1] := the upper bound just computed; depth := k+1; add its term.
void descend_to_bound(int k);

// R < (n-k)/M: the open unknowns cannot all stay at or below M.
bool open_unknowns_exceed_m();

// Fills x[k+1..n] with the tail that meets the rest exactly: the bound
// repeated (type 1) or the chain hi, hi+s, ... (type 2).
void fill_exact_tail(int k, int type);

// Whether the last member of the chain hi, hi+s, ..., that fills x[k+1..n]
// stays within M: a chain that ends above M is no solution.
bool chain_within_m(int k);

// After record_solution: keep a copy of the solution while K < -1.
void keep_last_shown();
