// The real korvane binary under a pty, in a game directory of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pty/pty_terminal.h"

namespace korvane::e2e {

// A fresh temporary tree: game/ (a copy of the built data files, or empty) and home/, and
// room for more.
class TempGameDir {
 public:
  explicit TempGameDir(bool with_data);
  ~TempGameDir();
  TempGameDir(const TempGameDir&) = delete;
  TempGameDir& operator=(const TempGameDir&) = delete;
  const std::string& root() const { return root_; }
  const std::string& game() const { return game_; }
  const std::string& home() const { return home_; }

 private:
  std::string root_, game_, home_;
};

// Where things are on the 80 x 25 screen.
namespace layout {
inline constexpr int kMainTop = 8;        // main menu box rows 8..15, columns 30..54
inline constexpr int kMainFirstItem = 9;  // items on rows 9..14
inline constexpr int kMainTitleColumn = 38;
inline constexpr int kMainFrameColumn = 31;
inline constexpr int kMainTextColumn = 32;  // the blank that starts each item row
inline constexpr int kGameTop = 12;         // game menu box rows 12..17, columns 37..61
inline constexpr int kGameFirstItem = 13;
inline constexpr int kGameFrameColumn = 38;
inline constexpr int kGameTextColumn = 39;
inline constexpr int kMouseLabelRow = 14;
inline constexpr int kSoundLabelRow = 16;
inline constexpr int kLabelColumn = 2;
}  // namespace layout

inline constexpr const char* kMainItems[] = {"Klondike", "Castle",     "Calculation",
                                             "Nestor",   "Storehouse", "Exit to DOS"};
inline constexpr const char* kGameItems[] = {"Play Game", "Instructions", "High Scores",
                                             "Exit to Main Menu"};

// The KORVANE_SEED every run gets, so a test can work out the deals the run will make.
inline constexpr uint64_t kSeed = 1;

// "expected" and "actual" lines of the rows where two screen texts differ.
std::string RowDiff(const std::string& expected, const std::string& actual);

// How many rows (0 or 1) a screen shown at exit has scrolled up against the screen from
// before, to make room for the shell prompt under it; none when it is not that screen.
std::optional<int> ScrolledBy(const std::string& before, const std::string& after);

// A wait status in words ("exit status 0", "killed by signal 11"); none: "still running".
std::string ExitDescription(const std::optional<int>& status);

// Every cell of a screen, row by row: glyph, colours and the attributes that show.
struct ScreenCells {
  int columns = 0;
  std::vector<pty::CellInfo> cells;
};
ScreenCells CellsOf(const pty::PtyTerminal& term);
// The first few cells where two screens differ, as "row,column: expected ..., actual ...";
// empty when they are the same.
std::string CellDiff(const ScreenCells& expected, const ScreenCells& actual);

// The environment every run gets; `extra` entries are appended ("NAME=value").
std::vector<std::string> KorvaneEnvironment(const TempGameDir& dir,
                                            const std::vector<std::string>& extra = {});
// env with each of `extra` ("NAME=value") in place of an entry of the same name.
std::vector<std::string> WithEntries(std::vector<std::string> env,
                                     const std::vector<std::string>& extra);

class KorvaneTest : public ::testing::Test {
 protected:
  struct Options {
    bool with_data = true;
    std::vector<std::string> args;
    std::vector<std::string> env;  // added to the standard environment
    std::vector<std::string> unset;  // names taken out of the standard environment
    // Called with the fresh tree before the start: it may lay out folders and change the
    // program and the working directory.
    std::function<void(const TempGameDir&, pty::Launch&)> prepare;
    int rows = 25;
    int columns = 80;
    bool utf8_terminal = true;
  };

  // Starts korvane (again, if called twice: the old run is ended first).
  pty::PtyTerminal& Start(const Options& options);
  pty::PtyTerminal& Start() { return Start(Options{}); }
  pty::PtyTerminal& term() { return *term_; }
  const TempGameDir& dir() const { return *dir_; }

  // Screen predicates; the main menu is the one described in the layout above.
  bool MainMenuShown() const;
  bool GameMenuShown(const std::string& title, int title_column) const;
  bool GameMenuGone() const;
  // Whether the highlight bar lies on an item row: the cells under the bar have another
  // background than the frame beside them.
  bool BarOn(int row, int frame_column) const;
  // The item rows (first..first+count-1) that show the bar.
  std::vector<int> BarRows(int first_row, int count, int frame_column) const;

  // Waits with a dump of the screen as the failure message.
  ::testing::AssertionResult Await(const std::function<bool()>& ready, const std::string& what,
                                   pty::Millis timeout = pty::kDefaultTimeout);
  ::testing::AssertionResult AwaitMainMenu();
  // Waits until every cell, colours included, is what it was in `expected` (CellsOf).
  ::testing::AssertionResult AwaitCells(const ScreenCells& expected, const std::string& what,
                                        pty::Millis timeout = pty::kDefaultTimeout);
  // Waits until the program waits for input with all it drew on the screen, before a screen
  // is kept for a later comparison or checked beyond what was awaited: a screen that already
  // shows what a predicate looks for may still be missing what is drawn after it.
  ::testing::AssertionResult Settle();
  // After the child ended: mouse and focus reporting off, cursor shown, echo and canonical
  // input back.
  ::testing::AssertionResult TerminalRestored() const;

  void TearDown() override;

 private:
  std::unique_ptr<TempGameDir> dir_;
  std::unique_ptr<pty::PtyTerminal> term_;
};

}  // namespace korvane::e2e
