// Message catalogue of the enumerator: 64 texts in the chosen language.
#pragma once

constexpr int kTarvoskSlots = 64;
constexpr int kLanguages = 7;

// Slots in use, filled once per run.
extern const char* messages[kTarvoskSlots];

// The texts of one language (1 French, 2 English, 3 Spanish, 4 German,
// 5 Portuguese, 6 Chinese, 7 Italian).
const char* const* tarvosk_texts(int language);

// Gives every slot its text in the language chosen.
void fill_catalogue(int language);
