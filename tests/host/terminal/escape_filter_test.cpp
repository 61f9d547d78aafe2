/*
 * Runs whole texts through EscapeFilter and checks which characters come out as keys and which
 * vanish as part of a terminal sequence. Filter makes a new filter for each text, so no half-read
 * sequence leaks from one case into the next, and Visible turns the result and the expectation
 * into printable text before they are compared. Two tables cover the two ways a terminal may
 * deliver Esc. The last test drives the filter by hand, because it needs to interrupt it in the
 * middle of a sequence.
 */
#include "host/terminal/escape_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::platform::host {
namespace {

// Feeds text, with '|' standing for "nothing more readable now", and gives what passed.
std::u32string Filter(const std::u32string& text, bool esc_comes_with_next_key = false) {
  EscapeFilter filter(esc_comes_with_next_key);
  std::u32string out;
  for (const char32_t ch : text) {
    if (ch == U'|') {
      filter.EndOfInput(out);
    } else {
      filter.Feed(ch, out);
    }
  }
  // The end of the text counts as a pause too, so a trailing Esc is settled here; the case U"\x1b"
  // needs no '|' to come out as Esc.
  filter.EndOfInput(out);
  return out;
}

std::string Visible(const std::u32string& text) {
  std::string out;
  for (const char32_t ch : text) {
    // Esc has to be tested before the other control codes, or it would come out as "^[" (27 + 64 =
    // 91). Enter takes the next branch: 13 + 64 = 77, so "^M". Beyond ASCII the number is decimal:
    // U+00E9 reads "<U+233>".
    if (ch == 0x1B) out += "<Esc>";
    else if (ch < 0x20) out += "^" + std::string(1, char(ch + 64));
    else if (ch < 0x80) out += char(ch);
    else out += "<U+" + std::to_string(unsigned(ch)) + ">";
  }
  return out;
}

struct FilterCase {
  const char* what;
  std::u32string in;
  // The pause mark never appears here, since Filter turns it into a call: U"\x1b|q" must give
  // U"\x1bq".
  std::u32string out;
};

TEST(EscapeFilter, UnknownSequencesGoWholeAndOnlyALoneEscIsEsc) {
  const FilterCase cases[] = {
      {"plain keys", U"abc\r", U"abc\r"},
      {"a lone Esc", U"\x1b", U"\x1b"},
      {"Esc, then a key read later", U"\x1b|q", U"\x1bq"},
      {"two Escs at once", U"\x1b\x1b", U"\x1b\x1b"},
      {"Esc before Enter", U"\x1b\r", U"\x1b\r"},
      {"Esc before a letter beyond ASCII", U"\x1b\u00e9", U"\x1b\u00e9"},
      {"a function key of some terminal", U"\x1b[25~x", U"x"},
      {"an unusual modifier", U"\x1b[1;9Cx", U"x"},
      {"a key in the CSI u form", U"\x1b[97;5ux", U"x"},
      {"a private-mode sequence", U"\x1b[?1;2cx", U"x"},
      {"an SS3 key", U"\x1bOxy", U"y"},
      {"an SS3 key with a modifier", U"\x1bO5Qy", U"y"},
      {"a Linux console function key", U"\x1b[[Jy", U"y"},
      {"Alt with a letter", U"\x1bqz", U"z"},
      {"Esc, an intermediate and a final", U"\x1b(Bz", U"z"},
      {"a string ended by BEL", U"\x1b]11;rgb:0000/0000/0000\ax", U"x"},
      {"a string ended by Esc backslash", U"\x1bP1$r0m\x1b\\x", U"x"},
      {"a string cut short by a new sequence", U"\x1b]0;t\x1b[Ax", U"x"},
      {"a sequence whose rest comes in a later read", U"\x1b[1;|9Cx", U"x"},
      {"a sequence broken off by Enter", U"\x1b[1;\r", U"\r"},
      {"a sequence broken off by an Esc key", U"\x1b[1;\x1b", U"\x1b"},
      {"back to back", U"\x1b[25~\x1b[26~\x1bOxq", U"q"},
  };
  for (const auto& c : cases) EXPECT_EQ(Visible(Filter(c.in)), Visible(c.out)) << c.what;
}

// GNU screen sends an Esc it held back together with the next key: Esc and a character are
// then both keys, while every sequence a key or the terminal sends still goes whole.
TEST(EscapeFilter, WhereEscComesWithTheNextKeyBothAreKeys) {
  const FilterCase cases[] = {
      {"Esc with a letter", U"\x1bq", U"\x1bq"},
      {"Esc with a digit", U"\x1b5z", U"\x1b5z"},
      {"Esc with a blank", U"\x1b ", U"\x1b "},
      {"Esc with a capital that no sequence starts with", U"\x1bA", U"\x1bA"},
      {"Esc with Esc and a letter", U"\x1b\x1bq", U"\x1b\x1bq"},
      {"Esc with an arrow key", U"\x1b\x1b[Ax", U"\x1bx"},
      {"a CSI key", U"\x1b[25~x", U"x"},
      {"an SS3 key", U"\x1bOxy", U"y"},
      {"a string ended by BEL", U"\x1b]11;rgb:0000/0000/0000\ax", U"x"},
      {"a lone Esc", U"\x1b", U"\x1b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Visible(Filter(c.in, true)), Visible(c.out)) << c.what;
  }
  // The same text with the default setting loses its Esc and q together, so the flag alone makes
  // the difference.
  EXPECT_EQ(Visible(Filter(U"\x1bqz")), "z") << "elsewhere Esc with a letter is Alt with it";
}

TEST(EscapeFilter, ALongSequenceGoesUpToWhereItEnds) {
  // 200 parameter digits and no final character: Enter breaks the sequence off and is itself kept,
  // so only "^M" and q remain.
  std::u32string in = U"\x1b[";
  in += std::u32string(200, U'1');
  in += U"\rq";
  EXPECT_EQ(Visible(Filter(in)), "^Mq");
  std::u32string string_in = U"\x1b]";
  string_in += std::u32string(5000, U'x');
  // The 5000 characters have no terminator. The Esc of the arrow key ends the string, the arrow
  // key is swallowed as well, and q is the first key to pass.
  string_in += U"\x1b[Aq";
  EXPECT_EQ(Visible(Filter(string_in)), "q");
}

TEST(EscapeFilter, AnInterruptionDropsWhatWasHeldButKeepsAnEsc) {
  EscapeFilter filter;
  std::u32string out;
  // This stops before a final character, so the filter is still holding the sequence when
  // Interrupt is called.
  for (const char32_t ch : std::u32string(U"\x1b[1;")) filter.Feed(ch, out);
  EXPECT_TRUE(filter.inside_sequence());
  filter.Interrupt(out);
  EXPECT_FALSE(filter.inside_sequence());
  // C would have been the final character of the held sequence. It passes as a plain key only if
  // Interrupt really forgot the start.
  filter.Feed(U'C', out);
  EXPECT_EQ(Visible(out), "C");
  filter.Feed(0x1B, out);
  filter.Interrupt(out);  // a decoded key came after the Esc
  EXPECT_EQ(Visible(out), "C<Esc>");
}

}  // namespace
}  // namespace korvane::platform::host
