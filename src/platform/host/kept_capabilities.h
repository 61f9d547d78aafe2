// What the real terminal keeps of what its description promises. TERM names what a terminal
// claims to be, not what it does: a multiplexer passes the TERM it was given to programs in
// its panes whatever it implements itself, and some emulators that call themselves
// xterm-256color leave parts of that entry out. The writer uses a capability only where every
// terminal that may answer to the TERM in use keeps it.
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

struct KeptCapabilities {
  // bce: erasing paints the current background. GNU screen erases in the default background
  // unless `defbce on` is set; tmux paints erased cells in the background but its own
  // reading of the pane (capture-pane) does not keep them, so inside either no erase may
  // stand for coloured blanks. Outside a multiplexer, xterm, VTE, Konsole and libvterm keep it.
  bool background_erase = false;
  // The window-size request (CSI 8 ; rows ; columns t): a multiplexer's pane is as large as
  // the multiplexer makes it, and GNU screen would size its window past what it shows.
  bool resize_request = false;
};

// description_bce: whether the description claims bce.
KeptCapabilities KeptAt(const TerminalPlace& place, bool description_bce);

}  // namespace korvane::platform::host
