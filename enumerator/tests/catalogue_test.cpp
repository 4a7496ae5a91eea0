// Layout rules of the enumerator's message catalogue, checked text by text in
// all seven languages: clean UTF-8, line ends and tabs as in English, prompt
// lengths, leading and trailing spaces, the texts fixed word for word, and
// the fill of the slots.
#include "catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue_rules.h"

namespace {

using namespace catalogue_rules;

// The rule helpers loop over language codes 1 through kLanguageCount and index kLanguageNames by
// them, so the catalogue's own count must agree for every language table to be checked.
static_assert(kLanguages == kLanguageCount, "the catalogue counts languages otherwise");

// The English texts as documented. The credit line (41) and the version slot
// (54) have wording of our own and are checked separately.
const char* const kEnglishTexts[kTarvoskSlots] = {
    /* 0 */
    "\n \n \t Number K of subsequent solutions to display or other option:  \n \n \t [K] / [zero, no limit] / [-1, stop] / [-K (K>1), no limit and display every K solutions]?    \t",
    /* 1 */ "\n \n \t The data do not satisfy the required condition:   P/Q >= n/M \n \n",
    /* 2 */ "\n \t TRIVIAL CASE \n",
    /* 3 */ " \n \t P/Q is too large. \n \n ",
    /* 4 */ " \n \t  M is too small. \n \n ",
    /* 5 */ "\n \n \t    Only one solution: \n",
    /* 6 */ " \t The Diophantine equation has  ",
    /* 7 */ "  unknowns: 1/x1 + 1/x2 + 1/x3 +.....   1/xn =  ",
    /* 8 */ "  admits  ",
    /* 9 */ "   solution(s). \n ",
    /* 10 */ " \n \t The unknowns of the same solution are all different. ",
    /* 11 */ " \n \t The unknowns of the same solution may be equal. ",
    /* 12 */ "  They are also all even. \n \n ",
    /* 13 */ "  They are also all odd. \n \n ",
    /* 14 */ "  They are also all of any parity. \n \n ",
    /* 15 */ " \t The solutions are all (in decreasing lexicographic order), less than or equal to the sequence: \t ",
    /* 16 */
    " \t The solutions are all (in decreasing lexicographic order), greater than or equal to the sequence: \t ",
    /* 17 */ " \n \t  The largest unknown, xn, must be less than or equal to   ",
    /* 18 */ "  and taking   ",
    /* 19 */ "  as the largest value. ",
    /* 20 */ "  is the largest value taken by xn. ",
    /* 21 */ "  is the smallest value taken by x1. \n ",
    /* 22 */ " \n \n \t Type of equation:  1  or  2  ?  : \t",
    /* 23 */ " \n \n \t Number of unknowns,  n ? : \t",
    /* 24 */ "\n \t Value of P ? : \t",
    /* 25 */ "\n \t Value of Q ? : \t",
    /* 26 */ " \n  \n \t Do you want to select the solutions to display, Yes [1] / No [0] ? \t",
    /* 27 */ "\n \t Parity of the unknowns,  EVEN = 2 ,  ODD = 1 , ANY = 0 ? \t: ",
    /* 28 */ " \n \t Start the search from values of the first unknowns,   Yes [1] / No [0] ?\t: ",
    /* 29 */ " =  ([0] if end) ?  ",
    /* 30 */ " \n \t The value must be greater than or equal to the previous one. Try again! \n",
    /* 31 */ " \n \t The value must be strictly greater than the previous one. Try again! \n",
    /* 32 */ "\n \t Stop the search for certain values of the first unknowns,  Yes [1] / No [0] ?\t: ",
    /* 33 */ " \n \t The second series of values must be below the first, re-enter it! \n",
    /* 34 */
    "\n \t (For P/Q = 1, it is mathematically proven that the largest possible value of xn is T(n) = T(n-1)x(T(n-1) + 1), with T1 = 1.) \n",
    /* 35 */ "\n  \t Upper bound for xn,  M [enter zero otherwise] ?  : \t",
    /* 36 */ "\n \n \n \t If there is a large number of solutions, you can pause after K solutions. ",
    /* 37 */
    "\n \n \t Value of K or other option you have chosen: \n \n \t [K] / [zero, no limit] / [-K (K>1), no limit and display every K solutions]?    \t",
    /* 38 */ "\n \t \t Table of numbered solutions: ",
    /* 39 */ "\n \t \t Partial table of numbered solutions: ",
    /* 40 */ " \n \t END OF CALCULATION",
    /* 41 */ nullptr,
    /* 42 */ " \n   TO CHANGE TEXT AND WINDOW SIZE: [CTRL KEY] + [MOUSE WHEEL]. ",
    /* 43 */ " \n \n \n \t  ***  WRITE A FRACTION P/Q AS A SUM OF n UNIT FRACTIONS  ***. \n",
    /* 44 */ " \n \t  Display explanations? Yes [1] / No [0] ?\t: ",
    /* 45 */ " \n \t  This program displays all positive integer solutions of the equations:",
    /* 46 */
    " \n \n \t  with: 1 <= x1 <= x2 <= x3 <=....  <= xn <=  M  , TYPE 1 (non-strict inequalities). For example: 1 = 1/2 + 1/4 + 1/4.",
    /* 47 */
    " \n \n \t   or: 1 <= x1 < x2 <  x3 <....  <   xn <=  M  , TYPE 2 (strict inequalities). For example: 1 = 1/2 + 1/3 + 1/6.",
    /* 48 */
    " \n \n \t  M, P, Q are positive integers that must satisfy: P/Q >= n/M (the use of the bound M is optional). \n ",
    /* 49 */ " \n \t \t  The unknowns can be: either all EVEN, or all ODD, or of ANY parity. \n",
    /* 50 */
    " \n \t \t  The solutions are searched for and sorted in decreasing lexicographic order of the unknowns. \n ",
    /* 51 */
    " \n \t \t      It is possible to start the search from a sequence of values of the first unknowns. \n \t \t      The selected solutions will all be less than or equal to this sequence in decreasing lexicographic order. \n",
    /* 52 */
    " \n \t \t      It is also possible to carry out this search up to a sequence of values of the first unknowns. \n \t \t      The selected solutions will all be greater than or equal to this sequence in decreasing lexicographic order.",
    /* 53 */
    " \n \n \t \t  n can be arbitrary but computations are limited by the capabilities of computers, the language, and the algorithm used.  \n",
    /* 54 */ nullptr,
    /* 55 */
    " \n \t  The NTL extension or library allows exact computations with integers of type ZZ, larger than (2^63-1).",
    /* 56 */ " \n \n \t  Since version 9.6, an input error no longer crashes the program; a new input is requested.",
    /* 57 */
    " \n \n \t  With n = 7 and P/Q = 1, displaying the 294314 solutions (type 1) takes about 13 minutes and only 3 minutes to count them. ",
    /* 58 */ " \n \t  This ZZ version is slower for large numbers; it is better to use the base version when possible.",
    /* 59 */
    " \n \t  For n = 8 and P/Q = 1, computations will take several days with the ZZ version, which alone provides correct solutions in this case (~160,000,000).",
    /* 60 */
    " \n \n \t  The latest versions compute and display solutions much faster when they are all even or all odd. ",
    /* 61 */
    " \n \t  Some impossibility cases when the unknowns are all odd are detected. This avoids unnecessary tests. ",
    /* 62 */
    " \n \t  The latest TARVOSK version has an improved algorithm that avoids unnecessarily testing certain cases for Type 2.",
    /* 63 */ "\n \t  New calculation?  Yes [1] / End [0]  :     ",
};

// Ties the rule helpers to this program: tarvosk_texts gives each language's table, kEnglishTexts
// is the English reference, with null at slots 41 and 54 so that english_reference falls back to
// the table's own English there, and messages holds the slots that fill_catalogue sets for a
// chosen language.
const Catalogue kCatalogue{&tarvosk_texts, kTarvoskSlots, kEnglishTexts, messages, &fill_catalogue};

// Slots handed to the answer reader through the 256-byte prompt buffer.
const int kPromptSlots[] = {0, 22, 23, 24, 25, 26, 27, 28, 32, 35, 37, 44, 63};
// The Italian pause prompt reaches this length exactly, and 198 stays below the 256-byte buffer;
// raising the number loosens every prompt check at once, and the exact-length check below then
// fails until slot 0 in Italian changes with it.
constexpr std::size_t kLongestPrompt = 198;

// Summary pieces, which Chinese pads with one space where English has two or three.
const int kSummaryPieces[] = {6, 7, 8, 9, 12, 13, 14, 17, 18, 19, 20, 21};

// Every non-null entry of kEnglishTexts must equal the English table byte for byte, and slot 41,
// the credit line, must name both C++ and NTL.
TEST(TarvoskCatalogue, EnglishTextsAreTheDocumentedOnes) {
  expect_documented_english(kCatalogue, 41);
  // Slot 54: a fixed head and tail around one sentence of our own on the build.
  expect_own_sentence(kCatalogue.text_of(kEnglish, 54),
                      " \n \t  The latest version TARVOSK is faster than the previous ones. \n \n \t  ", " \n",
                      {"C++", "64", "NTL"});
}

// Each quote is read back through fill and messages rather than the raw table, so a fill that
// copies the wrong language or slot fails here even when the table is right; fill runs again for
// every quote, so the order of languages does not matter.
TEST(TarvoskCatalogue, QuotedTranslationsAreExactAfterTheFill) {
  expect_quoted_texts_after_fill(
      kCatalogue,
      {
          {kFrench, 0,
           "\n \n \t Nombre K de solutions suivantes à afficher ou autre option :  \n \n \t [K] / "
           "[zéro, pas de limite] / [-1, arrêter] / [-K (K>1), pas de  limite et affichage toutes "
           "les K solutions] ?    \t"},
          {kItalian, 2, " \n \t CASO TRIVIALE \n"},
          {kItalian, 43, " \n \n \n \t  ***  SCRIVERE UNA FRAZIONE P/Q COME SOMMA DI n FRZIONI UNITARIE  ***. \n"},
          {kChinese, 2, "\n \t 平凡情况 \n"},
          {kChinese, 7, " 个未知数：1/x1 + 1/x2 + 1/x3 + ... + 1/xn = "},
          {kChinese, 9, " 个解。\n "},
          {kChinese, 22, " \n \n \t 方程类型：1 或 2？：\t"},
      });
}

// Covers all seven languages and every slot; the UTF-8 decode is asserted, so the first malformed
// text ends the test before its characters are looked at, while control characters, quotes and
// backslashes are reported one by one.
TEST(TarvoskCatalogue, EveryTextIsNonEmptyCleanUtf8) { expect_clean_utf8(kCatalogue); }

TEST(TarvoskCatalogue, PromptsFitThePromptBuffer) {
  expect_prompts_fit(kCatalogue, kPromptSlots, kLongestPrompt);
  // The pause prompt is the longest prompt, at its full length.
  EXPECT_EQ(kCatalogue.text_of(kItalian, 0).size(), kLongestPrompt);
  // The tail of the value prompt for start and stop sequences.
  for (int language = 1; language <= kLanguageCount; ++language) {
    // Slot 29 is not in kPromptSlots and gets its own range: the English " =  ([0] if end) ?  " is
    // 20 bytes, exactly the lower bound, so a translation may run up to seven bytes longer but
    // never shorter.
    const std::size_t tail = kCatalogue.text_of(language, 29).size();
    EXPECT_GE(tail, 20u) << where(language, 29);
    EXPECT_LE(tail, 27u) << where(language, 29);
  }
}

// Compares only the sequence of line ends and tabs, so a translation may change words and spaces
// freely but not the line structure; slots 41 and 54 are compared with this catalogue's own
// English texts.
TEST(TarvoskCatalogue, LineEndsAndTabsComeInTheEnglishOrder) { expect_english_line_ends_and_tabs(kCatalogue); }

TEST(TarvoskCatalogue, EuropeanTextsBeginAndEndWithTheEnglishSpaces) {
  // Codes for French, Spanish, German, Portuguese and Italian; English is left out, and Chinese
  // follows its own spacing test below.
  const int european[] = {1, 3, 4, 5, 7};
  for (int language : european) {
    for (int slot = 0; slot < kTarvoskSlots; ++slot) {
      const std::string text = kCatalogue.text_of(language, slot);
      const std::string english = kCatalogue.english_reference(slot);
      // The Italian trivial-case text has a space before its first line end.
      if (!(language == kItalian && slot == 2)) {
        // The leading layout is every space, line end and tab before the first other character;
        // for slot 2, English "\n \t TRIVIAL CASE \n" gives "\n \t ", which each translation must
        // match exactly.
        EXPECT_EQ(leading_layout(text), leading_layout(english)) << where(language, slot) << ": " << escaped(text);
      }
      // The trailing layout has no exception, the Italian slot 2 included.
      EXPECT_EQ(trailing_layout(text), trailing_layout(english)) << where(language, slot) << ": " << escaped(text);
    }
  }
}

// Chinese keeps the English line structure but its own spacing, checked by four rules: summary
// padding, spaces after the first tab, the indents of the two sequence explanations, and spaces
// after full-width marks.
TEST(TarvoskCatalogue, ChineseSpacing) {
  // Summary pieces: one space at a start or an end where English has two or three.
  for (int slot : kSummaryPieces) {
    const std::string text = kCatalogue.text_of(kChinese, slot);
    const std::string english = kCatalogue.english_reference(slot);
    const std::size_t english_start = spaces_at_start(english);
    const std::size_t english_end = spaces_at_end(english);
    // Only two or three English spaces narrow to one; an English start or end with one space or
    // none leaves the Chinese count unchecked. Slot 9 in English starts with three spaces, so
    // Chinese must start with exactly one, as " 个解。\n " does, while its English end of one space
    // is not checked.
    if (english_start == 2 || english_start == 3) {
      EXPECT_EQ(spaces_at_start(text), 1u) << where(kChinese, slot) << ": " << escaped(text);
    }
    if (english_end == 2 || english_end == 3) {
      EXPECT_EQ(spaces_at_end(text), 1u) << where(kChinese, slot) << ": " << escaped(text);
    }
  }

  // Spaces after the leading tab.
  const struct {
    int slot;
    std::size_t spaces;
  } after_tab[] = {{4, 1}, {17, 1}, {5, 1}, {47, 2}};
  // Each row gives a slot and the number of spaces that must follow its first tab; find returns
  // only the first tab, so later tabs in the same text are not checked.
  for (const auto& row : after_tab) {
    const std::string text = kCatalogue.text_of(kChinese, row.slot);
    const std::size_t tab = text.find('\t');
    // The assert ends the test at a slot with no tab, since tab + 1 would otherwise wrap from npos
    // to 0 and count the spaces at the start of the text.
    ASSERT_NE(tab, std::string::npos) << where(kChinese, row.slot);
    EXPECT_EQ(spaces_from(text, tab + 1), row.spaces) << where(kChinese, row.slot) << ": " << escaped(text);
  }

  // Two spaces after each "\t \t" of the start and stop sequence explanations.
  for (int slot : {51, 52}) {
    const std::string text = kCatalogue.text_of(kChinese, slot);
    int indents = 0;
    // The search resumes three bytes on, past the matched "\t \t", so overlapping matches are not
    // counted; each of the two indented lines of slots 51 and 52 yields one match, hence the
    // expected two.
    for (std::size_t pos = text.find("\t \t"); pos != std::string::npos; pos = text.find("\t \t", pos + 3)) {
      ++indents;
      EXPECT_EQ(spaces_from(text, pos + 3), 2u) << where(kChinese, slot) << " at byte " << pos << ": " << escaped(text);
    }
    EXPECT_EQ(indents, 2) << where(kChinese, slot);
  }

  // No space between a full-width mark and a line end, a tab or the end of the
  // text; only the value-prompt tail and the new-calculation question end with
  // the English spaces.
  for (int slot = 0; slot < kTarvoskSlots; ++slot) {
    // Slots 29 and 63 may end in a full-width mark followed by spaces, and their trailing spaces
    // must then match the English count, two and five; every other slot fails for any mark
    // followed by spaces and then a line end, a tab or the end.
    const bool ends_like_english = slot == 29 || slot == 63;
    expect_no_space_after_full_width_marks(kCatalogue, slot, ends_like_english);
    if (ends_like_english) {
      const std::string text = kCatalogue.text_of(kChinese, slot);
      EXPECT_EQ(spaces_at_end(text), spaces_at_end(kCatalogue.english_reference(slot)))
          << where(kChinese, slot) << ": " << escaped(text);
    }
  }
}

// Wordings a native reader expects, which no layout rule holds.
TEST(TarvoskCatalogue, NativeWordingsStay) {
  // Slots 6, 7 and 61 fill the equation, unknowns and odd_cases roles of SharedSlots, in that
  // order.
  expect_shared_wordings(kCatalogue, {6, 7, 61});
  // Wordings that only this catalogue has, each a piece required in one slot of one language.
  expect_wordings(kCatalogue, {
                                  {kSpanish, 29, "terminar):", true},
                                  {kSpanish, 50, "se presentan en orden lexicográfico", true},
                                  {kPortuguese, 27, "PARES = 2 ,  ÍMPARES = 1", true},
                                  {kFrench, 35, "Valeur maximale de xn", true},
                                  // Italian: the infinitive.
                                  {kItalian, 26, "Selezionare", true},
                                  {kItalian, 50, "disposte in ordine lessicografico decrescente", true},
                              });
}

// Slot 62 carries the version tag and slot 54 the build sentence; every language, Chinese
// included, must keep these pieces untranslated.
TEST(TarvoskCatalogue, VersionTagAndBuildSentenceInEveryLanguage) {
  expect_in_every_language(kCatalogue, 62, {"TARVOSK"});
  expect_in_every_language(kCatalogue, 54, {"TARVOSK", "C++", "64", "NTL"});
}

// Slot 63 is the new-calculation question, whose answer for yes differs in each language; fill is
// also compared slot by slot with each language's table, and each filled set must differ from
// every earlier one.
TEST(TarvoskCatalogue, FillGivesEverySlotTheChosenLanguage) { expect_fill_gives_chosen_language(kCatalogue, 63); }

}  // namespace
