// Search state and search routines of the unit-fraction programs.
//
// Both programs (the enumerator and the minimal-length finder) keep one
// program-wide SearchState and drive it with free functions. The partial sum,
// the two backtracking routines, the answer reader and the console layer are
// shared; each program supplies its own bounds, search steps, recording and
// summary under the names declared below.
#pragma once

#include <NTL/ZZ.h>
#include <NTL/vector.h>

#include <cstdint>
#include <initializer_list>
#include <string>

using NTL::Vec;
using NTL::ZZ;

struct SearchState {
  // Search core.
  int n = 0;
  int equation_type = 0;  // 1: x1 <= ... <= xn, 2: x1 < ... < xn
  int parity = 0;         // 0 any, 1 all odd, 2 all even
  int step = 0;           // 1, or 2 when a parity is imposed
  ZZ p_entered, q_entered;
  ZZ p_reduced, q_reduced;
  ZZ bound_m;          // M lowered to the parity; 0 = no bound
  ZZ bound_m_entered;  // M as typed
  int depth = 0;       // number of fixed unknowns; -1 = search over
  Vec<ZZ> unknowns;
  Vec<ZZ> lower_bounds;
  ZZ partial_num, partial_den;  // sum of 1/x[1..depth], never reduced
  ZZ upper_bound;
  ZZ bound_remainder;  // 0 when the rest is met exactly from the bound
  int bound_method = 0;
  ZZ remainder_num;  // P*D - Q*N
  ZZ q_den_rest;     // Q*D*(n-k)
  ZZ pause_k;        // display option K

  // Recording.
  int64_t solution_count = 0;
  int64_t since_pause = 0;
  int64_t display_cycle = 0;
  ZZ largest_last, smallest_first;
  Vec<ZZ> last_shown;

  // Working values of the bounds and the steps, kept here so that the search
  // reuses their storage instead of allocating per step.
  ZZ p_times_den, q_times_num, q_times_den;
  ZZ window_start, window_num, window_den, window_sign, window_tail;
  ZZ run_value;
  ZZ work_a, work_b;

  // Options of the enumerator.
  int use_options = 0;
  int use_start = 0;
  int start_count = 0;
  Vec<ZZ> start_seq;
  int use_stop = 0;
  int stop_count = 0;
  Vec<ZZ> stop_seq;

  // Constraints of the minimal-length finder.
  int use_constraints = 0;
  int exclude_one = 0;
  ZZ bound_n, bound_n_entered;
  ZZ n_min, n_max, n_max_entered;
  ZZ n_lower_bound, n_upper_bound, n_current;
};

// The program-wide search state.
extern SearchState search;

// Partial sum: add or remove 1/x[depth].
void push_unit_fraction();
void pop_unit_fraction();

// Move to the next candidate prefix in decreasing lexicographic order, or end
// the search (depth -1).
void backtrack_type1();
void backtrack_type2();

// The bounds of the next unknown and the search steps. Both programs search
// alike but for the differences below; each program defines its rules.
struct SearchRules {
  bool cost_test;         // type 2: plain bound when y0^(n-k) exceeds 10^7
  bool stop_test;         // a stop sequence with M ends the search early
  bool raise_to_bound_n;  // every lower bound is at least N
  bool empty_range_test;  // a lower bound above the upper bound backtracks
};
extern const SearchRules search_rules;

const ZZ& next_unknown_bounds(int k, const ZZ& den, const ZZ& num);
void search_step_type1();
void search_step_type2();

// The search loop: one step after another from the state set up, until the
// search is over or K is -1 at the test before a step. When the search ran
// to its end with K < -1, the last solution's row is written once more.
// Returns false when K = -1 ended the calculation.
bool run_search_loop();

// Supplied by each program.
void record_solution();
void print_summary();
// Records the solution in x[1..n] (with the program's own checks) and keeps
// its copy while K < -1; false when the search ends instead.
bool record_completion();

// p_reduced/q_reduced := p_entered/q_entered divided by their GCD.
void reduce_fraction();

// Gives each vector n+1 entries, all 0. False, with the vectors emptied and
// one line on standard error naming what length n needs and what the memory
// limits leave, when they would not fit in the memory the program may use.
bool size_search_vectors(std::initializer_list<Vec<ZZ>*> vectors, long n);
// Bytes as that line shows them: whole megabytes (10^6) below a gigabyte,
// gigabytes (10^9) with one decimal from there on, the unit chosen after
// rounding ("1.0 GB", never "1000 MB"). A need is rounded up and a room
// down: a need above a room is shown above it.
enum class Rounding { kUp, kDown };
std::string in_megabytes_or_gigabytes(double bytes, Rounding rounding);
// Empties every vector of the search state, giving their memory back.
void release_search_vectors();
