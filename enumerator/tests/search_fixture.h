// Sets the search state up as a calculation without options does, runs the
// search loop and collects the rows it writes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "search.h"
#include "test_io.h"
#include "word_search.h"

struct SearchSetup {
  SearchSetup(int type_, int n_, long p_, long q_, int parity_ = 0, long m_ = 0, std::vector<long> stop_ = {})
      : type(type_), n(n_), p(p_), q(q_), parity(parity_), m(m_), stop(std::move(stop_)) {}
  int type;
  int n;
  long p;
  long q;
  int parity;
  long m;
  std::vector<long> stop;  // stop sequence, when given
};

// Sets the program-wide fast-path switch and the word size for its scope,
// and puts both back to their defaults however the scope is left (a failed
// ASSERT returns early), so that no later test runs on the wrong path.
class WordPath {
 public:
  explicit WordPath(bool enabled, int bits = 62) {
    word_search_enabled = enabled;
    set_word_bits(bits);
  }
  ~WordPath() {
    word_search_enabled = true;
    set_word_bits(62);
  }
  WordPath(const WordPath&) = delete;
  WordPath& operator=(const WordPath&) = delete;
};

inline void prepare_search(const SearchSetup& setup) {
  SearchState& s = search;
  s.equation_type = setup.type;
  s.n = setup.n;
  const ZZ g = NTL::GCD(ZZ(setup.p), ZZ(setup.q));
  s.p_entered = setup.p;
  s.q_entered = setup.q;
  s.p_reduced = ZZ(setup.p) / g;
  s.q_reduced = ZZ(setup.q) / g;
  s.parity = setup.parity;
  s.step = setup.parity == 0 ? 1 : 2;
  s.bound_m_entered = setup.m;
  s.bound_m = setup.m;
  const bool odd = setup.m % 2 == 1;
  if (setup.m != 0 && ((setup.parity == 1 && !odd) || (setup.parity == 2 && odd))) s.bound_m -= 1;
  size_search_vectors({&s.unknowns, &s.lower_bounds, &s.last_shown, &s.start_seq, &s.stop_seq}, setup.n);
  s.use_options = 0;
  s.use_start = 0;
  s.start_count = 0;
  s.use_stop = setup.stop.empty() ? 0 : 1;
  s.stop_count = static_cast<int>(setup.stop.size());
  for (std::size_t j = 0; j < setup.stop.size(); ++j) s.stop_seq[static_cast<long>(j) + 1] = setup.stop[j];
  NTL::clear(s.partial_num);
  NTL::set(s.partial_den);
  s.depth = 0;
  s.pause_k = 0;
  s.solution_count = 0;
  s.since_pause = 0;
  s.display_cycle = 0;
  NTL::clear(s.largest_last);
  begin_search();
}

// Runs the search loop to its end and returns the rows written.
inline std::vector<std::vector<long>> run_search(const SearchSetup& setup, const std::string& input = "") {
  ScriptedConsole console(input);
  prepare_search(setup);
  while (search.depth >= 0) {
    if (search.pause_k == -1) break;
    if (search.equation_type == 2) {
      search_step_type2();
    } else {
      search_step_type1();
    }
  }
  return solution_rows(console.output());
}
