// The real program at rest: it sleeps until input comes (not one wake-up in a second of
// idling, in the main menu and in a game), and a resize is answered with one screen.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "e2e/korvane_session.h"

namespace korvane::e2e {
namespace {

namespace keys = pty::keys;

// How often the program's main thread has been switched out, for any reason.
long ContextSwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  long total = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
        line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
      total += std::stol(line.substr(line.find(':') + 1));
  return total;
}

// The characters a terminal would show of output: what is left without the control sequences
// (CSI ..., ESC and one more byte) and control characters, counted as UTF-8 code points.
int GlyphsIn(const std::string& output) {
  int glyphs = 0;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(output[i]);
    if (c == 0x1B && i + 1 < output.size() && output[i + 1] == '[') {
      i += 2;
      while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E)) ++i;
    } else if (c == 0x1B) {
      ++i;
      if (i < output.size() && (output[i] == '(' || output[i] == ')')) ++i;
    } else if (c >= 0x20 && (c & 0xC0) != 0x80 && c != 0x7F) {
      ++glyphs;
    }
  }
  return glyphs;
}

class IdleE2e : public KorvaneTest {
 protected:
  // The wake-ups of a second with no input, the pty read all the while.
  long WakeUpsInASecond() {
    auto& t = term();
    const long before = ContextSwitches(t.pid());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (auto now = std::chrono::steady_clock::now(); now < end;
         now = std::chrono::steady_clock::now())
      t.Pump(std::chrono::ceil<pty::Millis>(end - now));
    return ContextSwitches(t.pid()) - before;
  }
};

TEST_F(IdleE2e, NoWakeUpInASecondOfIdlingInTheMainMenuOrInAGame) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(WakeUpsInASecond(), 0) << "in the main menu";

  t.Send(keys::kEnter);  // Klondike
  ASSERT_TRUE(Await([&] { return GameMenuShown(" Klondike ", 44); }, "Klondike's menu"));
  t.Send(keys::kEnter);  // Play Game
  // The deal is over once pile G's last card is whole and the stock's count shows.
  ASSERT_TRUE(Await([&] { return t.Text(22, 68, 1) == "└" && t.Text(8, 10, 2) == "24"; },
                    "the dealt table", pty::Millis(30000)));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(WakeUpsInASecond(), 0) << "in a game\n" << t.Dump();
}

TEST_F(IdleE2e, AResizeIsAnsweredWithOneScreen) {
  auto& t = Start();
  ASSERT_TRUE(AwaitMainMenu());
  ASSERT_TRUE(Settle());
  const ScreenCells before = CellsOf(t);
  const std::size_t sent_before = t.output().size();
  t.Resize(30, 100);
  ASSERT_TRUE(Await([&] { return t.output().size() > sent_before; }, "a redraw"));
  ASSERT_TRUE(Settle());
  // The page stays as it was at the top left.
  ScreenCells page;
  page.columns = 80;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) page.cells.push_back(t.Cell(r, c));
  EXPECT_EQ(CellDiff(before, page), "");
  // One screen: the terminal is cleared once (xterm's clear), and no more glyphs are written
  // than the terminal has cells (a cell now and then written again to move past it).
  const std::string sent = t.output().substr(sent_before);
  const std::string clear = "\033[H\033[2J";
  int clears = 0;
  for (auto at = sent.find(clear); at != std::string::npos; at = sent.find(clear, at + 1))
    ++clears;
  EXPECT_EQ(clears, 1);
  EXPECT_LE(GlyphsIn(sent), 30 * 100 * 11 / 10);
}

}  // namespace
}  // namespace korvane::e2e
