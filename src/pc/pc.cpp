#include "pc/pc.h"

#include <algorithm>
#include <vector>

#include "dos/ascii_case.h"
#include "dos/shell.h"
#include "pc/tone_player.h"

namespace korvane::platform {

Pc::Pc(Console& console, Clock& clock_in, Generator generator, GameDirectory files_in,
       PcOptions options)
    : video(options.mono_adapter),
      bios(video),
      clock(clock_in),
      rng(generator),
      files(std::move(files_in)),
      console_(console),
      options_(std::move(options)) {
  mouse.SetInstalled(console_.HasPointer());
}

Pc::~Pc() = default;

void Pc::AttachTones(std::unique_ptr<TonePlayer> tones) { tones_ = std::move(tones); }

std::string Pc::CommandTail() const {
  const std::size_t first = options_.command_tail.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return AsciiUpper(options_.command_tail.substr(first));
}

Frame Pc::CurrentFrame() const {
  Frame f;
  const int page = bios.visual_page();
  for (int i = 0; i < kRows * kColumns; ++i) f.cells[i] = video.GetCellAt(page, i);
  const CursorState c = bios.cursor(page);
  f.cursor_visible = bios.cursor_visible();
  f.cursor_row = c.row;
  f.cursor_column = c.column;
  f.cursor_start = bios.cursor_start();
  f.cursor_end = bios.cursor_end();
  f.mouse_cursor_visible = mouse.cursor_visible() && mouse.position_reported();
  f.mouse_row = mouse.cursor_row();
  f.mouse_column = mouse.cursor_column();
  f.monochrome = mono_display_ || video.mono_adapter();
  return f;
}

Pc::FrameSource Pc::CurrentSource() const {
  const int page = bios.visual_page();
  return FrameSource{video.writes(page), page, bios.changes(), mouse.changes(),
                     mono_display_ || video.mono_adapter()};
}

void Pc::Present() {
  const FrameSource source = CurrentSource();
  if (has_presented_ && source == presented_source_) return;
  presented_source_ = source;
  Frame f = CurrentFrame();
  if (has_presented_ && f == presented_) return;  // written over with the same
  console_.Present(f);
  presented_ = f;
  has_presented_ = true;
}

void Pc::Pump(int timeout_ms) {
  Present();
  std::vector<ConsoleEvent> events;
  console_.Poll(timeout_ms, events);
  if (events.empty()) return;
  for (ConsoleEvent& e : events) {
    switch (e.kind) {
      case ConsoleEvent::Kind::kKey: keyboard.Push(std::move(e.key)); break;
      case ConsoleEvent::Kind::kMouse: mouse.Feed(e.mouse); break;
      case ConsoleEvent::Kind::kResize: has_presented_ = false; break;
      case ConsoleEvent::Kind::kTerminate: EndProgram(e.status);
    }
  }
  Present();  // the pointer may have moved
}

std::string Pc::InKey() {
  // The wait returns as soon as anything arrives, so a key is never held up by it. Reports
  // nobody reads (the pointer switched off) must not keep it from sleeping.
  if (keyboard.empty()) Pump(mouse.has_pending() && mouse_read_ ? 0 : kUntilInput);
  mouse_read_ = false;
  return keyboard.Pop();
}

std::string Pc::InKeyNow() {
  if (keyboard.empty()) Pump(0);
  return keyboard.Pop();
}

void Pc::MouseButtons(int& left, int& right) {
  if (!mouse.has_pending()) Pump(0);
  // A loop waiting for a release reads only the buttons: it idles here, keys waiting or not.
  // With the buttons up the caller's key read does the idling.
  if (!mouse.has_pending() && mouse.button_held()) Pump(kUntilInput);
  mouse.Buttons(left, right);
  mouse_read_ = true;
}

void Pc::SleepMicroseconds(int64_t microseconds) {
  Present();
  clock.SleepMicroseconds(microseconds);
}

void Pc::PlayMusic(std::string_view music) {
  Present();
  if (tones_) tones_->Play(music);
}

void Pc::RetraceCell() {
  if (video.mono_adapter()) return;  // no snow, no wait
  constexpr int64_t kHorizontalRetraceUs = 64;
  constexpr int64_t kPresentEveryUs = 4000;
  // Cells stored in a burst (a box growing) are paced at one a retrace; time that passed
  // since the last paced cell (waiting for a key, say) has paid for the cells before it, so a
  // key that lights a label is not held up for the pace of a box drawn long ago.
  const int64_t now = clock.MonotonicMicroseconds();
  retrace_paced_until_us_ = std::max(retrace_paced_until_us_, now) + kHorizontalRetraceUs;
  if (retrace_paced_until_us_ - now >= kPresentEveryUs)
    SleepMicroseconds(retrace_paced_until_us_ - now);
}

bool Pc::RunShell() {
  Present();
  console_.Suspend();
  const bool started = shell_program ? shell_program() : RunInteractiveShell();
  console_.Resume();
  has_presented_ = false;  // the shell drew over everything
  Present();
  return started;
}

void Pc::EndProgram(int status) { throw ProgramExit{status}; }

}  // namespace korvane::platform
