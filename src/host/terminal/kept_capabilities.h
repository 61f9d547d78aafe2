// What the real terminal keeps of what its description promises. TERM names what a terminal
// claims to be, not what it does: a multiplexer passes the TERM it was given to programs in
// its panes whatever it implements itself, and some emulators that call themselves
// xterm-256color leave parts of that entry out. So the program uses a capability only where
// every terminal that may answer to the TERM in use keeps it, and where it runs decides the
// rest.
#pragma once
#include <string>

namespace korvane::platform::host {

// Where the output ends up, as far as the environment tells.
struct TerminalPlace {
  std::string term;
  bool in_tmux = false;    // TMUX is set
  bool in_screen = false;  // STY is set (GNU screen)
};

// The place of this process: TERM, TMUX and STY.
TerminalPlace PlaceFromEnvironment();

// Inside tmux or GNU screen, or behind a TERM of their families (which also reaches a program
// over ssh, where TMUX and STY do not).
bool InsideMultiplexer(const TerminalPlace& place);

// The writer's sequences are kept everywhere (screen_writer.h says which it uses and why
// rep and bce are not among them); what is left to choose is where the program asks for more.
struct KeptCapabilities {
  // The window-size request (CSI 8 ; rows ; columns t): a multiplexer's pane is as large as
  // the multiplexer makes it, and GNU screen would size its window past what it shows.
  bool resize_request = false;
};

KeptCapabilities KeptAt(const TerminalPlace& place);

}  // namespace korvane::platform::host
