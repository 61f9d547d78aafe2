// The terminal's input as PC key texts and pointer events. ncurses reads the keys, from a pad
// whose reads never refresh the screen behind the writer's back; pointer reports go to our
// own parsers, and an Esc is held until it is told from the start of a key's sequence.
#pragma once
#define NCURSES_NOMACROS
#include <curses.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/terminal/escape_filter.h"
#include "host/terminal/mouse_report.h"
#include "pc/console.h"

namespace korvane::platform::host {

class InputReader {
 public:
  // The rest of an escape sequence comes in one burst; after this long without it, what was
  // held is dropped and the next characters are keys again.
  static constexpr int kSequenceGapMs = 100;

  // pad: where ncurses reads the keys; pointer: whether pointer reports reach the program.
  void Start(WINDOW* pad, bool pointer, bool esc_comes_with_next_key);
  // Binds the key sequences ncurses does not know, or knows by another code.
  void RegisterKeys();

  // Waits for input, a signal or the timeout (-1: no limit); true when input is readable.
  bool WaitForInput(int timeout_ms);
  // Reads everything the terminal has sent. Returns whether anything was read.
  bool Drain(std::vector<ConsoleEvent>& events, bool& resized);
  // Readable yet nothing to read, again and again: the terminal has gone away. (Once alone
  // can be the first half of a character whose rest is still on its way.)
  void CheckHangup();

  // Past the Esc of a sequence, or the prefix of a pointer report: what follows belongs to
  // it until the gap has passed.
  bool AwaitingRest() const { return escapes_.inside_sequence() || sgr_.active() || x10_.active(); }
  // How long until a rest awaited is given up.
  int64_t MsUntilRestGivenUp(int64_t now_ms) const;

  bool hangup() const { return hangup_; }
  bool pointer() const { return pointer_; }

 private:
  // The rest was too long in coming: what was held is dropped, and what comes next is keys.
  void DropUnfinished(std::vector<ConsoleEvent>& events);
  // Runs one step of the escape filter and decodes what it lets through.
  template <typename Step>
  void PassCharacters(Step step, std::vector<ConsoleEvent>& events);
  void PushKey(std::string key, std::vector<ConsoleEvent>& events);
  void PushMouse(const std::vector<MouseEvent>& reports, std::vector<ConsoleEvent>& events);
  // Feeds a character to a report in progress; false when it is no part of one.
  template <typename Parser>
  bool FeedReport(Parser& parser, char32_t ch, std::vector<ConsoleEvent>& events);
  void HandleCharacter(char32_t ch, std::vector<ConsoleEvent>& events);
  void HandleKeyCode(int code, std::vector<ConsoleEvent>& events, bool& resized);

  WINDOW* pad_ = nullptr;
  bool pointer_ = false;
  bool hangup_ = false;
  int empty_reads_ = 0;
  std::unordered_map<int, int> key_aliases_;
  SgrReportParser sgr_;
  X10ReportParser x10_;
  EscapeFilter escapes_;
  int64_t rest_awaited_since_ = 0;  // of an escape sequence or a pointer report
  PointerState pointer_state_;
};

}  // namespace korvane::platform::host
