// Arithmetic of the bounds of the next unknown, shared by the bounds routines
// of both programs. Every routine works on the program-wide search state.
#pragma once

#include "search.h"

// With k unknowns fixed and partial sum N/D (num/den), the products that the
// bounds of x[k+1] are built from: P*D, Q*N, Q*D, Q*D*(n-k), and P*D - Q*N,
// the rest R = P/Q - N/D over Q*D. Returns false when R is not positive.
bool compute_rest(int k, const ZZ& den, const ZZ& num);

// Lower bound of x[k+1] from the integer part of 1/R, raised to the parity;
// stored in lower_bounds[k+1].
void store_lower_bound(int k);

// hi := floor((n-k)/R) with its remainder, the type-1 and plain bound.
void plain_bound(ZZ& hi);

// y0, the first window value of a type-2 search at level k+1.
void window_first_value(int k);

// Whether y0^(n-k) is at most 10,000,000 (the window bound is then cheap).
bool window_is_cheap(int k);

// The type-2 window bound from y0: the first value at which the window sum
// no longer exceeds the rest.
void window_bound(int k, ZZ& hi);

// Caps hi at M, then lowers it to the parity, recomputing the exactness for
// the bound that remains.
void cap_and_fit_parity(int k, ZZ& hi);
