// Layout rules of the minimal-length finder's message catalogue, checked text
// by text in all seven languages: clean UTF-8, line ends and tabs as in
// English, prompt lengths, the wider spacing of the translations, the texts
// fixed word for word, and the fill of the slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue.h"

namespace {

constexpr int kFrench = 1;
constexpr int kEnglish = 2;
constexpr int kGerman = 4;
constexpr int kChinese = 6;
const char* const kLanguageNames[kLanguages + 1] = {
    "", "French", "English", "Spanish", "German", "Portuguese", "Chinese", "Italian"};

// The English texts as documented. The credit line (39) and the sentence on
// the implementation (60) have wording of our own and are checked separately.
const char* const kEnglishTexts[kBrelmitSlots] = {
    /* 0 */ "\n \n \t \t At least the following is required: ",
    /* 1 */ " unit fractions",
    /* 2 */ " different.",
    /* 3 */ " which may be equal to each other.",
    /* 4 */ " \n \t \t The value 1 being forbidden for the smallest unknown.",
    /* 5 */ "\n \n \t \t Table of numbered solutions: \n \n ",
    /* 6 */ "\n \n \t Number K of the following solutions to display or other option: \n \n \t [K] / [zero, no limit] / [-1, stop] / [-K (K>1), no limit and display every K solutions]? \t",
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
    /* 43 */ " \n \n \t This extension of the initial program finds Egyptian expansions of the shortest length for any fraction P/Q. ",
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
    /* 55 */ " \n \t If these conditions are not met at the beginning of the calculation or when n varies, an impossibility message is displayed.",
    /* 56 */ " \n \n \t Once the smallest value of n for which expansions exist is found (given the constraints), the first of these is displayed. ",
    /* 57 */ " \n \t We then enter the case of the initial program allowing all expansions of length n of a fraction P/Q to be found.",
    /* 58 */ " \n \t One can therefore list or count all the solutions for this value of n.",
    /* 59 */ " \n \n \t Warning! In some cases the calculations may be long!",
    /* 60 */ nullptr,
    /* 61 */ " \n \n \t Due to the constraints, it is possible that there is no solution but that the program searches indefinitely.",
    /* 62 */ " \n \t Since version 6, some impossibility cases when the unknowns are all odd are detected. This avoids unnecessary tests. ",
    /* 63 */ " \n \n \t In this extension, an input error does not crash the program; a new input is requested.",
    /* 64 */ " \n \t The latest version BRELMIT has an improved algorithm that avoids unnecessarily testing certain cases for Type 2.",
    /* 65 */ "\n \t New calculation? Yes [1] / End [0] : ",
};

// Every prompt goes through a 256-byte buffer; those of the calculation
// dialogue through a shorter copy of their own.
const int kPromptSlots[] = {6, 20, 21, 22, 23, 24, 26, 27, 29, 30, 33, 42, 65};
const int kDialoguePromptSlots[] = {20, 21, 22, 23, 24, 26, 27, 29, 30, 33};
constexpr std::size_t kLongestPrompt = 195;
constexpr std::size_t kLongestDialoguePrompt = 92;

const char* const kFullWidthMarks[] = {"：", "？", "。", "，", "（", "）", "！", "、"};

// Chinese slots that keep spaces after a full-width mark, as the spacing table says.
bool keeps_spaces_after_full_width(int slot) {
  return slot == 5 || slot == 6 || slot == 16 || slot == 17 || slot == 65;
}

std::string text_of(int language, int slot) {
  const char* text = brelmit_texts(language)[slot];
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
      if (runs->size() < 3 || (at = (*runs)[1].blanks.find('\n')) == std::string::npos)
        return false;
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
  std::size_t german;    // German, where it differs from the other four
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

bool ends_with_full_width_mark(const std::string& text, std::size_t end) {
  for (const char* mark : kFullWidthMarks) {
    const std::size_t length = std::strlen(mark);
    if (end >= length && text.compare(end - length, length, mark) == 0) return true;
  }
  return false;
}

TEST(BrelmitCatalogue, EnglishTextsAreTheDocumentedOnes) {
  for (int slot = 0; slot < kBrelmitSlots; ++slot) {
    if (kEnglishTexts[slot] == nullptr) continue;
    EXPECT_EQ(text_of(kEnglish, slot), std::string(kEnglishTexts[slot])) << "slot " << slot;
  }

  const std::string credit = text_of(kEnglish, 39);
  EXPECT_TRUE(contains(credit, "C++") && contains(credit, "NTL")) << escaped(credit);

  // Slot 60: a fixed head, then one sentence of our own on the implementation.
  const std::string head = " \n \t ";
  const std::string implementation = text_of(kEnglish, 60);
  ASSERT_GT(implementation.size(), head.size()) << escaped(implementation);
  EXPECT_EQ(implementation.substr(0, head.size()), head);
  const std::string sentence = implementation.substr(head.size());
  EXPECT_TRUE(contains(sentence, "C++") && contains(sentence, "NTL")) << escaped(sentence);
  EXPECT_EQ(line_ends_and_tabs(sentence), "") << escaped(sentence);
}

TEST(BrelmitCatalogue, QuotedTranslationsAreExactAfterTheFill) {
  struct Quoted {
    int language;
    int slot;
    const char* text;
  };
  const Quoted quoted[] = {
      {kFrench, 1, "  fractions unitaires"},
      {kFrench, 2, "  différentes."},
      {kFrench, 6,
       "\n \n \t Nombre K de solutions suivantes à afficher ou autre option :  \n \n \t [K] / "
       "[zéro, pas de limite] / [-1, arrêter] / [-K (K>1), pas de  limite et affichage toutes "
       "les K solutions] ?    \t"},
      {kChinese, 1, "  个单位分数"},
      {kChinese, 2, "  不同。"},
  };
  for (const Quoted& q : quoted) {
    fill_catalogue(q.language);
    const char* text = messages[q.slot];
    ASSERT_NE(text, nullptr) << where(q.language, q.slot);
    EXPECT_EQ(std::string(text), std::string(q.text)) << where(q.language, q.slot);
  }
}

TEST(BrelmitCatalogue, EveryTextIsNonEmptyCleanUtf8) {
  for (int language = 1; language <= kLanguages; ++language) {
    for (int slot = 0; slot < kBrelmitSlots; ++slot) {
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

TEST(BrelmitCatalogue, LineEndsAndTabsComeInTheEnglishOrder) {
  for (int language = 1; language <= kLanguages; ++language) {
    for (int slot = 0; slot < kBrelmitSlots; ++slot) {
      EXPECT_EQ(line_ends_and_tabs(text_of(language, slot)),
                line_ends_and_tabs(english_reference(slot)))
          << where(language, slot) << ": " << escaped(text_of(language, slot));
    }
  }
}

TEST(BrelmitCatalogue, PromptsFitTheirBuffers) {
  for (int language = 1; language <= kLanguages; ++language) {
    for (int slot : kPromptSlots) {
      EXPECT_LE(text_of(language, slot).size(), kLongestPrompt) << where(language, slot);
    }
    for (int slot : kDialoguePromptSlots) {
      EXPECT_LE(text_of(language, slot).size(), kLongestDialoguePrompt) << where(language, slot);
    }
  }
}

// At the beginnings and ends of the texts and next to their line ends and
// tabs, the translations carry the English spaces, widened at the places of
// kSpacingRules; in Chinese, a full-width mark takes no space after it.
TEST(BrelmitCatalogue, TranslationsAreSpacedLikeEnglishSaveTheWiderPlaces) {
  for (int language = 1; language <= kLanguages; ++language) {
    if (language == kEnglish) continue;
    for (int slot = 0; slot < kBrelmitSlots; ++slot) {
      const std::string text = text_of(language, slot);
      std::vector<LayoutRun> expected = layout_runs(english_reference(slot));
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
            << where(language, slot) << ", blanks at byte " << actual[i].begin << " of "
            << escaped(text);
      }
    }
  }
}

TEST(BrelmitCatalogue, ChineseTakesNoSpaceAfterAFullWidthMark) {
  for (int slot = 0; slot < kBrelmitSlots; ++slot) {
    if (keeps_spaces_after_full_width(slot)) continue;
    const std::string text = text_of(kChinese, slot);
    for (std::size_t pos : spaced_full_width_marks(text, false)) {
      ADD_FAILURE() << where(kChinese, slot) << ": space after the full-width mark at byte "
                    << pos << " in " << escaped(text);
    }
  }
}

TEST(BrelmitCatalogue, RepeatedMessagesAgree) {
  for (int language = 1; language <= kLanguages; ++language) {
    // Two ends of the calculation share one message.
    EXPECT_EQ(text_of(language, 34), text_of(language, 25))
        << kLanguageNames[language];

    // Slot 31 is slot 28 without the space before its closing line ends;
    // Chinese keeps them identical.
    const std::string retry = text_of(language, 31);
    std::string expected = retry;
    if (language != kChinese)
      expected.insert(retry.size() - trailing_layout(retry).size(), " ");
    EXPECT_EQ(text_of(language, 28), expected) << kLanguageNames[language];
  }
}

TEST(BrelmitCatalogue, VersionTagAndImplementationSentenceInEveryLanguage) {
  for (int language = 1; language <= kLanguages; ++language) {
    EXPECT_TRUE(contains(text_of(language, 64), "BRELMIT")) << where(language, 64);
    const std::string implementation = text_of(language, 60);
    EXPECT_TRUE(contains(implementation, "C++") && contains(implementation, "NTL"))
        << where(language, 60) << ": " << escaped(implementation);
  }
}

TEST(BrelmitCatalogue, FillGivesEverySlotTheChosenLanguage) {
  // The answer word for "yes" in the new-calculation question tells the
  // languages apart, so a table filed under the wrong code shows up.
  const char* const yes[kLanguages + 1] = {"", "Oui [1]", "Yes [1]", "Sí [1]", "Ja [1]",
                                           "Sim [1]", "是 [1]", "Sì [1]"};
  std::vector<std::vector<std::string>> filled(kLanguages + 1);
  for (int language = 1; language <= kLanguages; ++language) {
    fill_catalogue(language);
    for (int slot = 0; slot < kBrelmitSlots; ++slot) {
      ASSERT_NE(messages[slot], nullptr) << where(language, slot);
      EXPECT_EQ(std::string(messages[slot]), text_of(language, slot)) << where(language, slot);
      filled[language].push_back(messages[slot]);
    }
    EXPECT_TRUE(contains(filled[language][65], yes[language]))
        << where(language, 65) << ": " << escaped(filled[language][65]);
    for (int other = 1; other < language; ++other) {
      EXPECT_NE(filled[language], filled[other])
          << kLanguageNames[language] << " and " << kLanguageNames[other] << " fill alike";
    }
  }
}

}  // namespace
