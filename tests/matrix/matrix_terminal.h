// The terminals of the matrix: an interactive sh in each, so that job control works, keys
// typed into it as raw bytes, its screen read back as cells.
#pragma once
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "matrix/terminal_screen.h"

namespace korvane::matrix {

using Millis = std::chrono::milliseconds;

enum class Host {
  kLibvterm,      // the tests' own pseudo-terminal, decoded by libvterm
  kTmux,          // a tmux pane
  kScreenInTmux,  // a GNU screen window, drawn by screen in a tmux pane that is read back
};

struct TerminalKind {
  std::string name;  // for the test's name: letters, digits and underscores
  Host host = Host::kLibvterm;
  std::string term;  // TERM inside, where korvane runs
  // korvane runs without TMUX and STY, as over ssh from a multiplexer's window: only the
  // terminal itself is there to get right.
  bool unmarked = false;
};

// Where the terminal keeps its own files (sockets, configuration), and what the shell in it
// gets as its whole environment (TERM aside, which is the kind's).
struct TerminalPlace {
  std::string folder;
  std::string home;
  std::vector<std::string> shell_environment;
  int rows = 25, columns = 80;
};

class MatrixTerminal {
 public:
  virtual ~MatrixTerminal() = default;
  // Bytes as the user types them; a byte the terminal takes as its own command key is sent
  // as that terminal wants it sent on.
  virtual void Type(std::string_view bytes) = 0;
  virtual void Resize(int rows, int columns) = 0;
  virtual TerminalScreen Capture() = 0;
  // Waits until the screen may have changed, at most for timeout.
  virtual void Wait(Millis timeout) = 0;
};

// Throws std::runtime_error when the terminal cannot be started.
std::unique_ptr<MatrixTerminal> OpenTerminal(const TerminalKind& kind, const TerminalPlace& place);

// Its name in test output.
void PrintTo(const TerminalKind& kind, std::ostream* out);

// Every kind the matrix runs in.
std::vector<TerminalKind> AllTerminalKinds();
// Those whose environment says where korvane runs: where GNU screen is unmarked, the mouse
// is on and screen holds a lone Esc back, which nothing there can tell.
std::vector<TerminalKind> MarkedTerminalKinds();

}  // namespace korvane::matrix
