// A tmux 3.3 server of the test's own (its own socket, configuration and folder) with one
// pane running an interactive sh, or GNU screen whose window runs it; the pane read back with
// `capture-pane -p -e`. Every server it starts is ended with it, or with the test's process.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "matrix/matrix_terminal.h"

namespace korvane::matrix {

class TmuxTerminal final : public MatrixTerminal {
 public:
  TmuxTerminal(const TerminalKind& kind, const TerminalPlace& place);
  ~TmuxTerminal() override;

  void Type(std::string_view bytes) override;
  void Resize(int rows, int columns) override;
  TerminalScreen Capture() override;
  void Wait(Millis timeout) override;

 private:
  std::string Tmux(const std::vector<std::string>& arguments, bool must_work = true) const;
  std::string Screen(const std::vector<std::string>& arguments) const;
  std::string PaneCommand(const TerminalKind& kind, const TerminalPlace& place) const;

  bool in_screen_ = false;
  std::string socket_, config_, screen_dir_, screen_name_;
  std::vector<std::string> client_environment_;
  pid_t server_ = -1;
  bool started_ = false;
};

}  // namespace korvane::matrix
