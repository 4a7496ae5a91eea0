// Output that both programs write alike: the recording of a solution under
// the display option K, and the opening of the closing summary.
#pragma once

#include "search.h"

// Counts the solution in x[1..n], writes its row as K says, keeps the
// extremes and, every K solutions, asks K again with the pause prompt.
// `announce_first`, when given, writes what precedes the first solution.
void record_under_display_option(const char* pause_prompt, void (*announce_first)());

// Two line ends, then "<has> n <unknowns> P/Q[ = p/q] ,  (n = n) ,<admits>
// count<solutions>": the first sentence of both summaries.
void write_summary_opening(const char* has, const char* unknowns, const char* admits, const char* solutions);
