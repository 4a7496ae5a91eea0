/*
 * Runs one calculation as a dialogue: it resets the shared state, asks the equation type, n, P and
 * Q, the optional parity, start prefix, stop prefix and bound m, then the pause value, before
 * precheck and run_search_loop. Answers land in the program-wide `search` and `reader` objects,
 * while the file-local `dialogue` keeps working values between questions. Start values are placed
 * into the unknowns as they are read, so the search is already positioned when its loop begins.
 */
#include "dialogue.h"

#include <cstdio>
#include <cstring>

#include "answer_reader.h"
#include "catalogue.h"
#include "checks.h"
#include "console.h"
#include "search.h"

namespace {

// Working values of the dialogue.
struct DialogueState {
  ZZ n_answer, start_value, start_candidate, stop_value;
  // Set to 1 when the last value broke the order of the equation type.
  int value_refused = 0;
  // Set to 1 once a start value could not be used as entered; later start values are still stored
  // but no longer placed.
  int positioning_done = 0;
  int stop_retry = 0;
  int common_count = 0;
};

DialogueState dialogue;

// The n question: an answer that gives no usable n is asked again.
void ask_n() {
  SearchState& s = search;
  for (;;) {
    ZZ& answer = dialogue.n_answer;
    ask_natural(messages[23], true, answer);
    // Checked before the conversion, so that n fits a long and n+1 an int.
    if (answer > kLargestN) continue;
    const long n = NTL::conv<long>(answer);
    // When the vectors cannot be sized for n, the question is asked again.
    if (!size_search_vectors({&s.unknowns, &s.lower_bounds, &s.last_shown, &s.start_seq, &s.stop_seq}, n)) continue;
    s.n = static_cast<int>(n);
    return;
  }
}

// Asks the value of index count+1 of a sequence. Returns the value read in v
// and whether it was accepted (stored as entry count+1).
bool ask_sequence_value(Vec<ZZ>& seq, int& count, ZZ& v) {
  SearchState& s = search;
  dialogue.value_refused = 0;
  std::strcpy(reader.index_prompt_head, "\n \t  x");
  std::snprintf(reader.index_prompt_number, sizeof reader.index_prompt_number, "%d", count + 1);
  std::strncpy(reader.index_prompt_tail, messages[29], sizeof reader.index_prompt_tail - 1);
  reader.index_prompt_head_len = static_cast<int>(std::strlen(reader.index_prompt_head));
  reader.index_prompt_number_len = static_cast<int>(std::strlen(reader.index_prompt_number));
  reader.index_prompt_tail_len = static_cast<int>(std::strlen(reader.index_prompt_tail));
  reader.index_prompt_active = 1;
  read_answer(kAnswerNatural, reader.prompt_buf);
  v = reader.input_value;
  reader.index_prompt_active = 0;
  // Order is checked from the second value on: after 4, an entry of 4 passes under type 1 but is
  // refused under type 2, and 3 is refused under both.
  if (count >= 1 && !NTL::IsZero(v)) {
    if (s.equation_type == 1 && v < seq[count]) {
      write_text(messages[30]);
      dialogue.value_refused = 1;
    } else if (s.equation_type == 2 && v <= seq[count]) {
      write_text(messages[31]);
      dialogue.value_refused = 1;
    }
  }
  if (NTL::IsZero(v) || dialogue.value_refused == 1) return false;
  ++count;
  seq[count] = v;
  return true;
}

// Fixes x[c] at the accepted start value, lowered to the parity and capped at
// its upper bound, or moves the search below the prefix when it cannot be
// placed.
void place_start_value(int c, const ZZ& v) {
  SearchState& s = search;
  ZZ& candidate = dialogue.start_candidate;
  next_unknown_bounds(c - 1, s.partial_den, s.partial_num);
  candidate = v;
  const bool odd = NTL::IsOdd(v);
  // Parity 1 keeps odd values and parity 2 even ones, by lowering one: under parity 1, 10 becomes
  // 9.
  if ((s.parity == 1 && !odd) || (s.parity == 2 && odd)) NTL::sub(candidate, v, 1);
  if (candidate > s.upper_bound) candidate = s.upper_bound;
  const bool ordered = s.equation_type != 2 || candidate > s.unknowns[c - 1];
  if (candidate >= s.lower_bounds[c] && ordered) {
    s.unknowns[c] = candidate;
    s.depth = c;
    push_unit_fraction();
    if (candidate != v) dialogue.positioning_done = 1;
    return;
  }
  // A value that cannot be placed ends positioning and moves the search on through the backtrack
  // of its equation type.
  dialogue.positioning_done = 1;
  if (s.equation_type == 2) {
    backtrack_type2();
  } else {
    backtrack_type1();
  }
}

void ask_start_sequence() {
  SearchState& s = search;
  dialogue.start_value = 1;
  s.start_count = 0;
  s.depth = 0;
  dialogue.positioning_done = 0;
  ZZ v;
  // At most n-1 values are asked, and a zero ends the prefix early; a refused value is asked
  // again, as v then stays nonzero.
  while (!NTL::IsZero(dialogue.start_value) && s.start_count < s.n - 1) {
    const bool accepted = ask_sequence_value(s.start_seq, s.start_count, v);
    dialogue.start_candidate = v;
    dialogue.start_value = v;
    if (accepted && dialogue.positioning_done == 0) place_start_value(s.start_count, v);
  }
}

void ask_stop_sequence() {
  SearchState& s = search;
  dialogue.stop_retry = 1;
  ZZ v;
  // The stop prefix is asked again whole when, at the first index where it differs from the start
  // prefix, it is the larger: start 2,3 with stop 2,5 is refused, while stop 2,1 is kept.
  while (dialogue.stop_retry == 1) {
    dialogue.stop_value = 1;
    s.stop_count = 0;
    while (!NTL::IsZero(dialogue.stop_value) && s.stop_count < s.n - 1) {
      ask_sequence_value(s.stop_seq, s.stop_count, v);
      dialogue.stop_value = v;
    }
    dialogue.stop_retry = 0;
    if (s.start_count >= 1 && s.stop_count >= 1) {
      dialogue.common_count = s.start_count < s.stop_count ? s.start_count : s.stop_count;
      for (int j = 1; j <= dialogue.common_count; ++j) {
        const long c = NTL::compare(s.start_seq[j], s.stop_seq[j]);
        if (c == 0) continue;
        if (c < 0) {
          write_text(messages[33]);
          dialogue.stop_retry = 1;
        }
        break;
      }
    }
  }
}

void ask_options() {
  SearchState& s = search;
  s.parity = ask_choice(kAnswerParity, messages[27]);
  if (s.parity == 1 || s.parity == 2) s.step = 2;
  s.use_start = ask_choice(kAnswerYesNo, messages[28]);
  if (s.use_start == 1) {
    ask_start_sequence();
  } else if (s.n >= 2) {
    next_unknown_bounds(0, s.partial_den, s.partial_num);
    s.depth = 1;
    s.unknowns[1] = s.upper_bound;
    push_unit_fraction();
  }
  s.use_stop = ask_choice(kAnswerYesNo, messages[32]);
  if (s.use_stop == 1) ask_stop_sequence();
  reader.index_prompt_active = 0;
  output_line_end();
  write_text(messages[34]);
  ask_natural(messages[35], false, s.bound_m);
}

// Every field set here outlives the previous calculation, so this runs before each one.
void reset_calculation() {
  SearchState& s = search;
  s.display_cycle = 0;
  NTL::set(s.p_reduced);
  s.n = 1;
  NTL::clear(s.partial_num);
  NTL::set(s.partial_den);
  NTL::clear(s.bound_m);
  s.depth = 0;
  s.step = 1;
  s.start_count = 0;
  s.stop_count = 0;
  s.parity = 0;
  s.use_start = 0;
  s.use_stop = 0;
  reader.index_prompt_active = 0;
  reader.nonzero_required = 0;
  dialogue.common_count = 0;
}

}  // namespace

int run_calculation() {
  SearchState& s = search;
  reset_calculation();
  s.equation_type = ask_choice(kAnswerType, messages[22]);
  ask_n();
  ask_natural(messages[24], true, s.p_entered);
  ask_natural(messages[25], true, s.q_entered);
  reduce_fraction();

  s.use_options = ask_choice(kAnswerYesNo, messages[26]);
  if (s.use_options == 1) ask_options();
  s.bound_m_entered = s.bound_m;
  const bool m_odd = NTL::IsOdd(s.bound_m);
  // m is lowered to the chosen parity unless it is 0: under parity 1, 8 becomes 7; under parity 2,
  // 7 becomes 6.
  if ((s.parity == 1 && !m_odd && !NTL::IsZero(s.bound_m)) || (s.parity == 2 && m_odd)) {
    NTL::sub(s.bound_m, s.bound_m, 1);
  }

  write_text(messages[36]);
  read_answer(kAnswerSigned, load_prompt(messages[37]));
  s.pause_k = reader.input_value;

  if (precheck() == 2) return 0;

  // The pause value picks the message: above -1 message 38, below -1 message 39, exactly -1
  // neither.
  if (s.pause_k > -1) {
    output_line_end();
    write_text(messages[38]);
  } else if (s.pause_k < -1) {
    output_line_end();
    write_text(messages[39]);
  }
  output_line_end();
  output_line_end();

  NTL::clear(s.largest_last);
  NTL::clear(s.unknowns[0]);
  s.solution_count = 0;
  s.since_pause = 0;
  if (!run_search_loop()) return 0;
  print_summary();
  output_line_end();
  write_text(messages[40]);
  output_line_end();
  write_text(messages[41]);
  output_line_end();
  output_line_end();
  return 0;
}
