// Message catalogue of the minimal-length finder: 66 texts in the chosen
// language.
#pragma once

constexpr int kBrelmitSlots = 66;
constexpr int kLanguages = 7;

extern const char* messages[kBrelmitSlots];

// The texts of one language (1 French ... 7 Italian, as in the enumerator).
const char* const* brelmit_texts(int language);

void fill_catalogue(int language);
