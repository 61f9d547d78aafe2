// A run of the real korvane in one terminal of the matrix, its screen log beside it: each
// step types keys and waits until the terminal shows, cell for cell, what the program logged
// that it sent.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/korvane_session.h"
#include "matrix/matrix_terminal.h"
#include "support/screen_log_reader.h"

namespace korvane::matrix {

using support::LoggedScreenRecord;
using ScreenCheck = std::function<bool(const LoggedScreenRecord&)>;

inline constexpr Millis kStepTimeout{10000};

// A live screen with text on some row.
ScreenCheck Showing(std::string text);
// A live screen with text at (row, column).
ScreenCheck ShowingAt(int row, int column, std::string text);
// The screen left for a shell at exit ("final") or for the shell escape ("shell"), with text.
ScreenCheck LeftForShell(std::string state, std::string text);

// A label lit as a chosen source: bright white (with fewer colours, white made bright by
// bold).
bool Lit(const LoggedScreenRecord& s, int row, int column);

// Whether two screens hold the same glyphs, whatever their colours.
bool SameText(const LoggedScreenRecord& a, const LoggedScreenRecord& b);

class MatrixTest : public ::testing::TestWithParam<TerminalKind> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The terminal with sh in it, then korvane typed at its prompt with args (and env in its
  // environment, each entry in place of one of the same name), and its first screen shown.
  ::testing::AssertionResult StartKorvane(const std::vector<std::string>& args = {},
                                          const std::vector<std::string>& env = {});
  // What a run that clicks needs: inside GNU screen the mouse is off unless asked for.
  std::vector<std::string> MouseOn() const;
  // Keys as typed; a screen awaited next must be logged after them.
  void Type(std::string_view bytes);
  void Resize(int rows, int columns);
  // Waits until the log's screen, logged since the last keys (any, when fresh is false), passes
  // ready and the terminal shows it; the failure message has the cells that differ.
  ::testing::AssertionResult AwaitScreen(const std::string& what, const ScreenCheck& ready,
                                         bool fresh = true, Millis timeout = kStepTimeout);
  // For what the program shows without logging it (the size notice) or the shell writes: the
  // terminal's screen passes ready.
  ::testing::AssertionResult AwaitTerminal(const std::string& what,
                                           const std::function<bool(const TerminalScreen&)>& ready,
                                           Millis timeout = kStepTimeout);

  // The screen the last AwaitScreen saw shown.
  const LoggedScreenRecord& last_screen() const { return *last_screen_; }
  const TerminalKind& kind() const { return GetParam(); }
  bool in_screen() const { return kind().host == Host::kScreenInTmux; }
  const e2e::TempGameDir& dir() const { return *dir_; }

 private:
  std::optional<LoggedScreenRecord> ReadLog(std::string& error) const;

  std::unique_ptr<e2e::TempGameDir> dir_;
  std::unique_ptr<MatrixTerminal> terminal_;
  std::string log_path_;
  std::optional<LoggedScreenRecord> last_screen_;
  uint64_t baseline_ = 0;  // the last sequence logged before the latest keys
};

// The test's name from the terminal kind's.
std::string KindName(const ::testing::TestParamInfo<TerminalKind>& info);

}  // namespace korvane::matrix
