/*
 * Turns what ncurses reads from the pad into key and pointer events. WaitForInput sleeps until
 * there is something to read, and Drain then reads until the pad has no more; key codes and
 * characters take separate paths. Characters go first to a pointer report in progress, then
 * through the escape filter, and come out as keys. A shared start time limits how long an
 * unfinished sequence or report may hold characters back. RegisterKeys has to run before the
 * sequences it binds can arrive as key codes.
 */
#include "host/terminal/input_reader.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "host/terminal/key_decoder.h"
#include "host/terminal/steady_milliseconds.h"
#include "host/terminal/terminal_signals.h"
#include "host/terminal/terminal_strings.h"

namespace korvane::platform::host {

void InputReader::Start(WINDOW* pad, bool pointer, bool esc_comes_with_next_key) {
  pad_ = pad;
  pointer_ = pointer;
  escapes_ = EscapeFilter(esc_comes_with_next_key);
}

void InputReader::RegisterKeys() {
  // The pointer prefixes are ours even where the description binds them to the library's
  // mouse reader, which loses a press that arrives together with its release and waits
  // for the rest of an older-form report without a time limit.
  for (const ExtraSequence& e : ExtraSequences()) {
    const std::string text(e.text);
    const int bound = key_defined(text.c_str());
    switch (ClaimFor(e, bound)) {
      case Claim::kDefine: define_key(text.c_str(), e.code); break;
      // emplace keeps the first alias when several sequences share one bound code, while the named
      // keys below overwrite it.
      case Claim::kAlias: key_aliases_.emplace(bound, e.code); break;
      case Claim::kLeave: break;
    }
  }
  for (const NamedKey& k : NamedKeys()) {
    const std::string text = Capability(k.capability);
    if (text.empty()) continue;
    // A negative result means the text clashes with a longer bound sequence; it is then neither
    // defined nor aliased.
    const int bound = key_defined(text.c_str());
    if (bound == 0) define_key(text.c_str(), k.code);
    else if (bound > 0) key_aliases_[bound] = k.code;
  }
}

bool InputReader::WaitForInput(int timeout_ms) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_shared.wake_read, POLLIN, 0}};
  const int n = poll(fds, 2, timeout_ms);
  if (n <= 0) return false;
  // Left unread, the pipe would make the next poll return at once. A wake-up alone still returns
  // false.
  if (fds[1].revents & POLLIN) EmptyWakePipe();
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hangup_ = true;
  return fds[0].revents & POLLIN;
}

int64_t InputReader::MsUntilRestGivenUp(int64_t now_ms) const {
  // Drain gives up only when more than 100 ms have passed, hence the extra 1: awaited since 1000,
  // asked at 1040, the answer is 61.
  return std::max<int64_t>(rest_awaited_since_ + kSequenceGapMs + 1 - now_ms, 0);
}

void InputReader::DropUnfinished(std::vector<ConsoleEvent>& events) {
  sgr_.Cancel();
  x10_.Cancel();
  PassCharacters([&](std::u32string& out) { escapes_.Interrupt(out); }, events);
}

bool InputReader::Drain(std::vector<ConsoleEvent>& events, bool& resized) {
  bool consumed = false;
  // Checked before reading, so that newly typed characters are not swallowed by a sequence that
  // has expired.
  if (AwaitingRest() && NowMs() - rest_awaited_since_ > kSequenceGapMs) DropUnfinished(events);
  // At most 65536 reads a call, so endless input cannot keep the caller here.
  for (int guard = 0; guard < 1 << 16; ++guard) {
    wint_t ch = 0;
    const int r = wget_wch(pad_, &ch);
    if (r == ERR) break;
    consumed = true;
    empty_reads_ = 0;
    if (r == KEY_CODE_YES) {
      HandleKeyCode(int(ch), events, resized);
    } else {
      HandleCharacter(char32_t(ch), events);
    }
  }
  PassCharacters([&](std::u32string& out) { escapes_.EndOfInput(out); }, events);
  return consumed;
}

template <typename Step>
void InputReader::PassCharacters(Step step, std::vector<ConsoleEvent>& events) {
  std::u32string passed;
  const bool was_inside = escapes_.inside_sequence();
  step(passed);
  // The clock starts only on entering a sequence; later characters of it do not extend the wait.
  if (!was_inside && escapes_.inside_sequence()) rest_awaited_since_ = NowMs();
  for (const char32_t c : passed) PushKey(DecodeCharacter(c), events);
}

void InputReader::PushKey(std::string key, std::vector<ConsoleEvent>& events) {
  if (key.empty()) return;
  std::vector<MouseEvent> lost_release;
  // A lost release goes out before the key, so the program sees the button up first.
  pointer_state_.KeyArrived(NowMs(), lost_release);
  PushMouse(lost_release, events);
  // Ctrl+Z means nothing to any game or menu: it stops the program, as the shell expects.
  if (key == "\x1a") {
    g_shared.stop_requested = 1;
    Wake();
    return;
  }
  ConsoleEvent e;
  e.kind = ConsoleEvent::Kind::kKey;
  e.key = std::move(key);
  events.push_back(std::move(e));
}

void InputReader::PushMouse(const std::vector<MouseEvent>& reports,
                            std::vector<ConsoleEvent>& events) {
  // Reports are still parsed with the pointer off, which keeps their characters from turning into
  // keys.
  if (!pointer_) return;
  for (const MouseEvent& m : reports) {
    ConsoleEvent e;
    e.kind = ConsoleEvent::Kind::kMouse;
    e.mouse = m;
    events.push_back(e);
  }
}

template <typename Parser>
bool InputReader::FeedReport(Parser& parser, char32_t ch, std::vector<ConsoleEvent>& events) {
  if (!parser.active()) return false;
  switch (parser.Feed(ch)) {
    case ReportStep::kMore: return true;
    case ReportStep::kDone: {
      std::vector<MouseEvent> reports;
      pointer_state_.Apply(parser.report(), NowMs(), reports);
      PushMouse(reports, events);
      return true;
    }
    case ReportStep::kRejected: return false;
  }
  return false;
}

void InputReader::HandleCharacter(char32_t ch, std::vector<ConsoleEvent>& events) {
  if (FeedReport(sgr_, ch, events) || FeedReport(x10_, ch, events)) return;
  PassCharacters([&](std::u32string& out) { escapes_.Feed(ch, out); }, events);
}

void InputReader::HandleKeyCode(int code, std::vector<ConsoleEvent>& events, bool& resized) {
  // A key code cannot be part of a report or sequence, so it breaks off whatever was unfinished.
  // This also leaves at most one parser active.
  sgr_.Cancel();
  x10_.Cancel();
  PassCharacters([&](std::u32string& out) { escapes_.Interrupt(out); }, events);
  if (code == KEY_RESIZE) {
    resized = true;
    return;
  }
  if (code == kSgrMouseKey || code == kX10MouseKey) {
    if (code == kSgrMouseKey) sgr_.Start();
    else x10_.Start();
    rest_awaited_since_ = NowMs();
    return;
  }
  if (code == kFocusInKey) return;
  if (code == kFocusOutKey) {
    std::vector<MouseEvent> released;
    pointer_state_.ReleaseAll(released);
    PushMouse(released, events);
    return;
  }
  if (code == KEY_MOUSE) {  // a report form the library decoded itself
    MEVENT m;
    if (getmouse(&m) == OK) {
      std::vector<MouseEvent> reports;
      pointer_state_.ApplyLibraryEvent(m.bstate, m.x, m.y, NowMs(), reports);
      PushMouse(reports, events);
    }
    return;
  }
  if (auto it = key_aliases_.find(code); it != key_aliases_.end()) code = it->second;
  PushKey(DecodeKeyCode(code), events);
}

void InputReader::CheckHangup() {
  int available = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &available) == 0 && available == 0) {
    // Three empty checks in a row count as a hangup; a successful read in Drain starts the count
    // again.
    if (++empty_reads_ >= 3) hangup_ = true;
  } else {
    empty_reads_ = 0;
  }
}

}  // namespace korvane::platform::host
