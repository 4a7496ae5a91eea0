// Layout rules that the message catalogues of both programs follow, as test
// helpers: each program's catalogue test describes its catalogue with a
// Catalogue and keeps its own English texts and spacing rules.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace catalogue_rules {

// Language codes, shared by both programs.
constexpr int kFrench = 1;
constexpr int kEnglish = 2;
constexpr int kSpanish = 3;
constexpr int kGerman = 4;
constexpr int kPortuguese = 5;
constexpr int kChinese = 6;
constexpr int kItalian = 7;
constexpr int kLanguageCount = 7;
inline constexpr const char* kLanguageNames[kLanguageCount + 1] = {"",       "French",     "English", "Spanish",
                                                                   "German", "Portuguese", "Chinese", "Italian"};

inline constexpr const char* kFullWidthMarks[] = {"：", "？", "。", "，", "（", "）", "！", "、"};

// One program's catalogue.
struct Catalogue {
  const char* const* (*texts)(int language);  // the texts of one language
  int slots;
  // The English texts as documented; null where the wording is ours.
  const char* const* documented_english;
  const char* const* messages;  // the slots fill() sets
  void (*fill)(int language);

  std::string text_of(int language, int slot) const {
    const char* text = texts(language)[slot];
    return text ? text : "";
  }

  // The English text a translation is measured against: the documented one,
  // or ours where the wording is ours.
  std::string english_reference(int slot) const {
    return documented_english[slot] ? documented_english[slot] : text_of(kEnglish, slot);
  }
};

inline std::string where(int language, int slot) {
  return std::string(kLanguageNames[language]) + " slot " + std::to_string(slot);
}

// Shows line ends and tabs as \n and \t, so that failures show the layout.
inline std::string escaped(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

inline bool contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

inline bool contains_all(const std::string& text, std::initializer_list<const char*> pieces) {
  for (const char* piece : pieces)
    if (!contains(text, piece)) return false;
  return true;
}

// Strict UTF-8 decoding: no overlong form, no surrogate, nothing above U+10FFFF.
inline bool decode_utf8(const std::string& text, std::vector<char32_t>* code_points) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = text[i];
    int extra;
    char32_t cp;
    if (lead < 0x80) {
      extra = 0;
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
    } else
      return false;
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    code_points->push_back(cp);
    i += extra + 1;
  }
  return true;
}

// Only the line ends and tabs of a text, in order.
inline std::string line_ends_and_tabs(const std::string& text) {
  std::string marks;
  for (char c : text)
    if (c == '\n' || c == '\t') marks += c;
  return marks;
}

inline bool is_blank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

inline std::string leading_layout(const std::string& text) {
  std::size_t end = 0;
  while (end < text.size() && is_blank(text[end])) ++end;
  return text.substr(0, end);
}

inline std::string trailing_layout(const std::string& text) {
  std::size_t begin = text.size();
  while (begin > 0 && is_blank(text[begin - 1])) --begin;
  return text.substr(begin);
}

inline std::size_t spaces_from(const std::string& text, std::size_t pos) {
  std::size_t count = 0;
  while (pos + count < text.size() && text[pos + count] == ' ') ++count;
  return count;
}

inline std::size_t spaces_at_start(const std::string& text) { return spaces_from(text, 0); }

inline std::size_t spaces_at_end(const std::string& text) {
  std::size_t count = 0;
  while (count < text.size() && text[text.size() - 1 - count] == ' ') ++count;
  return count;
}

// Byte offsets of full-width marks followed by spaces and then a line end, a
// tab or the end of the text; a mark right at the end is let pass when
// `allow_at_end` is set.
inline std::vector<std::size_t> spaced_full_width_marks(const std::string& text, bool allow_at_end) {
  std::vector<std::size_t> faults;
  for (const char* mark : kFullWidthMarks) {
    const std::size_t length = std::strlen(mark);
    for (std::size_t pos = text.find(mark); pos != std::string::npos; pos = text.find(mark, pos + length)) {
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

// Whether the first `end` bytes of `text` end with a full-width mark.
inline bool ends_with_full_width_mark(const std::string& text, std::size_t end) {
  for (const char* mark : kFullWidthMarks) {
    const std::size_t length = std::strlen(mark);
    if (end >= length && text.compare(end - length, length, mark) == 0) return true;
  }
  return false;
}

// Fails for each full-width mark of a Chinese text that is followed by
// spaces before a line end, a tab or (unless `allow_at_end`) the end.
inline void expect_no_space_after_full_width_marks(const Catalogue& catalogue, int slot, bool allow_at_end) {
  const std::string text = catalogue.text_of(kChinese, slot);
  for (std::size_t pos : spaced_full_width_marks(text, allow_at_end)) {
    ADD_FAILURE() << where(kChinese, slot) << ": space after the full-width mark at byte " << pos << " in "
                  << escaped(text);
  }
}

// The English texts are the documented ones where documented; the credit
// line names the language and the library.
inline void expect_documented_english(const Catalogue& catalogue, int credit_slot) {
  for (int slot = 0; slot < catalogue.slots; ++slot) {
    if (catalogue.documented_english[slot] == nullptr) continue;
    EXPECT_EQ(catalogue.text_of(kEnglish, slot), std::string(catalogue.documented_english[slot])) << "slot " << slot;
  }
  const std::string credit = catalogue.text_of(kEnglish, credit_slot);
  EXPECT_TRUE(contains_all(credit, {"C++", "NTL"})) << escaped(credit);
}

// `text` is `head`, then one sentence of our own that holds every piece and
// no line end or tab, then `tail`.
inline void expect_own_sentence(const std::string& text, const std::string& head, const std::string& tail,
                                std::initializer_list<const char*> pieces) {
  ASSERT_GT(text.size(), head.size() + tail.size()) << escaped(text);
  EXPECT_EQ(text.substr(0, head.size()), head) << escaped(text);
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << escaped(text);
  const std::string sentence = text.substr(head.size(), text.size() - head.size() - tail.size());
  EXPECT_TRUE(contains_all(sentence, pieces)) << escaped(sentence);
  EXPECT_EQ(line_ends_and_tabs(sentence), "") << escaped(sentence);
}

// A translation quoted word for word.
struct Quoted {
  int language;
  int slot;
  const char* text;
};

inline void expect_quoted_texts_after_fill(const Catalogue& catalogue, std::initializer_list<Quoted> quoted) {
  for (const Quoted& q : quoted) {
    catalogue.fill(q.language);
    const char* text = catalogue.messages[q.slot];
    ASSERT_NE(text, nullptr) << where(q.language, q.slot);
    EXPECT_EQ(std::string(text), std::string(q.text)) << where(q.language, q.slot);
  }
}

// Every text is non-empty UTF-8 without control characters (line ends and
// tabs aside), double quotes or backslashes.
inline void expect_clean_utf8(const Catalogue& catalogue) {
  for (int language = 1; language <= kLanguageCount; ++language) {
    for (int slot = 0; slot < catalogue.slots; ++slot) {
      const std::string text = catalogue.text_of(language, slot);
      EXPECT_FALSE(text.empty()) << where(language, slot);
      std::vector<char32_t> code_points;
      ASSERT_TRUE(decode_utf8(text, &code_points)) << where(language, slot) << " is not UTF-8";
      for (char32_t cp : code_points) {
        const bool control = (cp < 0x20 && cp != '\n' && cp != '\t') || (cp >= 0x7F && cp <= 0x9F);
        EXPECT_FALSE(control) << where(language, slot) << " holds control character U+" << std::hex
                              << static_cast<unsigned>(cp) << std::dec;
        EXPECT_NE(cp, U'"') << where(language, slot) << " holds a double quote";
        EXPECT_NE(cp, U'\\') << where(language, slot) << " holds a backslash";
      }
    }
  }
}

inline void expect_english_line_ends_and_tabs(const Catalogue& catalogue) {
  for (int language = 1; language <= kLanguageCount; ++language) {
    for (int slot = 0; slot < catalogue.slots; ++slot) {
      EXPECT_EQ(line_ends_and_tabs(catalogue.text_of(language, slot)),
                line_ends_and_tabs(catalogue.english_reference(slot)))
          << where(language, slot) << ": " << escaped(catalogue.text_of(language, slot));
    }
  }
}

// The given slots are at most `longest` bytes long in every language.
template <std::size_t N>
void expect_prompts_fit(const Catalogue& catalogue, const int (&slots)[N], std::size_t longest) {
  for (int language = 1; language <= kLanguageCount; ++language) {
    for (int slot : slots) {
      EXPECT_LE(catalogue.text_of(language, slot).size(), longest) << where(language, slot);
    }
  }
}

// The slot's text holds every piece in every language.
inline void expect_in_every_language(const Catalogue& catalogue, int slot, std::initializer_list<const char*> pieces) {
  for (int language = 1; language <= kLanguageCount; ++language) {
    const std::string text = catalogue.text_of(language, slot);
    EXPECT_TRUE(contains_all(text, pieces)) << where(language, slot) << ": " << escaped(text);
  }
}

// A wording a translation keeps, or must not fall back to: one slot, or every
// slot of the language.
constexpr int kEverySlot = -1;
struct Wording {
  int language;
  int slot;  // or kEverySlot
  const char* piece;
  bool present;  // true: the slot holds the piece; false: it does not
};

inline void expect_wordings(const Catalogue& catalogue, std::initializer_list<Wording> wordings) {
  for (const Wording& w : wordings) {
    const int first = w.slot == kEverySlot ? 0 : w.slot;
    const int last = w.slot == kEverySlot ? catalogue.slots - 1 : w.slot;
    for (int slot = first; slot <= last; ++slot) {
      const std::string text = catalogue.text_of(w.language, slot);
      EXPECT_EQ(contains(text, w.piece), w.present) << where(w.language, slot) << (w.present ? " lacks " : " holds ")
                                                    << escaped(w.piece) << ": " << escaped(text);
    }
  }
}

// The slots of the texts that both programs word alike, by role.
struct SharedSlots {
  int equation;   // summary: before n ("The Diophantine equation has")
  int unknowns;   // summary: between n and P/Q ("unknowns: 1/x1 + ...")
  int odd_cases;  // explanations: impossibility cases when the unknowns are all odd
};

// Wordings a native reader expects in both programs' catalogues.
inline void expect_shared_wordings(const Catalogue& catalogue, const SharedSlots& slots) {
  expect_wordings(catalogue, {
                                 // The summary's verb is "admits": the equation is "in" n unknowns.
                                 {kFrench, slots.equation, "L'équation diophantienne à ", true},
                                 {kItalian, slots.equation, "L'equazione diofantea in ", true},
                                 // Number after n = 1: the device of "solution(s)".
                                 {kFrench, slots.unknowns, "inconnue(s)", true},
                                 {kSpanish, slots.unknowns, "incógnita(s)", true},
                                 {kPortuguese, slots.unknowns, "incógnita(s)", true},
                                 {kItalian, slots.unknowns, "incognita/e", true},
                                 // No space before a question mark outside French.
                                 {kSpanish, kEverySlot, " ?", false},
                                 {kGerman, kEverySlot, " ?", false},
                                 {kPortuguese, kEverySlot, " ?", false},
                                 {kItalian, kEverySlot, " ?", false},
                                 {kSpanish, kEverySlot, "a mostrar", false},
                                 {kFrench, kEverySlot, "Borne", false},
                                 {kFrench, kEverySlot, "borne", false},
                                 {kGerman, slots.odd_cases, "wenn alle Unbekannten ungerade sind", true},
                                 // Italian: the infinitive, never "tu".
                                 {kItalian, kEverySlot, "Vuoi", false},
                                 {kItalian, kEverySlot, "Riprova!", false},
                             });
}

// fill() gives every slot the text of the chosen language. The answer word
// for "yes" in the new-calculation question tells the languages apart, so a
// table filed under the wrong code shows up.
inline void expect_fill_gives_chosen_language(const Catalogue& catalogue, int new_calculation_slot) {
  const char* const yes[kLanguageCount + 1] = {"",       "Oui [1]", "Yes [1]", "Sí [1]",
                                               "Ja [1]", "Sim [1]", "是 [1]",  "Sì [1]"};
  std::vector<std::vector<std::string>> filled(kLanguageCount + 1);
  for (int language = 1; language <= kLanguageCount; ++language) {
    catalogue.fill(language);
    for (int slot = 0; slot < catalogue.slots; ++slot) {
      ASSERT_NE(catalogue.messages[slot], nullptr) << where(language, slot);
      EXPECT_EQ(std::string(catalogue.messages[slot]), catalogue.text_of(language, slot)) << where(language, slot);
      filled[language].push_back(catalogue.messages[slot]);
    }
    const std::string& question = filled[language][new_calculation_slot];
    EXPECT_TRUE(contains(question, yes[language]))
        << where(language, new_calculation_slot) << ": " << escaped(question);
    for (int other = 1; other < language; ++other) {
      EXPECT_NE(filled[language], filled[other])
          << kLanguageNames[language] << " and " << kLanguageNames[other] << " fill alike";
    }
  }
}

}  // namespace catalogue_rules
