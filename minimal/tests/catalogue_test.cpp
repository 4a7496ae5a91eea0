// Layout rules of the minimal-length finder's message catalogue, checked text
// by text in all seven languages: clean UTF-8, line ends and tabs as in
// English, prompt lengths, the wider spacing of the translations, the texts
// fixed word for word, and the fill of the slots.
#include "catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_rules.h"

namespace {

using namespace catalogue_rules;

static_assert(kLanguages == kLanguageCount, "the catalogue counts languages otherwise");

// The English texts as documented. The credit line (39) and the sentence on
// the implementation (60) have wording of our own and are checked separately.
const char* const kEnglishTexts[kBrelmitSlots] = {
    /* 0 */ "\n \n \t \t At least the following is required: ",
    /* 1 */ " unit fractions",
    /* 2 */ " different.",
    /* 3 */ " which may be equal to each other.",
    /* 4 */ " \n \t \t The value 1 being forbidden for the smallest unknown.",
    /* 5 */ "\n \n \t \t Table of numbered solutions: \n \n ",
    /* 6 */
    "\n \n \t Number K of the following solutions to display or other option: \n \n \t [K] / [zero, no limit] / [-1, stop] / [-K (K>1), no limit and display every K solutions]? \t",
    /* 7 */ " \t The Diophantine equation has ",
    /* 8 */ " unknowns: 1/x1 + 1/x2 + 1/x3 +..... 1/xn = ",
    /* 9 */ " admits ",
    /* 10 */ " solution(s). \n ",
    /* 11 */ " \n \t The unknowns in the same solution are all different. ",
    /* 12 */ " \n \t The unknowns in the same solution may be equal. ",
    /* 13 */ " \t They are also all even. \n \n ",
    /* 14 */ " \t They are also all odd. \n \n ",
    /* 15 */ " \t They are also of arbitrary parity. \n \n ",
    /* 16 */ " \n \n \t The unknowns must satisfy: ",
    /* 17 */ " \n \t The minimum number n of unknowns must satisfy: ",
    /* 18 */ " is the largest value taken by xn. \n",
    /* 19 */ " is the smallest value taken by x1. \n ",
    /* 20 */ "\n \t Value of P? : \t",
    /* 21 */ "\n \t Value of Q? : \t",
    /* 22 */ " \n  \n \t Do you want to impose constraints, Yes [1] / No [0]? \t",
    /* 23 */ " \n \n \t Type of equation: 1 or 2? : \t",
    /* 24 */ "\n \t Parity of the unknowns, EVEN = 2, ODD = 1, ANY = 0? \t: ",
    /* 25 */ " \n \n \t \t No solution given the constraints! \n \n ",
    /* 26 */ "\n  \t Lower bound for x1, [enter zero otherwise]? : \t",
    /* 27 */ "\n  \t Upper bound for xn, [enter zero otherwise]? : \t",
    /* 28 */ "\n  \t The lower bound must be less than the upper bound. Try again! \n \n",
    /* 29 */ "\n  \t Lower bound for n, [enter zero otherwise]? : \t",
    /* 30 */ "\n  \t Upper bound for n, [enter zero otherwise]? : \t",
    /* 31 */ "\n  \t The lower bound must be less than the upper bound. Try again!\n \n",
    /* 32 */ "\n \t \t The constraints are not compatible! Try again! \n \n ",
    /* 33 */ " \n  \t Do you want to exclude the value 1 for the first unknown, Yes [1] / No [0]? : ",
    /* 34 */ " \n \n \t \t No solution given the constraints! \n \n ",
    /* 35 */ "\n \n \t It takes ",
    /* 36 */ " fractions at minimum. ",
    /* 37 */ "\n \n \t A single solution: \n",
    /* 38 */ " \n \t END OF CALCULATION",
    /* 39 */ nullptr,
    /* 40 */ " \n TO CHANGE THE TEXT AND WINDOW SIZE: [CTRL KEY] + [MOUSE WHEEL]. ",
    /* 41 */ " \n \n \n \t *** EGYPTIAN EXPANSIONS OF MINIMAL LENGTH FOR A FRACTION P/Q ***. \n",
    /* 42 */ " \n \t Display explanations? Yes [1] / No [0]? \t: ",
    /* 43 */
    " \n \n \t This extension of the initial program finds Egyptian expansions of the shortest length for any fraction P/Q. ",
    /* 44 */ " \n \n \t By default in these expansions all denominators must be different (Type 2).",
    /* 45 */ " \n \n \t When P/Q >= 1 one can choose not to have denominators equal to 1. ",
    /* 46 */ " \n \n \t Optional options allow constraints to be imposed for the search: ",
    /* 47 */ " \n \n \t - Type of expansions: Type 1 / Type 2 ",
    /* 48 */ " \n \t - Parity of the unknowns: Even / Odd / Any.",
    /* 49 */ " \n \t - Minimum for x1: N.",
    /* 50 */ " \n \t - Maximum for xn: M.",
    /* 51 */ " \n \t - Minimum for n. ",
    /* 52 */ " \n \t - Maximum for n. ",
    /* 53 */ " \n \n \t When one does not want to use one of these options, simply enter zero.",
    /* 54 */ " \n \n \t At any time during the calculation, we must have: n/M <= P/Q <= n/N.",
    /* 55 */
    " \n \t If these conditions are not met at the beginning of the calculation or when n varies, an impossibility message is displayed.",
    /* 56 */
    " \n \n \t Once the smallest value of n for which expansions exist is found (given the constraints), the first of these is displayed. ",
    /* 57 */
    " \n \t We then enter the case of the initial program allowing all expansions of length n of a fraction P/Q to be found.",
    /* 58 */ " \n \t One can therefore list or count all the solutions for this value of n.",
    /* 59 */ " \n \n \t Warning! In some cases the calculations may be long!",
    /* 60 */ nullptr,
    /* 61 */
    " \n \n \t Due to the constraints, it is possible that there is no solution but that the program searches indefinitely.",
    /* 62 */
    " \n \t Since version 6, some impossibility cases when the unknowns are all odd are detected. This avoids unnecessary tests. ",
    /* 63 */ " \n \n \t In this extension, an input error does not crash the program; a new input is requested.",
    /* 64 */
    " \n \t The latest version BRELMIT has an improved algorithm that avoids unnecessarily testing certain cases for Type 2.",
    /* 65 */ "\n \t New calculation? Yes [1] / End [0] : ",
};

const Catalogue kCatalogue{&brelmit_texts, kBrelmitSlots, kEnglishTexts, messages, &fill_catalogue};

// Every prompt goes through a 256-byte buffer; those of the calculation
// dialogue through a shorter copy of their own.
const int kPromptSlots[] = {6, 20, 21, 22, 23, 24, 26, 27, 29, 30, 33, 42, 65};
const int kDialoguePromptSlots[] = {20, 21, 22, 23, 24, 26, 27, 29, 30, 33};
constexpr std::size_t kLongestPrompt = 195;
constexpr std::size_t kLongestDialoguePrompt = 92;

// Chinese slots that keep spaces after a full-width mark, as the spacing table says.
bool keeps_spaces_after_full_width(int slot) {
  return slot == 5 || slot == 6 || slot == 16 || slot == 17 || slot == 65;
}

// A text's layout runs: its leading blanks, each inner run of blanks that holds
// a line end or a tab, and its trailing blanks, with the offset of each.
struct LayoutRun {
  std::size_t begin;
  std::string blanks;
};

std::vector<LayoutRun> layout_runs(const std::string& text) {
  std::size_t lead = 0;
  while (lead < text.size() && is_blank(text[lead])) ++lead;
  std::size_t tail = text.size();
  while (tail > lead && is_blank(text[tail - 1])) --tail;
  std::vector<LayoutRun> runs{{0, text.substr(0, lead)}};
  for (std::size_t pos = lead; pos < tail;) {
    if (!is_blank(text[pos])) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < tail && is_blank(text[end])) ++end;
    const std::string blanks = text.substr(pos, end - pos);
    if (blanks.find_first_of("\n\t") != std::string::npos) runs.push_back({pos, blanks});
    pos = end;
  }
  runs.push_back({tail, text.substr(tail)});
  return runs;
}

// The places of a text where the translations are spaced otherwise than English.
enum class Place {
  kStart,                  // spaces at the very beginning
  kEnd,                    // spaces at the very end
  kAfterLeadingTab,        // spaces after the first tab of the leading blanks
  kAfterLastLeadingTab,    // spaces after the last tab of the leading blanks
  kAfterLeadingLineEnd,    // spaces after the first line end of the leading blanks
  kBeforeClosingLineEnds,  // spaces before the first line end of the trailing blanks
  kBeforeInnerLineEnd,     // spaces before the first line end of the first inner run
  kBeforeLastTab,          // spaces before the last tab of the text
};

// Sets the run of spaces that ends just before `at` (when `before`) or starts
// just after it to `count` spaces.
void respace(std::string* blanks, std::size_t at, bool before, std::size_t count) {
  std::size_t first = at, last = at;
  if (before) {
    while (first > 0 && (*blanks)[first - 1] == ' ') --first;
  } else {
    first = last = at + 1;
    while (last < blanks->size() && (*blanks)[last] == ' ') ++last;
  }
  blanks->replace(first, last - first, count, ' ');
}

// Applies `count` spaces at `place`; false when the text has no such place.
bool set_spaces(std::vector<LayoutRun>* runs, Place place, std::size_t count) {
  std::string& lead = runs->front().blanks;
  std::string& trail = runs->back().blanks;
  std::size_t at;
  switch (place) {
    case Place::kStart: {
      std::size_t spaces = spaces_from(lead, 0);
      lead.replace(0, spaces, count, ' ');
      return true;
    }
    case Place::kEnd: {
      std::size_t spaces = spaces_at_end(trail);
      trail.replace(trail.size() - spaces, spaces, count, ' ');
      return true;
    }
    case Place::kAfterLeadingTab:
      if ((at = lead.find('\t')) == std::string::npos) return false;
      respace(&lead, at, false, count);
      return true;
    case Place::kAfterLastLeadingTab:
      if ((at = lead.rfind('\t')) == std::string::npos) return false;
      respace(&lead, at, false, count);
      return true;
    case Place::kAfterLeadingLineEnd:
      if ((at = lead.find('\n')) == std::string::npos) return false;
      respace(&lead, at, false, count);
      return true;
    case Place::kBeforeClosingLineEnds:
      if ((at = trail.find('\n')) == std::string::npos) return false;
      respace(&trail, at, true, count);
      return true;
    case Place::kBeforeInnerLineEnd:
      if (runs->size() < 3 || (at = (*runs)[1].blanks.find('\n')) == std::string::npos) return false;
      respace(&(*runs)[1].blanks, at, true, count);
      return true;
    case Place::kBeforeLastTab:
      for (auto run = runs->rbegin(); run != runs->rend(); ++run) {
        if ((at = run->blanks.rfind('\t')) != std::string::npos) {
          respace(&run->blanks, at, true, count);
          return true;
        }
      }
      return false;
  }
  return false;
}

// Where the translations are spaced more widely than English, slot by slot.
struct SpacingRule {
  int first_slot;
  int last_slot;
  Place place;
  std::size_t european;  // French, Spanish, German, Portuguese, Italian
  std::size_t chinese;
  std::size_t german;  // German, where it differs from the other four
};
constexpr std::size_t kAsEuropean = static_cast<std::size_t>(-1);

const SpacingRule kSpacingRules[] = {
    {1, 3, Place::kStart, 2, 2, kAsEuropean},
    {18, 19, Place::kStart, 2, 2, kAsEuropean},
    {8, 9, Place::kStart, 2, 2, kAsEuropean},
    {8, 9, Place::kEnd, 2, 1, kAsEuropean},
    {10, 10, Place::kStart, 3, 2, kAsEuropean},
    {7, 7, Place::kEnd, 2, 1, kAsEuropean},
    {16, 17, Place::kAfterLeadingTab, 2, 2, kAsEuropean},
    {16, 17, Place::kEnd, 3, 3, kAsEuropean},
    {41, 46, Place::kAfterLeadingTab, 2, 2, kAsEuropean},
    {32, 32, Place::kAfterLastLeadingTab, 4, 4, kAsEuropean},
    {37, 37, Place::kAfterLastLeadingTab, 4, 4, kAsEuropean},
    {47, 52, Place::kAfterLastLeadingTab, 4, 4, kAsEuropean},
    {35, 35, Place::kAfterLeadingTab, 4, 4, kAsEuropean},
    {35, 35, Place::kEnd, 2, 1, kAsEuropean},
    {40, 40, Place::kAfterLeadingLineEnd, 3, 3, kAsEuropean},
    {53, 64, Place::kAfterLeadingTab, 1, 2, 2},
    {5, 5, Place::kBeforeClosingLineEnds, 2, 2, kAsEuropean},
    {6, 6, Place::kBeforeInnerLineEnd, 2, 2, kAsEuropean},
    {6, 6, Place::kBeforeLastTab, 4, 1, kAsEuropean},
    {42, 42, Place::kBeforeLastTab, 0, 0, kAsEuropean},
    {65, 65, Place::kAfterLeadingTab, 2, 2, kAsEuropean},
    {65, 65, Place::kEnd, 5, 5, kAsEuropean},
};

TEST(BrelmitCatalogue, EnglishTextsAreTheDocumentedOnes) {
  expect_documented_english(kCatalogue, 39);
  // Slot 60: a fixed head, then one sentence of our own on the implementation.
  expect_own_sentence(kCatalogue.text_of(kEnglish, 60), " \n \t ", "", {"C++", "NTL"});
}

TEST(BrelmitCatalogue, QuotedTranslationsAreExactAfterTheFill) {
  expect_quoted_texts_after_fill(
      kCatalogue, {
                      {kFrench, 1, "  fractions unitaires"},
                      {kFrench, 2, "  différentes."},
                      {kFrench, 6,
                       "\n \n \t Nombre K de solutions suivantes à afficher ou autre option :  \n \n \t [K] / "
                       "[zéro, pas de limite] / [-1, arrêter] / [-K (K>1), pas de  limite et affichage toutes "
                       "les K solutions] ?    \t"},
                      {kChinese, 1, "  个单位分数"},
                      {kChinese, 2, "  不同。"},
                  });
}

TEST(BrelmitCatalogue, EveryTextIsNonEmptyCleanUtf8) { expect_clean_utf8(kCatalogue); }

TEST(BrelmitCatalogue, PromptsFitTheirBuffers) {
  expect_prompts_fit(kCatalogue, kPromptSlots, kLongestPrompt);
  // The pause prompt is the longest prompt, at its full length.
  EXPECT_EQ(kCatalogue.text_of(kItalian, 6).size(), kLongestPrompt);
  expect_prompts_fit(kCatalogue, kDialoguePromptSlots, kLongestDialoguePrompt);
}

TEST(BrelmitCatalogue, LineEndsAndTabsComeInTheEnglishOrder) { expect_english_line_ends_and_tabs(kCatalogue); }

// At the beginnings and ends of the texts and next to their line ends and
// tabs, the translations carry the English spaces, widened at the places of
// kSpacingRules; in Chinese, a full-width mark takes no space after it.
TEST(BrelmitCatalogue, TranslationsAreSpacedLikeEnglishSaveTheWiderPlaces) {
  for (int language = 1; language <= kLanguageCount; ++language) {
    if (language == kEnglish) continue;
    for (int slot = 0; slot < kBrelmitSlots; ++slot) {
      const std::string text = kCatalogue.text_of(language, slot);
      std::vector<LayoutRun> expected = layout_runs(kCatalogue.english_reference(slot));
      for (const SpacingRule& rule : kSpacingRules) {
        if (slot < rule.first_slot || slot > rule.last_slot) continue;
        std::size_t count = rule.european;
        if (language == kChinese) count = rule.chinese;
        if (language == kGerman && rule.german != kAsEuropean) count = rule.german;
        ASSERT_TRUE(set_spaces(&expected, rule.place, count))
            << "English slot " << slot << " lacks a place named by the spacing rules";
      }
      std::vector<LayoutRun> actual = layout_runs(text);
      ASSERT_EQ(actual.size(), expected.size())
          << where(language, slot) << " breaks its lines otherwise than English: " << escaped(text);
      for (std::size_t i = 0; i < actual.size(); ++i) {
        if (language == kChinese && i > 0 && !keeps_spaces_after_full_width(slot) &&
            ends_with_full_width_mark(text, actual[i].begin)) {
          // The spaces a full-width mark must not take are checked on their own.
          expected[i].blanks.erase(0, spaces_at_start(expected[i].blanks));
          actual[i].blanks.erase(0, spaces_at_start(actual[i].blanks));
        }
        EXPECT_EQ(actual[i].blanks, expected[i].blanks)
            << where(language, slot) << ", blanks at byte " << actual[i].begin << " of " << escaped(text);
      }
    }
  }
}

TEST(BrelmitCatalogue, ChineseTakesNoSpaceAfterAFullWidthMark) {
  for (int slot = 0; slot < kBrelmitSlots; ++slot) {
    if (!keeps_spaces_after_full_width(slot)) expect_no_space_after_full_width_marks(kCatalogue, slot, false);
  }
}

TEST(BrelmitCatalogue, RepeatedMessagesAgree) {
  for (int language = 1; language <= kLanguageCount; ++language) {
    // Two ends of the calculation share one message.
    EXPECT_EQ(kCatalogue.text_of(language, 34), kCatalogue.text_of(language, 25)) << kLanguageNames[language];

    // Slot 31 is slot 28 without the space before its closing line ends;
    // Chinese keeps them identical.
    const std::string retry = kCatalogue.text_of(language, 31);
    std::string expected = retry;
    if (language != kChinese) expected.insert(retry.size() - trailing_layout(retry).size(), " ");
    EXPECT_EQ(kCatalogue.text_of(language, 28), expected) << kLanguageNames[language];
  }
}

// Wordings a native reader expects, which no layout rule holds.
TEST(BrelmitCatalogue, NativeWordingsStay) {
  expect_shared_wordings(kCatalogue, {7, 8, 62});
  expect_wordings(kCatalogue,
                  {
                      // Number after n = 1, as in the unknowns of slot 8.
                      {kFrench, 36, "fraction(s)", true},
                      {kSpanish, 36, "fracción(es)", true},
                      {kPortuguese, 36, "fração(ões)", true},
                      {kItalian, 36, "frazione/i", true},
                      {kGerman, 36, "Brüche", false},
                      {kSpanish, 46, "Varias opciones", true},
                      {kPortuguese, 24, "PARES = 2, ÍMPARES = 1", true},
                      {kPortuguese, 48, "Pares / Ímpares / Qualquer", true},
                      // The future subjunctive, as "forem" before it.
                      {kPortuguese, 55, "ou quando n variar,", true},
                      {kGerman, kEverySlot, "gypt", false},
                      {kGerman, kEverySlot, "GYPT", false},
                      {kChinese, 33, "？: ", true},
                      // A full sentence for the excluded value 1.
                      {kFrench, 4, "La valeur 1 est interdite", true},
                      {kSpanish, 4, "El valor 1 está prohibido", true},
                      {kPortuguese, 4, "O valor 1 é proibido", true},
                      {kFrench, 28, "La valeur minimale doit être strictement inférieure à la valeur maximale.", true},
                      // Italian: "visualizzare", as in every other text; the infinitive.
                      {kItalian, 6, "Numero K di soluzioni successive da visualizzare o altra opzione:", true},
                      {kItalian, 32, "Riprovare.", true},
                  });
}

TEST(BrelmitCatalogue, VersionTagAndImplementationSentenceInEveryLanguage) {
  expect_in_every_language(kCatalogue, 64, {"BRELMIT"});
  expect_in_every_language(kCatalogue, 60, {"C++", "NTL"});
}

TEST(BrelmitCatalogue, FillGivesEverySlotTheChosenLanguage) { expect_fill_gives_chosen_language(kCatalogue, 65); }

}  // namespace
