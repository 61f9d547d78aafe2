/*
 * Drives korvane inside a real terminal and judges each step from two sides: the screen the
 * program logged and the cells the terminal shows. StartKorvane opens the terminal, waits for the
 * shell's prompt and types the command. After that a test alternates Type or Resize, which note
 * the last logged sequence number as the baseline, with AwaitScreen, which polls until a logged
 * screen passes the check and the terminal agrees with it. The ScreenCheck builders supply those
 * checks.
 */
#include "matrix/matrix_test.h"

#include <chrono>
#include <stdexcept>

#include "matrix/program_run.h"
#include "matrix/screen_match.h"

namespace korvane::matrix {
namespace {

using Clock = std::chrono::steady_clock;

// Searches row by row, so text that wraps from one row to the next is not found.
bool AnyRowHolds(const LoggedScreenRecord& screen, const std::string& text) {
  for (int row = 1; row <= screen.rows; ++row)
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  return false;
}

std::string Rows(const LoggedScreenRecord& screen) {
  std::string out;
  for (int row = 1; row <= screen.rows; ++row) out += "  |" + screen.RowText(row) + "|\n";
  return out;
}

std::string Rows(const TerminalScreen& screen) {
  std::string out;
  for (int row = 1; row <= screen.rows; ++row) out += "  |" + screen.RowText(row) + "|\n";
  return out;
}

}  // namespace

ScreenCheck Showing(std::string text) {
  return [text](const LoggedScreenRecord& s) { return s.state == "live" && AnyRowHolds(s, text); };
}

ScreenCheck ShowingAt(int row, int column, std::string text) {
  return [=](const LoggedScreenRecord& s) {
    // Rows and columns count from 1; a position beyond a smaller screen fails the check before any
    // cell is read.
    if (s.state != "live" || row > s.rows || column > s.columns) return false;
    std::string shown;
    for (int c = column; c <= s.columns; ++c) shown += s.at(row, c).glyph;
    // Only the start has to match: "24" at column 10 passes whatever follows it on the row.
    return shown.rfind(text, 0) == 0;
  };
}

ScreenCheck LeftForShell(std::string state, std::string text) {
  return [=](const LoggedScreenRecord& s) { return s.state == state && AnyRowHolds(s, text); };
}

std::string KindName(const ::testing::TestParamInfo<TerminalKind>& info) { return info.param.name; }

void MatrixTest::SetUp() {
  dir_ = std::make_unique<e2e::TempGameDir>(/*with_data=*/true);
  log_path_ = dir_->root() + "/screen.log";
}

// The terminal goes first because its own files are kept in the directory removed next.
void MatrixTest::TearDown() {
  terminal_.reset();  // ends every server it started, and so korvane
  dir_.reset();
}

std::vector<std::string> MatrixTest::MouseOn() const {
  if (in_screen()) return {"KORVANE_MOUSE=on"};
  return {};
}

// A foreground of 7 counts only when bold, so a plain 7 is not lit.
bool Lit(const LoggedScreenRecord& s, int row, int column) {
  const support::LoggedCell& cell = s.at(row, column);
  return cell.fg == 231 || cell.fg == 15 || (cell.fg == 7 && cell.bold);
}

// Compares text alone: a label that changes only its colour still leaves two screens the same,
// which is why callers test Lit separately.
bool SameText(const LoggedScreenRecord& a, const LoggedScreenRecord& b) {
  if (a.rows != b.rows) return false;
  for (int row = 1; row <= a.rows; ++row)
    if (a.RowText(row) != b.RowText(row)) return false;
  return true;
}

::testing::AssertionResult MatrixTest::StartKorvane(const std::vector<std::string>& args,
                                                    const std::vector<std::string>& env) {
  TerminalPlace place;
  place.folder = dir_->root();
  place.home = dir_->home();
  place.shell_environment = e2e::WithEntries(
      e2e::KorvaneEnvironment(*dir_, {"KORVANE_SCREEN_LOG=" + log_path_}), env);
  // The kind decides TERM, so an inherited one is dropped. The "=" in the prefix keeps names that
  // merely begin with TERM, such as TERMINFO.
  std::erase_if(place.shell_environment,
                [](const std::string& entry) { return entry.rfind("TERM=", 0) == 0; });
  try {
    terminal_ = OpenTerminal(kind(), place);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << kind().name << " did not start: " << e.what();
  }
  if (auto r = AwaitTerminal("the shell's prompt",
                             [](const TerminalScreen& s) { return s.Shows("$ "); });
      !r)
    return r;
  std::string command = kind().unmarked ? "env -u TMUX -u STY " : "";
  command += ShellQuoted(KORVANE_BINARY);
  for (const std::string& arg : args) command += " " + ShellQuoted(arg);
  Type(command + "\r");
  return AwaitScreen("the first screen", [](const LoggedScreenRecord& s) { return s.state == "live"; });
}

std::optional<LoggedScreenRecord> MatrixTest::ReadLog(std::string& error) const {
  return support::ReadScreenLog(log_path_, error);
}

void MatrixTest::Type(std::string_view bytes) {
  std::string ignored;
  // Read before the bytes are sent: a quick answer logged in between would otherwise become the
  // baseline and be refused as old. If the log cannot be read, the earlier baseline stands.
  if (const auto screen = ReadLog(ignored)) baseline_ = screen->sequence;
  terminal_->Type(bytes);
}

void MatrixTest::Resize(int rows, int columns) {
  std::string ignored;
  if (const auto screen = ReadLog(ignored)) baseline_ = screen->sequence;
  terminal_->Resize(rows, columns);
}

::testing::AssertionResult MatrixTest::AwaitScreen(const std::string& what,
                                                   const ScreenCheck& ready, bool fresh,
                                                   Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  std::string why = "no screen logged yet";
  std::optional<LoggedScreenRecord> logged;
  std::optional<TerminalScreen> shown;
  for (;;) {
    std::string error;
    if (auto screen = ReadLog(error)) {
      logged = std::move(screen);
      // With a baseline of 5, record 5 is still the screen from before the keys and record 6 is
      // the first that counts.
      if (fresh && logged->sequence <= baseline_) {
        why = "no screen logged since the keys (the last is number " +
              std::to_string(logged->sequence) + ")";
      } else if (!ready(*logged)) {
        why = "the logged screen (number " + std::to_string(logged->sequence) + ", " +
              logged->state + ") is not the one awaited:\n" + Rows(*logged);
      } else {
        // The terminal may lag behind the log, so a difference here is not final; the next round
        // reads both again.
        shown = terminal_->Capture();
        const std::string difference = ScreenDifference(*logged, *shown);
        if (difference.empty()) {
          // Set only on success, so after a timeout last_screen_ still holds the screen matched
          // before.
          last_screen_ = std::move(logged);
          return ::testing::AssertionSuccess();
        }
        why = "the terminal does not show the screen logged (number " +
              std::to_string(logged->sequence) + ", " + logged->state + "):\n" + difference;
      }
    } else {
      why = error;
    }
    // Tested after the attempt, so even a zero timeout gets one full check.
    if (Clock::now() >= deadline) break;
    terminal_->Wait(Millis(20));
  }
  auto failure = ::testing::AssertionFailure()
                 << "in " << kind().name << ", timed out waiting for " << what << ": " << why;
  // A capture from an earlier round is reused, so the rows printed go with the last comparison
  // made; a new one is taken only if no round got that far.
  if (!shown) shown = terminal_->Capture();
  failure << "\nthe terminal shows:\n" << Rows(*shown);
  return failure;
}

::testing::AssertionResult MatrixTest::AwaitTerminal(
    const std::string& what, const std::function<bool(const TerminalScreen&)>& ready,
    Millis timeout) {
  // Looks at the terminal alone, without the log, so it also works before korvane has started.
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const TerminalScreen shown = terminal_->Capture();
    if (ready(shown)) return ::testing::AssertionSuccess();
    if (Clock::now() >= deadline)
      return ::testing::AssertionFailure() << "in " << kind().name << ", timed out waiting for "
                                           << what << "; the terminal shows:\n"
                                           << Rows(shown);
    terminal_->Wait(Millis(20));
  }
}

}  // namespace korvane::matrix
