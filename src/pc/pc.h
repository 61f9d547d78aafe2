// The emulated PC the system runs on: video memory and BIOS, keyboard buffer, mouse driver,
// clock and generator, DOS files, the command shell, shown on a host console.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/console.h"
#include "dos/dos_files.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/video_memory.h"

namespace korvane::platform {

class TonePlayer;

// Thrown to end the program from wherever it stands; main() restores the terminal.
struct ProgramExit {
  int status = 0;
};

struct PcOptions {
  bool mono_adapter = false;
  std::string command_tail;  // the DOS command-line text, as given
};

class Pc {
 public:
  // A wait on the host that ends only when something arrives (a key, a pointer report, a
  // signal, a resize) or the host's own screen needs it (blinking).
  static constexpr int kUntilInput = -1;

  Pc(Console& console, Clock& clock, Generator generator, GameDirectory files,
     PcOptions options = {});
  ~Pc();

  VideoMemory video;
  Bios bios;
  KeyboardBuffer keyboard;
  MouseDriver mouse;
  Clock& clock;
  Generator rng;
  GameDirectory files;

  Console& console() { return console_; }

  // The command-line text as the system reads it: leading blanks dropped, a..z in capitals.
  std::string CommandTail() const;

  // Keyboard read as the system polls it: the oldest waiting key, else "" once the host has
  // brought something (the system's loops do nothing but poll until then, so the read sleeps
  // on the host instead of spinning). Pointer reports not yet read by a loop that reads the
  // buttons end the wait at once, so no click waits for the next event.
  std::string InKey();
  // The same without the wait: only a key that was waiting already.
  std::string InKeyNow();
  // Mouse buttons now, taking the host's reports first (and sleeping on the host while a
  // button is held and no report is there: the loop waits for its release).
  void MouseButtons(int& left, int& right);
  // Takes what the host has sent, waiting up to timeout_ms (kUntilInput: no limit) when
  // nothing is there yet.
  void Pump(int timeout_ms);

  // Shows the visual page on the host if it changed; with nothing written since the last
  // time, nothing is even compared.
  void Present();
  // Pause: the screen is presented first, so what was drawn is seen during the wait.
  void SleepMicroseconds(int64_t microseconds);
  // Pace of one cell stored during a horizontal retrace on a colour adapter.
  void RetraceCell();
  void SetMonochromeDisplay(bool mono) { mono_display_ = mono; }

  // Runs the user's shell on the terminal; false when it could not be started.
  bool RunShell();
  // What RunShell starts once the terminal is handed over (tests put a stand-in here).
  std::function<bool()> shell_program;

  // Ends the program at once (throws ProgramExit).
  [[noreturn]] void EndProgram(int status);

  // Plays a text in the music notation (screen presented first); silent without a player.
  void PlayMusic(std::string_view music);
  // The tone player, when one is attached.
  TonePlayer* tones() { return tones_.get(); }
  void AttachTones(std::unique_ptr<TonePlayer> tones);

  Frame CurrentFrame() const;

 private:
  // Everything a frame is made of, as change counts: equal counts, equal frame.
  struct FrameSource {
    uint64_t cells = 0;
    int page = 0;
    uint64_t bios = 0;
    uint64_t mouse = 0;
    bool monochrome = false;
    bool operator==(const FrameSource&) const = default;
  };
  FrameSource CurrentSource() const;

  Console& console_;
  PcOptions options_;
  bool mono_display_ = false;
  bool has_presented_ = false;
  Frame presented_;
  FrameSource presented_source_;
  bool mouse_read_ = false;    // a loop has read the buttons since the last key read
  int64_t retrace_paced_until_us_ = 0;  // on the clock's monotonic microseconds
  std::unique_ptr<TonePlayer> tones_;
};

}  // namespace korvane::platform
