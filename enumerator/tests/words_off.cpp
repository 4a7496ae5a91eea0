// Linked into test builds of both programs, beside their entry points: the
// search runs on ZZ alone from the start, so that the end-to-end tests check
// the ZZ routines as well as the machine-word fast path.
#include "word_search.h"

namespace {

struct WordsOff {
  WordsOff() { word_search_enabled = false; }
} words_off;

}  // namespace
