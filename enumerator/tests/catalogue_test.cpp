// Layout rules of the enumerator's message catalogue, checked text by text in
// all seven languages: clean UTF-8, line ends and tabs as in English, prompt
// lengths, leading and trailing spaces, the texts fixed word for word, and
// the fill of the slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue.h"

namespace {

constexpr int kFrench = 1;
constexpr int kEnglish = 2;
constexpr int kChinese = 6;
constexpr int kItalian = 7;
const char* const kLanguageNames[kLanguages + 1] = {
    "", "French", "English", "Spanish", "German", "Portuguese", "Chinese", "Italian"};

// The English texts as documented. The credit line (41) and the version slot
// (54) have wording of our own and are checked separately.
const char* const kEnglishTexts[kTarvoskSlots] = {
    /* 0 */ "\n \n \t Number K of subsequent solutions to display or other option:  \n \n \t [K] / [zero, no limit] / [-1, stop] / [-K (K>1), no limit and display every K solutions]?    \t",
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
    /* 16 */ " \t The solutions are all (in decreasing lexicographic order), greater than or equal to the sequence: \t ",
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
    /* 34 */ "\n \t (For P/Q = 1, it is mathematically proven that the largest possible value of xn is T(n) = T(n-1)x(T(n-1) + 1), with T1 = 1.) \n",
    /* 35 */ "\n  \t Upper bound for xn,  M [enter zero otherwise] ?  : \t",
    /* 36 */ "\n \n \n \t If there is a large number of solutions, you can pause after K solutions. ",
    /* 37 */ "\n \n \t Value of K or other option you have chosen: \n \n \t [K] / [zero, no limit] / [-K (K>1), no limit and display every K solutions]?    \t",
    /* 38 */ "\n \t \t Table of numbered solutions: ",
    /* 39 */ "\n \t \t Partial table of numbered solutions: ",
    /* 40 */ " \n \t END OF CALCULATION",
    /* 41 */ nullptr,
    /* 42 */ " \n   TO CHANGE TEXT AND WINDOW SIZE: [CTRL KEY] + [MOUSE WHEEL]. ",
    /* 43 */ " \n \n \n \t  ***  WRITE A FRACTION P/Q AS A SUM OF n UNIT FRACTIONS  ***. \n",
    /* 44 */ " \n \t  Display explanations? Yes [1] / No [0] ?\t: ",
    /* 45 */ " \n \t  This program displays all positive integer solutions of the equations:",
    /* 46 */ " \n \n \t  with: 1 <= x1 <= x2 <= x3 <=....  <= xn <=  M  , TYPE 1 (non-strict inequalities). For example: 1 = 1/2 + 1/4 + 1/4.",
    /* 47 */ " \n \n \t   or: 1 <= x1 < x2 <  x3 <....  <   xn <=  M  , TYPE 2 (strict inequalities). For example: 1 = 1/2 + 1/3 + 1/6.",
    /* 48 */ " \n \n \t  M, P, Q are positive integers that must satisfy: P/Q >= n/M (the use of the bound M is optional). \n ",
    /* 49 */ " \n \t \t  The unknowns can be: either all EVEN, or all ODD, or of ANY parity. \n",
    /* 50 */ " \n \t \t  The solutions are searched for and sorted in decreasing lexicographic order of the unknowns. \n ",
    /* 51 */ " \n \t \t      It is possible to start the search from a sequence of values of the first unknowns. \n \t \t      The selected solutions will all be less than or equal to this sequence in decreasing lexicographic order. \n",
    /* 52 */ " \n \t \t      It is also possible to carry out this search up to a sequence of values of the first unknowns. \n \t \t      The selected solutions will all be greater than or equal to this sequence in decreasing lexicographic order.",
    /* 53 */ " \n \n \t \t  n can be arbitrary but computations are limited by the capabilities of computers, the language, and the algorithm used.  \n",
    /* 54 */ nullptr,
    /* 55 */ " \n \t  The NTL extension or library allows exact computations with integers of type ZZ, larger than (2^63-1).",
    /* 56 */ " \n \n \t  Since version 9.6, an input error no longer crashes the program; a new input is requested.",
    /* 57 */ " \n \n \t  With n = 7 and P/Q = 1, displaying the 294314 solutions (type 1) takes about 13 minutes and only 3 minutes to count them. ",
    /* 58 */ " \n \t  This ZZ version is slower for large numbers; it is better to use the base version when possible.",
    /* 59 */ " \n \t  For n = 8 and P/Q = 1, computations will take several days with the ZZ version, which alone provides correct solutions in this case (~160,000,000).",
    /* 60 */ " \n \n \t  The latest versions compute and display solutions much faster when they are all even or all odd. ",
    /* 61 */ " \n \t  Some impossibility cases when the unknowns are all odd are detected. This avoids unnecessary tests. ",
    /* 62 */ " \n \t  The latest TARVOSK version has an improved algorithm that avoids unnecessarily testing certain cases for Type 2.",
    /* 63 */ "\n \t  New calculation?  Yes [1] / End [0]  :     ",
};

// Slots handed to the answer reader through the 256-byte prompt buffer.
const int kPromptSlots[] = {0, 22, 23, 24, 25, 26, 27, 28, 32, 35, 37, 44, 63};
constexpr std::size_t kLongestPrompt = 198;

// Summary pieces, which Chinese pads with one space where English has two or three.
const int kSummaryPieces[] = {6, 7, 8, 9, 12, 13, 14, 17, 18, 19, 20, 21};

const char* const kFullWidthMarks[] = {"：", "？", "。", "，", "（", "）", "！", "、"};

std::string text_of(int language, int slot) {
  const char* text = tarvosk_texts(language)[slot];
  return text ? text : "";
}

// The English text a translation is measured against: the documented one, or
// ours where the wording is ours.
std::string english_reference(int slot) {
  return kEnglishTexts[slot] ? kEnglishTexts[slot] : text_of(kEnglish, slot);
}

std::string where(int language, int slot) {
  return std::string(kLanguageNames[language]) + " slot " + std::to_string(slot);
}

// Shows line ends and tabs as \n and \t, so that failures show the layout.
std::string escaped(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out + "\"";
}

bool contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// Strict UTF-8 decoding: no overlong form, no surrogate, nothing above U+10FFFF.
bool decode_utf8(const std::string& text, std::vector<char32_t>* code_points) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = text[i];
    int extra;
    char32_t cp;
    if (lead < 0x80) { extra = 0; cp = lead; }
    else if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; cp = lead & 0x1F; }
    else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; cp = lead & 0x0F; }
    else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; cp = lead & 0x07; }
    else return false;
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    code_points->push_back(cp);
    i += extra + 1;
  }
  return true;
}

// Only the line ends and tabs of a text, in order.
std::string line_ends_and_tabs(const std::string& text) {
  std::string marks;
  for (char c : text)
    if (c == '\n' || c == '\t') marks += c;
  return marks;
}

bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

std::string leading_layout(const std::string& text) {
  std::size_t end = 0;
  while (end < text.size() && is_blank(text[end])) ++end;
  return text.substr(0, end);
}

std::string trailing_layout(const std::string& text) {
  std::size_t begin = text.size();
  while (begin > 0 && is_blank(text[begin - 1])) --begin;
  return text.substr(begin);
}

std::size_t spaces_from(const std::string& text, std::size_t pos) {
  std::size_t count = 0;
  while (pos + count < text.size() && text[pos + count] == ' ') ++count;
  return count;
}

std::size_t spaces_at_start(const std::string& text) { return spaces_from(text, 0); }

std::size_t spaces_at_end(const std::string& text) {
  std::size_t count = 0;
  while (count < text.size() && text[text.size() - 1 - count] == ' ') ++count;
  return count;
}

// Byte offsets of full-width marks followed by spaces and then a line end, a
// tab or the end of the text; a mark right at the end is let pass when
// `allow_at_end` is set.
std::vector<std::size_t> spaced_full_width_marks(const std::string& text, bool allow_at_end) {
  std::vector<std::size_t> faults;
  for (const char* mark : kFullWidthMarks) {
    const std::size_t length = std::strlen(mark);
    for (std::size_t pos = text.find(mark); pos != std::string::npos;
         pos = text.find(mark, pos + length)) {
      const std::size_t after = pos + length;
      const std::size_t spaces = spaces_from(text, after);
      if (spaces == 0) continue;
      const std::size_t next = after + spaces;
      if (next == text.size()) {
        if (!allow_at_end) faults.push_back(pos);
      } else if (text[next] == '\n' || text[next] == '\t') {
        faults.push_back(pos);
      }
    }
  }
  return faults;
}

TEST(TarvoskCatalogue, EnglishTextsAreTheDocumentedOnes) {
  for (int slot = 0; slot < kTarvoskSlots; ++slot) {
    if (kEnglishTexts[slot] == nullptr) continue;
    EXPECT_EQ(text_of(kEnglish, slot), std::string(kEnglishTexts[slot])) << "slot " << slot;
  }

  const std::string credit = text_of(kEnglish, 41);
  EXPECT_TRUE(contains(credit, "C++") && contains(credit, "NTL")) << escaped(credit);

  // Slot 54: a fixed head and tail around one sentence of our own on the build.
  const std::string head =
      " \n \t  The latest version TARVOSK is faster than the previous ones. \n \n \t  ";
  const std::string tail = " \n";
  const std::string version = text_of(kEnglish, 54);
  ASSERT_GT(version.size(), head.size() + tail.size()) << escaped(version);
  EXPECT_EQ(version.substr(0, head.size()), head);
  EXPECT_EQ(version.substr(version.size() - tail.size()), tail);
  const std::string sentence =
      version.substr(head.size(), version.size() - head.size() - tail.size());
  EXPECT_TRUE(contains(sentence, "C++") && contains(sentence, "64") && contains(sentence, "NTL"))
      << escaped(sentence);
  EXPECT_EQ(line_ends_and_tabs(sentence), "") << escaped(sentence);
}

TEST(TarvoskCatalogue, QuotedTranslationsAreExactAfterTheFill) {
  struct Quoted {
    int language;
    int slot;
    const char* text;
  };
  const Quoted quoted[] = {
      {kFrench, 0,
       "\n \n \t Nombre K de solutions suivantes à afficher ou autre option :  \n \n \t [K] / "
       "[zéro, pas de limite] / [-1, arrêter] / [-K (K>1), pas de  limite et affichage toutes "
       "les K solutions] ?    \t"},
      {kItalian, 2, " \n \t CASO TRIVIALE \n"},
      {kItalian, 43,
       " \n \n \n \t  ***  SCRIVERE UNA FRAZIONE P/Q COME SOMMA DI n FRZIONI UNITARIE  ***. \n"},
      {kChinese, 2, "\n \t 平凡情况 \n"},
      {kChinese, 7, " 个未知数：1/x1 + 1/x2 + 1/x3 + ... + 1/xn = "},
      {kChinese, 9, " 个解。\n "},
      {kChinese, 22, " \n \n \t 方程类型：1 或 2？：\t"},
  };
  for (const Quoted& q : quoted) {
    fill_catalogue(q.language);
    const char* text = messages[q.slot];
    ASSERT_NE(text, nullptr) << where(q.language, q.slot);
    EXPECT_EQ(std::string(text), std::string(q.text)) << where(q.language, q.slot);
  }
}

TEST(TarvoskCatalogue, EveryTextIsNonEmptyCleanUtf8) {
  for (int language = 1; language <= kLanguages; ++language) {
    for (int slot = 0; slot < kTarvoskSlots; ++slot) {
      const std::string text = text_of(language, slot);
      EXPECT_FALSE(text.empty()) << where(language, slot);
      std::vector<char32_t> code_points;
      ASSERT_TRUE(decode_utf8(text, &code_points)) << where(language, slot) << " is not UTF-8";
      for (char32_t cp : code_points) {
        const bool control = (cp < 0x20 && cp != '\n' && cp != '\t') || (cp >= 0x7F && cp <= 0x9F);
        EXPECT_FALSE(control) << where(language, slot) << " holds control character U+"
                              << std::hex << static_cast<unsigned>(cp) << std::dec;
        EXPECT_NE(cp, U'"') << where(language, slot) << " holds a double quote";
        EXPECT_NE(cp, U'\\') << where(language, slot) << " holds a backslash";
      }
    }
  }
}

TEST(TarvoskCatalogue, LineEndsAndTabsComeInTheEnglishOrder) {
  for (int language = 1; language <= kLanguages; ++language) {
    for (int slot = 0; slot < kTarvoskSlots; ++slot) {
      EXPECT_EQ(line_ends_and_tabs(text_of(language, slot)),
                line_ends_and_tabs(english_reference(slot)))
          << where(language, slot) << ": " << escaped(text_of(language, slot));
    }
  }
}

TEST(TarvoskCatalogue, PromptsFitThePromptBuffer) {
  for (int language = 1; language <= kLanguages; ++language) {
    for (int slot : kPromptSlots) {
      EXPECT_LE(text_of(language, slot).size(), kLongestPrompt) << where(language, slot);
    }
    // The tail of the value prompt for start and stop sequences.
    const std::size_t tail = text_of(language, 29).size();
    EXPECT_GE(tail, 20u) << where(language, 29);
    EXPECT_LE(tail, 27u) << where(language, 29);
  }
}

TEST(TarvoskCatalogue, EuropeanTextsBeginAndEndWithTheEnglishSpaces) {
  const int european[] = {1, 3, 4, 5, 7};
  for (int language : european) {
    for (int slot = 0; slot < kTarvoskSlots; ++slot) {
      const std::string text = text_of(language, slot);
      const std::string english = english_reference(slot);
      // The Italian trivial-case text has a space before its first line end.
      if (!(language == kItalian && slot == 2)) {
        EXPECT_EQ(leading_layout(text), leading_layout(english))
            << where(language, slot) << ": " << escaped(text);
      }
      EXPECT_EQ(trailing_layout(text), trailing_layout(english))
          << where(language, slot) << ": " << escaped(text);
    }
  }
}

TEST(TarvoskCatalogue, ChineseSpacing) {
  // Summary pieces: one space at a start or an end where English has two or three.
  for (int slot : kSummaryPieces) {
    const std::string text = text_of(kChinese, slot);
    const std::string english = english_reference(slot);
    const std::size_t english_start = spaces_at_start(english);
    const std::size_t english_end = spaces_at_end(english);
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
  for (const auto& row : after_tab) {
    const std::string text = text_of(kChinese, row.slot);
    const std::size_t tab = text.find('\t');
    ASSERT_NE(tab, std::string::npos) << where(kChinese, row.slot);
    EXPECT_EQ(spaces_from(text, tab + 1), row.spaces)
        << where(kChinese, row.slot) << ": " << escaped(text);
  }

  // Two spaces after each "\t \t" of the start and stop sequence explanations.
  for (int slot : {51, 52}) {
    const std::string text = text_of(kChinese, slot);
    int indents = 0;
    for (std::size_t pos = text.find("\t \t"); pos != std::string::npos;
         pos = text.find("\t \t", pos + 3)) {
      ++indents;
      EXPECT_EQ(spaces_from(text, pos + 3), 2u)
          << where(kChinese, slot) << " at byte " << pos << ": " << escaped(text);
    }
    EXPECT_EQ(indents, 2) << where(kChinese, slot);
  }

  // No space between a full-width mark and a line end, a tab or the end of the
  // text; only the value-prompt tail and the new-calculation question end with
  // the English spaces.
  for (int slot = 0; slot < kTarvoskSlots; ++slot) {
    const std::string text = text_of(kChinese, slot);
    const bool ends_like_english = slot == 29 || slot == 63;
    for (std::size_t pos : spaced_full_width_marks(text, ends_like_english)) {
      ADD_FAILURE() << where(kChinese, slot) << ": space after the full-width mark at byte "
                    << pos << " in " << escaped(text);
    }
    if (ends_like_english) {
      EXPECT_EQ(spaces_at_end(text), spaces_at_end(english_reference(slot)))
          << where(kChinese, slot) << ": " << escaped(text);
    }
  }
}

TEST(TarvoskCatalogue, VersionTagAndBuildSentenceInEveryLanguage) {
  for (int language = 1; language <= kLanguages; ++language) {
    EXPECT_TRUE(contains(text_of(language, 62), "TARVOSK")) << where(language, 62);
    const std::string version = text_of(language, 54);
    EXPECT_TRUE(contains(version, "TARVOSK")) << where(language, 54);
    EXPECT_TRUE(contains(version, "C++") && contains(version, "64") && contains(version, "NTL"))
        << where(language, 54) << ": " << escaped(version);
  }
}

TEST(TarvoskCatalogue, FillGivesEverySlotTheChosenLanguage) {
  // The answer word for "yes" in the new-calculation question tells the
  // languages apart, so a table filed under the wrong code shows up.
  const char* const yes[kLanguages + 1] = {"", "Oui [1]", "Yes [1]", "Sí [1]", "Ja [1]",
                                           "Sim [1]", "是 [1]", "Sì [1]"};
  std::vector<std::vector<std::string>> filled(kLanguages + 1);
  for (int language = 1; language <= kLanguages; ++language) {
    fill_catalogue(language);
    for (int slot = 0; slot < kTarvoskSlots; ++slot) {
      ASSERT_NE(messages[slot], nullptr) << where(language, slot);
      EXPECT_EQ(std::string(messages[slot]), text_of(language, slot)) << where(language, slot);
      filled[language].push_back(messages[slot]);
    }
    EXPECT_TRUE(contains(filled[language][63], yes[language]))
        << where(language, 63) << ": " << escaped(filled[language][63]);
    for (int other = 1; other < language; ++other) {
      EXPECT_NE(filled[language], filled[other])
          << kLanguageNames[language] << " and " << kLanguageNames[other] << " fill alike";
    }
  }
}

}  // namespace
