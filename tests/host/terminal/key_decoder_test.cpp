/*
 * Checks the way from what a terminal or curses delivers to the key text a PC program reads. Key
 * codes and characters are decoded directly. Escape sequences take two steps: the registered list
 * gives a code for the text, and DecodeKeyCode turns that code into the PC key. ClaimFor is tested
 * apart, since it decides what to do when a sequence is already bound to something else.
 */
#include "host/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pc/keyboard.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace korvane::platform::host {
namespace {

using platform::ExtendedKey;

// Lets ExtendedKey build the expected text from a scan code such as 0x3B for F1, so the tables
// don't depend on how an extended key is spelled.
std::string Ext(int scan_code) { return ExtendedKey(char(scan_code)); }

TEST(HostKeyDecoder, LibraryKeyCodesBecomePcScanCodes) {
  const struct {
    int code;
    // Empty means that the code is no PC key, as for a mouse event or a resize.
    std::string expected;
  } cases[] = {
      {KEY_F(1), Ext(0x3B)},      {KEY_F(5), Ext(0x3F)},     {KEY_F(10), Ext(0x44)},
      {KEY_HOME, Ext(0x47)},      {KEY_A1, Ext(0x47)},       {KEY_FIND, Ext(0x47)},
      {KEY_END, Ext(0x4F)},       {KEY_C1, Ext(0x4F)},       {KEY_SELECT, Ext(0x4F)},
      {KEY_UP, Ext(0x48)},        {KEY_DOWN, Ext(0x50)},     {KEY_LEFT, Ext(0x4B)},
      {KEY_RIGHT, Ext(0x4D)},     {KEY_PPAGE, Ext(0x49)},    {KEY_NPAGE, Ext(0x51)},
      {KEY_IC, Ext(0x52)},        {KEY_DC, Ext(0x53)},       {KEY_ENTER, "\r"},
      {KEY_BACKSPACE, "\b"},      {KEY_PRINT, ""},           {KEY_MOUSE, ""},
      {KEY_RESIZE, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeKeyCode(c.code), c.expected) << keyname(c.code);
}

TEST(HostKeyDecoder, EveryFormOfHomeEndAndCtrlArrowsIsRegistered) {
  std::map<std::string, int> registered;
  for (const ExtraSequence& e : ExtraSequences()) {
    // emplace reports false when the text is already in the map, which catches one sequence listed
    // with two codes.
    EXPECT_TRUE(registered.emplace(std::string(e.text), e.code).second)
        << "registered twice: " << std::string(e.text).substr(1);
  }
  const struct {
    const char* sequence;
    std::string expected;
  } cases[] = {
      {"\033[1~", Ext(0x47)},   {"\033[7~", Ext(0x47)},   {"\033[H", Ext(0x47)},
      {"\033OH", Ext(0x47)},    {"\033[4~", Ext(0x4F)},   {"\033[8~", Ext(0x4F)},
      {"\033[F", Ext(0x4F)},    {"\033OF", Ext(0x4F)},    {"\033[1;5D", Ext(0x73)},
      {"\033O5D", Ext(0x73)},   {"\033[1;5C", Ext(0x74)}, {"\033O5C", Ext(0x74)},
      {"\033[A", Ext(0x48)},    {"\033OB", Ext(0x50)},    {"\033[5~", Ext(0x49)},
      {"\033[6~", Ext(0x51)},   {"\033[3~", Ext(0x53)},   {"\033OP", Ext(0x3B)},
      {"\033[11~", Ext(0x3B)},  {"\033[[E", Ext(0x3F)},
  };
  for (const auto& c : cases) {
    const auto it = registered.find(c.sequence);
    // Has to stop the test here, because the next line dereferences the iterator.
    ASSERT_NE(it, registered.end()) << std::string(c.sequence).substr(1);
    EXPECT_EQ(DecodeKeyCode(it->second), c.expected) << std::string(c.sequence).substr(1);
  }
  // The terminal's reports: prefixes read by us, and no key of the PC.
  for (const auto& [sequence, code] : {std::pair{"\033[<", kSgrMouseKey},
                                       {"\033[M", kX10MouseKey},
                                       {"\033[I", kFocusInKey},
                                       {"\033[O", kFocusOutKey}}) {
    // Checked before the lookup below, since operator[] would quietly add a missing sequence with
    // code 0.
    ASSERT_TRUE(registered.count(sequence)) << std::string(sequence).substr(1);
    EXPECT_EQ(registered[sequence], code) << std::string(sequence).substr(1);
    EXPECT_EQ(DecodeKeyCode(code), "") << std::string(sequence).substr(1);
  }
}

// A report's text is taken from the library's mouse reader but never from a key the
// description binds there; a key's text bound elsewhere is read as ours through the binding.
TEST(HostKeyDecoder, ReportsClaimOnlyFreeTextOrTheLibrarysMouseReader) {
  // The third value marks a report; the key below leaves it out. That changes the answer for text
  // bound to another code: a report is left alone, while a key becomes an alias.
  const ExtraSequence report{"\033[M", kX10MouseKey, true};
  const ExtraSequence key{"\033[H", kOwnKeyCode(0x47)};
  const struct {
    const ExtraSequence& sequence;
    // 0 means the text is free and both kinds define it; at -1 both leave it. A key already bound
    // to its own code is left too, as nothing remains to be done.
    int bound;
    Claim expected;
  } cases[] = {
      {report, 0, Claim::kDefine},          {report, KEY_MOUSE, Claim::kDefine},
      {report, KEY_F(1), Claim::kLeave},    {report, -1, Claim::kLeave},
      {key, 0, Claim::kDefine},             {key, KEY_HOME, Claim::kAlias},
      {key, kOwnKeyCode(0x47), Claim::kLeave}, {key, -1, Claim::kLeave},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClaimFor(c.sequence, c.bound), c.expected)
        << std::string(c.sequence.text).substr(1) << " bound to " << c.bound;
}

TEST(HostKeyDecoder, CtrlArrowCapabilitiesMapToCtrlArrows) {
  std::map<std::string, std::string> named;
  for (const NamedKey& k : NamedKeys()) named[k.capability] = DecodeKeyCode(k.code);
  // A capability missing from the list would read as an empty string here and fail the comparison.
  EXPECT_EQ(named["kLFT5"], Ext(0x73));
  EXPECT_EQ(named["kRIT5"], Ext(0x74));
}

TEST(HostKeyDecoder, CharactersBecomePcKeyTexts) {
  const struct {
    // Different characters may end in one text: carriage return and line feed both give Enter,
    // 0x7F and 0x08 both give Backspace, and the heart gives the same byte as Ctrl-C. A character
    // without a place in code page 437, such as the euro sign, gives nothing; 0x85 gives nothing
    // either, although a glyph has that number, because the input is Unicode.
    char32_t ch;
    std::string expected;
  } cases[] = {
      {U'a', "a"},         {U'Z', "Z"},          {U' ', " "},          {U'@', "@"},
      {U'\r', "\r"},       {U'\n', "\r"},        {0x7F, "\b"},         {U'\b', "\b"},
      {U'\t', "\t"},       {0x1B, "\x1B"},       {0x01, "\x01"},       {0x03, "\x03"},
      {0x1A, "\x1A"},      {0x00, ""},           {U'\u2665', "\x03"},  // heart
      {U'\u00E9', "\x82"}, {U'\u2591', "\xB0"},  {U'\u00A3', "\x9C"},
      {U'\u20AC', ""},     {U'\u4E2D', ""},      {0x85, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeCharacter(c.ch), c.expected) << "U+" << std::hex << uint32_t(c.ch);
}

}  // namespace
}  // namespace korvane::platform::host
