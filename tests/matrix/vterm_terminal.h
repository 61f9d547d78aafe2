// The tests' own pseudo-terminal, decoded by libvterm, with an interactive sh in it.
#pragma once
#include <memory>

#include "matrix/matrix_terminal.h"
#include "pty/pty_terminal.h"

namespace korvane::matrix {

class VtermTerminal final : public MatrixTerminal {
 public:
  VtermTerminal(const TerminalKind& kind, const TerminalPlace& place);

  void Type(std::string_view bytes) override { pty_->Send(bytes); }
  void Resize(int rows, int columns) override { pty_->Resize(rows, columns); }
  TerminalScreen Capture() override;
  void Wait(Millis timeout) override { pty_->Pump(timeout); }

 private:
  std::unique_ptr<pty::PtyTerminal> pty_;
};

}  // namespace korvane::matrix
