/*
 * Turns a terminal kind into a running terminal and lists the kinds the matrix tests are
 * instantiated over. The marked list is filtered from the full one, so a kind added there reaches
 * both unless it is unmarked.
 */
#include "matrix/matrix_terminal.h"

#include "matrix/tmux_terminal.h"
#include "matrix/vterm_terminal.h"

namespace korvane::matrix {

// GNU screen kinds go to the tmux class as well, since screen is drawn inside a tmux pane.
std::unique_ptr<MatrixTerminal> OpenTerminal(const TerminalKind& kind, const TerminalPlace& place) {
  if (kind.host == Host::kLibvterm) return std::make_unique<VtermTerminal>(kind, place);
  return std::make_unique<TmuxTerminal>(kind, place);
}

void PrintTo(const TerminalKind& kind, std::ostream* out) { *out << kind.name; }

std::vector<TerminalKind> AllTerminalKinds() {
  // Entries that leave out the fourth field take the default, unmarked = false.
  return {
      {"libvterm", Host::kLibvterm, "xterm-256color"},
      {"tmux_xterm_256color", Host::kTmux, "xterm-256color"},
      {"tmux_tmux_256color", Host::kTmux, "tmux-256color"},
      {"tmux_screen_256color", Host::kTmux, "screen-256color"},
      {"screen_xterm_256color", Host::kScreenInTmux, "xterm-256color"},
      {"screen_screen", Host::kScreenInTmux, "screen"},
      {"screen_screen_256color", Host::kScreenInTmux, "screen-256color"},
      {"screen_xterm_256color_unmarked", Host::kScreenInTmux, "xterm-256color", true},
  };
}

std::vector<TerminalKind> MarkedTerminalKinds() {
  std::vector<TerminalKind> kinds = AllTerminalKinds();
  std::erase_if(kinds, [](const TerminalKind& kind) { return kind.unmarked; });
  return kinds;
}

}  // namespace korvane::matrix
