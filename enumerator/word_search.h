// Machine-word fast path of the search.
//
// While every value of the search fits a machine word, the search steps run
// on 64-bit copies of the prefix and the partial sum, with 128-bit products
// checked for overflow. The moment a value would not fit, the state is
// copied back into the ZZ search state and the step goes on there, so the
// order of the search and every result stay exactly those of the ZZ routines.
// Once the values fit again, the steps return to machine words.
#pragma once

#include "search.h"

// Whether the steps may use machine words (on by default; tests and
// benchmarks turn it off to run the ZZ routines alone).
extern bool word_search_enabled;

// Largest number of bits a value held in a word may have: 62 by default.
// Tests lower it so that searches move between words and ZZ all the time.
void set_word_bits(int bits);

// Forgets any machine-word copy: the next step starts from the ZZ state.
// Called before each search loop, after the ZZ state has been set up.
void begin_search();

// One step on machine words when the state allows it; false when the step
// has to run on ZZ (the caller then makes the ZZ step).
bool word_search_step(int type);

// Copies the machine-word state back into the ZZ state, if it is in use.
void sync_search_state();

// Gives back the memory of the machine-word copies of the unknowns and their
// lower bounds, once a calculation is over.
void release_word_arrays();
