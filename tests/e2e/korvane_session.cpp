/*
 * Runs the korvane binary under a pty in a throwaway directory tree and gives tests the means to
 * read its screen. Start builds the tree, the environment and the launch settings, then creates
 * the terminal; the screen predicates and waits use that terminal, so Start has to come before
 * them. Predicates look at the screen as it is at that moment, while Await repeats one until it
 * holds or time runs out and then adds a dump of the screen to the failure. The free functions
 * compare texts, cells and exit statuses and turn differences into readable messages.
 */
#include "e2e/korvane_session.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace korvane::e2e {

namespace fs = std::filesystem;
using namespace layout;

TempGameDir::TempGameDir(bool with_data) {
  std::string pattern = (fs::temp_directory_path() / "korvane-e2e-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in the buffer, so the pattern must be a
  // modifiable string and is the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  game_ = root_ + "/game";
  home_ = root_ + "/home";
  fs::create_directory(game_);
  fs::create_directory(home_);
  if (!with_data) return;
  // Only the shipped data files: high-score files left in the build's data folder by someone
  // playing there must not reach a test.
  for (const fs::directory_entry& entry : fs::directory_iterator(KORVANE_DATA_DIR)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 matches at the start of the name alone, so a file with "HiScore"
    // further on in its name is still copied. Subfolders and dot files are left out.
    if (entry.is_regular_file() && name.rfind("HiScore", 0) != 0 && name[0] != '.')
      fs::copy_file(entry.path(), fs::path(game_) / name);
  }
}

// The error_code form reports a failed removal through its argument; an exception leaving a
// destructor would end the whole test program.
TempGameDir::~TempGameDir() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

std::string RowDiff(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string out, el, al;
  for (int row = 1;; ++row) {
    const bool more_e = static_cast<bool>(std::getline(e, el));
    const bool more_a = static_cast<bool>(std::getline(a, al));
    // The loop ends when both texts have run out, not at the end of the shorter one.
    if (!more_e && !more_a) break;
    if (el == al) continue;
    out += "row " + std::to_string(row) + " expected |" + el + "|\n";
    out += "row " + std::to_string(row) + " actual   |" + al + "|\n";
    el.clear(), al.clear();
  }
  return out;
}

std::optional<int> ScrolledBy(const std::string& before, const std::string& after) {
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  const std::vector<std::string> b = lines(before), a = lines(after);
  // Equal lengths are needed before std::equal below, which takes no end for the second range and
  // would read past a shorter one.
  if (a.size() != b.size()) return std::nullopt;
  for (int shift = 0; shift <= 1; ++shift) {
    // A shift of 1 compares rows 2 to 25 of the old screen with rows 1 to 24 of the new one and
    // leaves the new bottom row unchecked, as the prompt may be there. Shift 0 is tried first, so
    // an unchanged screen gives 0.
    if (std::equal(b.begin() + shift, b.end(), a.begin())) return shift;
  }
  return std::nullopt;
}

std::string ExitDescription(const std::optional<int>& status) {
  if (!status) return "still running";
  // The exit code and the signal number have a meaning only after the matching WIF test, so each
  // is read behind its own. A status that is neither is given as the raw number.
  if (WIFEXITED(*status)) return "exit status " + std::to_string(WEXITSTATUS(*status));
  if (WIFSIGNALED(*status)) return "killed by signal " + std::to_string(WTERMSIG(*status));
  return "wait status " + std::to_string(*status);
}

ScreenCells CellsOf(const pty::PtyTerminal& term) {
  ScreenCells screen;
  screen.columns = term.columns();
  screen.cells.reserve(static_cast<size_t>(term.rows() * term.columns()));
  // Terminal rows and columns count from 1, and cell (r, c) lands at index (r - 1) * columns + c -
  // 1; CellDiff relies on this order to name a cell's place.
  for (int r = 1; r <= term.rows(); ++r)
    for (int c = 1; c <= term.columns(); ++c) screen.cells.push_back(term.Cell(r, c));
  return screen;
}

namespace {
// Cells that look the same: a plain blank shows its background only, whatever foreground
// or boldness the terminal keeps for it.
bool SameCell(const pty::CellInfo& a, const pty::CellInfo& b) {
  // Underline and reverse make the foreground visible even on a blank, so such cells go through
  // the full comparison below.
  const bool plain_blanks = a.ch == U' ' && b.ch == U' ' && !a.underline && !b.underline &&
                            !a.reverse && !b.reverse;
  if (plain_blanks) return a.bg == b.bg && a.blink == b.blink;
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
         a.underline == b.underline && a.reverse == b.reverse && a.blink == b.blink;
}
std::string Describe(const pty::CellInfo& cell) {
  std::string out =
      "'" + pty::Utf8(cell.ch) + "' fg " + cell.fg.ToString() + " bg " + cell.bg.ToString();
  if (cell.bold) out += " bold";
  if (cell.underline) out += " underline";
  if (cell.reverse) out += " reverse";
  if (cell.blink) out += " blink";
  return out;
}
}  // namespace

std::string CellDiff(const ScreenCells& expected, const ScreenCells& actual) {
  // An index stands for the same place on both screens only if their sizes agree, so screens of
  // different sizes are not compared cell by cell.
  if (expected.columns != actual.columns || expected.cells.size() != actual.cells.size())
    return "screens of " + std::to_string(expected.cells.size()) + " and " +
           std::to_string(actual.cells.size()) + " cells\n";
  const size_t columns = static_cast<size_t>(expected.columns);
  constexpr int kShown = 8;
  std::string out;
  int differing = 0;
  for (size_t i = 0; i < expected.cells.size(); ++i) {
    if (SameCell(expected.cells[i], actual.cells[i])) continue;
    // Counting goes on after the eighth cell although nothing more is described, so that the
    // closing line can give the full number: 20 differing cells give eight descriptions and "...
    // 20 cells differ".
    if (++differing <= kShown) {
      // Turns the index back into a place counted from 1: on 80 columns, index 165 is row 3,
      // column 6.
      out += std::to_string(i / columns + 1) + "," + std::to_string(i % columns + 1) +
             ": expected " + Describe(expected.cells[i]) + ", actual " + Describe(actual.cells[i]) +
             "\n";
    }
  }
  if (differing > kShown) out += "... " + std::to_string(differing) + " cells differ\n";
  return out;
}

std::vector<std::string> KorvaneEnvironment(const TempGameDir& dir,
                                            const std::vector<std::string>& extra) {
  // A fixed list with nothing taken from the environment of whoever runs the tests, so that
  // locale, terminal type and seed are the same for each run.
  std::vector<std::string> env = {
      "PATH=/usr/bin:/bin",
      "LANG=C.UTF-8",
      "TERM=xterm-256color",
      "KORVANE_AUDIO=none",
      "KORVANE_SEED=" + std::to_string(kSeed),
      "SHELL=/bin/sh",
      "PS1=$ ",  // the same prompt for root
      "HOME=" + dir.home(),
      "KORVANE_HOME=" + dir.game(),
  };
  return WithEntries(std::move(env), extra);
}

std::vector<std::string> WithEntries(std::vector<std::string> env,
                                     const std::vector<std::string>& extra) {
  for (const std::string& entry : extra) {
    // An extra entry stands in for one of its name rather than follow it unread.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    // The name keeps its "=", so replacing HOME= leaves KORVANE_HOME= alone, as would any longer
    // name that starts the same way. If `extra` gives a name twice, the later entry removes the
    // earlier one.
    std::erase_if(env, [&name](const std::string& e) { return e.rfind(name, 0) == 0; });
    env.push_back(entry);
  }
  return env;
}

pty::PtyTerminal& KorvaneTest::Start(const Options& options) {
  // The old run has to end before the next line replaces dir_, which deletes the directories that
  // run was using.
  term_.reset();
  dir_ = std::make_unique<TempGameDir>(options.with_data);
  pty::Launch launch;
  launch.program = KORVANE_BINARY;
  launch.args = options.args;
  launch.env = KorvaneEnvironment(*dir_);
  // Names are taken out before options.env is put in, so a name given in both ends up set to the
  // value from options.env.
  std::erase_if(launch.env, [&](const std::string& entry) {
    return std::any_of(options.unset.begin(), options.unset.end(), [&](const std::string& name) {
      return entry.rfind(name + "=", 0) == 0;
    });
  });
  launch.env = WithEntries(std::move(launch.env), options.env);
  // Not the game directory: KORVANE_HOME must be what finds it.
  launch.cwd = dir_->home();
  launch.rows = options.rows;
  launch.columns = options.columns;
  launch.utf8 = options.utf8_terminal;
  // Comes last before the launch, so what it changes in the settings overrides everything filled
  // in above, and the directories already exist when it is called.
  if (options.prepare) options.prepare(*dir_, launch);
  term_ = std::make_unique<pty::PtyTerminal>(launch);
  return *term_;
}

void KorvaneTest::TearDown() {
  // Same order as in Start: the terminal goes before the directories its program runs in.
  term_.reset();
  dir_.reset();
}

namespace {
// The bottom border, the last row of a menu box to be drawn (the shadow under it is black on
// black, which a terminal may show as blanks).
bool BoxBottomShown(const pty::PtyTerminal& t, int bottom_row, int frame_column) {
  // The two corners are 22 columns apart, so for the main menu, with its frame at column 31, the
  // right one is at column 53.
  return t.Text(bottom_row, frame_column, 1) == "\u2559" &&
         t.Text(bottom_row, frame_column + 22, 1) == "\u255c";
}
}  // namespace

// Asks for the title, the bottom border, all six items and both labels, so that a menu still being
// drawn does not count as shown.
bool KorvaneTest::MainMenuShown() const {
  const auto& t = *term_;
  if (t.Text(kMainTop, kMainTitleColumn, 9) != " Korvane ") return false;
  if (!BoxBottomShown(t, kMainTop + 7, kMainFrameColumn)) return false;
  for (int i = 0; i < 6; ++i) {
    // The text column is that of the blank before the item, so the blank is part of what is
    // compared.
    const std::string item = std::string(" ") + kMainItems[i];
    if (t.Text(kMainFirstItem + i, kMainTextColumn, static_cast<int>(item.size())) != item)
      return false;
  }
  return t.Row(kMouseLabelRow).find("Mouse: ") != std::string::npos &&
         t.Row(kSoundLabelRow).find("Sound: ") != std::string::npos;
}

bool KorvaneTest::GameMenuShown(const std::string& title, int title_column) const {
  const auto& t = *term_;
  // The title's column comes from the caller because it depends on the title: the Klondike test
  // passes 44.
  if (t.Text(kGameTop, title_column, static_cast<int>(title.size())) != title) return false;
  if (!BoxBottomShown(t, kGameTop + 5, kGameFrameColumn)) return false;
  for (int i = 0; i < 4; ++i) {
    const std::string item = std::string(" ") + kGameItems[i];
    if (t.Text(kGameFirstItem + i, kGameTextColumn, static_cast<int>(item.size())) != item)
      return false;
  }
  return true;
}

bool KorvaneTest::GameMenuGone() const {
  // Looks at the last and the first item, so a menu of which just one end has been wiped is not
  // yet gone.
  return term_->Row(kGameFirstItem + 3).find("Exit to Main Menu") == std::string::npos &&
         term_->Row(kGameFirstItem).find("Play Game") == std::string::npos;
}

bool KorvaneTest::BarOn(int row, int frame_column) const {
  return !(term_->Cell(row, frame_column + 1).bg == term_->Cell(row, frame_column).bg);
}

// Gives every row with a bar rather than the first, so a test can tell a missing bar or a second
// one left behind from the single bar it expects.
std::vector<int> KorvaneTest::BarRows(int first_row, int count, int frame_column) const {
  std::vector<int> rows;
  for (int r = first_row; r < first_row + count; ++r)
    if (BarOn(r, frame_column)) rows.push_back(r);
  return rows;
}

::testing::AssertionResult KorvaneTest::Await(const std::function<bool()>& ready,
                                              const std::string& what, pty::Millis timeout) {
  if (term_->WaitFor(ready, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "timed out waiting for " << what << (term_->running() ? "" : " (korvane has ended)")
         << "; the screen:\n"
         << term_->Dump();
}

::testing::AssertionResult KorvaneTest::Settle() {
  if (term_->WaitIdle()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "korvane did not come to wait for input" << (term_->running() ? "" : " (it has ended)")
         << "; the screen:\n"
         << term_->Dump();
}

::testing::AssertionResult KorvaneTest::AwaitMainMenu() {
  return Await([&] { return MainMenuShown(); }, "the main menu");
}

::testing::AssertionResult KorvaneTest::AwaitCells(const ScreenCells& expected,
                                                   const std::string& what, pty::Millis timeout) {
  // Each check takes a new copy of the screen. After a timeout the difference is worked out once
  // more, to follow the dump in the message.
  auto result = Await([&] { return CellDiff(expected, CellsOf(*term_)).empty(); }, what, timeout);
  if (!result) result << "cells that differ:\n" << CellDiff(expected, CellsOf(*term_));
  return result;
}

::testing::AssertionResult KorvaneTest::TerminalRestored() const {
  const auto& t = *term_;
  // Collects a note for each setting found wrong, so one failure lists them all; it is returned
  // only if ok has been cleared.
  auto failure = ::testing::AssertionFailure();
  bool ok = true;
  if (t.mouse_mode() != pty::MouseMode::kNone) ok = false, failure << "mouse reporting still on; ";
  const std::string& out = t.output();
  // Focus reporting is judged from the raw output: the last sequence that turns it on must have
  // one that turns it off after it. A run that never turned it on passes.
  const size_t focus_on = out.rfind("\033[?1004h");
  if (focus_on != std::string::npos && out.find("\033[?1004l", focus_on) == std::string::npos)
    ok = false, failure << "focus reporting still on; ";
  if (!t.cursor_visible()) ok = false, failure << "cursor still hidden; ";
  if (t.alt_screen()) ok = false, failure << "still on the alternate screen; ";
  const auto modes = t.LineModes();
  // Without line modes there are no flags to look at, which counts as a failure in itself.
  if (!modes) {
    ok = false, failure << "no line modes; ";
  } else {
    if (!(modes->c_lflag & ECHO)) ok = false, failure << "echo off; ";
    if (!(modes->c_lflag & ICANON)) ok = false, failure << "canonical input off; ";
    if (!(modes->c_lflag & ISIG)) ok = false, failure << "signal keys off; ";
    if (!(modes->c_iflag & ICRNL)) ok = false, failure << "CR-to-NL input mapping off; ";
    if (!(modes->c_oflag & OPOST)) ok = false, failure << "output processing off; ";
  }
  if (ok) return ::testing::AssertionSuccess();
  return failure << "the screen:\n" << t.Dump();
}

}  // namespace korvane::e2e
