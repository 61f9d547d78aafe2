// Draws frames on the terminal from what it shows: the page at the top-left in the glyphs its
// locale can show and CGA colours, the pointer, the text cursor and its shape, blinking cells
// by our own timer; and the size notice, drawn by ncurses.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/terminal/screen_log.h"
#include "host/terminal/screen_writer.h"
#include "pc/console.h"

namespace korvane::platform::host {

class TerminalRenderer {
 public:
  // Once the screen is set up: glyphs for the locale, the screen log, the writer.
  void Prepare(int colours);

  // Draws the frame, sending only what changed (full: every cell). keep_pointer: a pointer
  // hidden since the last frame stays where it was drawn. The system hides it around its
  // drawing after every key and shows it again before the next read, so the hide takes effect
  // only once a read waits for input, and the two fold into one frame.
  void Draw(const Frame& frame, bool full, bool keep_pointer);
  // Drawn by the library, over whatever the writer left: plain modes first, and every cell.
  void ShowSizeNotice();
  // Plain modes for the library's way out, and what the terminal shows forgotten.
  void LeaveModes();
  // Hands the terminal's cursor shape back.
  void ResetCursorShape();

  void Resize(int rows, int columns) { writer_->Resize(rows, columns); }
  void Forget() { writer_->Forget(); }
  void CursorHidden() { cursor_mode_ = 0; }
  void CursorUnknown() { cursor_mode_ = -1; }

  // A pointer hidden in the last frame is still drawn, to be taken away at the next read.
  bool pointer_kept() const { return pointer_kept_; }
  // Whether blinking cells are shown in the other phase than the clock's now.
  bool BlinkDue(int64_t now_ms) const;
  // Until the blink's next toggle; no limit when nothing blinks.
  int64_t MsToNextToggle(int64_t now_ms) const;

  // The frame as the terminal's normal screen keeps it once the program has let go.
  std::string FinalScreenText(const Frame& frame) const;
  void LogFinal(LoggedState state, const Frame& frame) { screen_log_.Final(state, frame, colours_); }
  const std::string& shape_reset() const { return shape_reset_; }

 private:
  void PrepareGlyphs();
  void PlaceCursor(const Frame& f, std::string& out);
  // The cursor's real shape, where the terminal can set it: a blinking underline for the
  // thin cursor, a blinking block otherwise, as the PC shows them.
  void SendCursorShape();

  int colours_ = 0;
  // Every code page 437 glyph as this terminal's locale can show it: the bytes to write, and
  // whether they go in the terminal's line-drawing set.
  std::array<std::string, 256> glyph_bytes_;
  std::array<bool, 256> line_drawing_{};
  bool utf8_ = true;
  std::array<std::string, 256> plain_bytes_;  // for the final screen outside UTF-8

  std::unique_ptr<ScreenWriter> writer_;
  std::vector<ScreenCell> target_;
  ScreenLog screen_log_;  // every screen sent, for checking a terminal
  bool pointer_drawn_ = false;  // and where
  int pointer_row_ = 0, pointer_column_ = 0;
  bool pointer_kept_ = false;  // drawn, though the last frame hides it
  bool blink_on_screen_ = false;
  bool drawn_phase_ = true;
  int cursor_mode_ = -1;
  std::string shape_format_;  // DECSCUSR where the description has it (Ss), and its reset (Se)
  std::string shape_reset_;
  int cursor_shape_ = 0;      // the shape last sent; 0 none
};

}  // namespace korvane::platform::host
