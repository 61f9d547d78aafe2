// A console for tests: input comes from a script of batches (each batch is what one read of
// the terminal would bring), and every presented frame is kept.
#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/console.h"

namespace korvane::platform {

// The program waited for input after the script ran out.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the scripted console ran out of input") {}
};

class ScriptedConsole final : public Console {
 public:
  explicit ScriptedConsole(bool pointer = true) : pointer_(pointer) {}

  // Each call is one read of its own.
  void QueueKey(std::string key);
  // A key that arrives while the program waits: a read that does not wait finds nothing yet.
  void QueueKeyDuringAWait(std::string key);
  // One read per character.
  void QueueKeys(std::string_view chars);
  // Several keys that arrive together (type-ahead).
  void QueueTogether(const std::vector<std::string>& keys);
  // A press and its release at a cell, arriving in one read.
  void QueueClick(int row, int column, int buttons = 1);
  // A single pointer report (a press, a release or a move) as a read of its own.
  void QueueMouse(int row, int column, int buttons);
  // Nothing arrives for this many reads.
  void QueueIdle(int reads);
  // The host is told to stop.
  void QueueTerminate(int status);
  // Runs when the program's read reaches this point of the script.
  void QueueAction(std::function<void()> action);
  bool script_done() const { return batches_.empty(); }

  void Present(const Frame& frame) override;
  void Poll(int timeout_ms, std::vector<ConsoleEvent>& events) override;
  bool HasPointer() override { return pointer_; }
  bool ShowsColours() override { return shows_colours_; }
  void SetShowsColours(bool shows) { shows_colours_ = shows; }
  void Suspend() override;
  void Resume() override;
  void Close(const Frame& last) override;

  const Frame& last_frame() const { return last_; }
  int presents() const { return presents_; }
  int suspends() const { return suspends_; }
  int resumes() const { return resumes_; }
  bool closed() const { return closed_; }
  // The timeout of every read, in order (Pc::kUntilInput for a wait without limit).
  const std::vector<int>& waits() const { return waits_; }
  // Runs at every frame presented, after it is kept.
  std::function<void(const Frame&)> on_present;
  // Runs while the program is suspended for a child (the shell).
  std::function<void()> on_suspend;
  // Consecutive empty reads allowed once the script is done, before ScriptExhausted.
  int idle_limit = 200;

 private:
  struct Batch {
    std::vector<ConsoleEvent> events;
    std::function<void()> action;
    bool during_a_wait = false;
  };
  bool pointer_;
  bool shows_colours_ = true;
  std::deque<Batch> batches_;
  Frame last_;
  int presents_ = 0;
  int suspends_ = 0;
  int resumes_ = 0;
  int idle_reads_ = 0;
  bool closed_ = false;
  std::vector<int> waits_;
};

}  // namespace korvane::platform
