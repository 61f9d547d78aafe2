/*
 * Plays a script of input to the program and keeps what it presents. The Queue methods append
 * batches, and a Poll takes at most one from the front, so the batch boundaries decide which
 * events the program sees together. Once the batches run out, empty reads are counted until Poll
 * throws, which ends a program that would otherwise wait forever.
 */
#include "support/scripted_console.h"

#include <utility>

namespace korvane::platform {

namespace {
ConsoleEvent KeyEvent(std::string key) {
  ConsoleEvent e;
  e.kind = ConsoleEvent::Kind::kKey;
  e.key = std::move(key);
  return e;
}
ConsoleEvent MouseReport(int row, int column, int buttons) {
  ConsoleEvent e;
  e.kind = ConsoleEvent::Kind::kMouse;
  e.mouse = MouseEvent{buttons, column, row};
  return e;
}
}  // namespace

void ScriptedConsole::QueueKey(std::string key) {
  batches_.push_back(Batch{{KeyEvent(std::move(key))}, {}});
}

void ScriptedConsole::QueueKeyDuringAWait(std::string key) {
  batches_.push_back(Batch{{KeyEvent(std::move(key))}, {}, true});
}

void ScriptedConsole::QueueKeys(std::string_view chars) {
  for (char c : chars) QueueKey(std::string(1, c));
}

void ScriptedConsole::QueueTogether(const std::vector<std::string>& keys) {
  Batch b;
  for (const auto& k : keys) b.events.push_back(KeyEvent(k));
  batches_.push_back(std::move(b));
}

void ScriptedConsole::QueueClick(int row, int column, int buttons) {
  batches_.push_back(Batch{{MouseReport(row, column, buttons), MouseReport(row, column, 0)}, {}});
}

void ScriptedConsole::QueueMouse(int row, int column, int buttons) {
  batches_.push_back(Batch{{MouseReport(row, column, buttons)}, {}});
}

void ScriptedConsole::QueueIdle(int reads) {
  // An empty batch uses up one read and delivers nothing. As part of the script it does not count
  // toward idle_limit.
  for (int i = 0; i < reads; ++i) batches_.push_back(Batch{});
}

void ScriptedConsole::QueueTerminate(int status) {
  ConsoleEvent e;
  e.kind = ConsoleEvent::Kind::kTerminate;
  e.status = status;
  batches_.push_back(Batch{{e}, {}});
}

void ScriptedConsole::QueueAction(std::function<void()> action) {
  batches_.push_back(Batch{{}, std::move(action)});
}

void ScriptedConsole::Present(const Frame& frame) {
  last_ = frame;
  ++presents_;
  if (on_present) on_present(frame);
}

void ScriptedConsole::Poll(int timeout_ms, std::vector<ConsoleEvent>& events) {
  waits_.push_back(timeout_ms);
  // The batch stays at the front, holding back everything queued after it, until a read comes with
  // a timeout other than 0.
  if (!batches_.empty() && batches_.front().during_a_wait && timeout_ms == 0) return;
  if (batches_.empty()) {
    // With a limit of 200, 200 empty reads in a row return and the next one throws.
    if (++idle_reads_ > idle_limit) throw ScriptExhausted();
    return;
  }
  idle_reads_ = 0;
  // Taken off the queue before its action runs, so the action can queue more input, which lands at
  // the end of the script.
  Batch b = std::move(batches_.front());
  batches_.pop_front();
  if (b.action) b.action();
  for (auto& e : b.events) events.push_back(std::move(e));
}

void ScriptedConsole::Suspend() {
  ++suspends_;
  if (on_suspend) on_suspend();
}

void ScriptedConsole::Resume() { ++resumes_; }

void ScriptedConsole::Close(const Frame& last) {
  last_ = last;
  closed_ = true;
}

}  // namespace korvane::platform
