#include "host/terminal/terminal_renderer.h"

#define NCURSES_NOMACROS
#include <curses.h>

#include <climits>
#include <cstdlib>
#include <utility>

#include "host/terminal/final_screen.h"
#include "host/terminal/frame_cells.h"
#include "host/terminal/glyph_fallback.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/steady_milliseconds.h"
#include "host/terminal/terminal_locale.h"
#include "host/terminal/terminal_output.h"
#include "host/terminal/terminal_strings.h"
#include "pc/cp437.h"

namespace korvane::platform::host {
namespace {

constexpr int kBlinkHalfPeriodMs = 267;  // the CGA blinks at about 1.9 Hz

bool BlinkOn(int64_t now_ms) { return (now_ms / kBlinkHalfPeriodMs) % 2 == 0; }

bool ValidString(const char* s) { return s != nullptr && s != reinterpret_cast<char*>(-1) && *s; }

}  // namespace

void TerminalRenderer::Prepare(int colours) {
  colours_ = colours;
  shape_format_ = Capability("Ss");
  shape_reset_ = Capability("Se");
  PrepareGlyphs();
  screen_log_.Open(std::getenv("KORVANE_SCREEN_LOG"), {glyph_bytes_, line_drawing_, utf8_},
                   {utf8_ ? glyph_bytes_ : plain_bytes_, {}, utf8_});
  TerminalStrings strings = DescriptionStrings();
  writer_ = std::make_unique<ScreenWriter>(std::move(strings), glyph_bytes_, line_drawing_);
}

// In UTF-8 every glyph is itself. Otherwise a glyph goes as its byte in the locale's
// encoding where it has one, a frame or box glyph in the terminal's line-drawing set (the
// library falls back to ASCII where the terminal has none), anything else as a plain
// stand-in.
void TerminalRenderer::PrepareGlyphs() {
  utf8_ = LocaleIsUtf8();
  for (int b = 0; b < 256; ++b) {
    const char32_t u = Cp437ToUnicode(uint8_t(b));
    std::string& bytes = glyph_bytes_[std::size_t(b)];
    if (u < 0x20) {
      bytes.assign(1, ' ');
    } else if (utf8_) {
      bytes = Utf8Encode(u);
    } else if (const int byte = LocaleByte(u); byte >= 0) {
      bytes = std::string(1, char(byte));
    } else if (const char key = LineDrawingKey(uint8_t(b))) {
      const chtype acs = NCURSES_ACS(key);
      bytes = std::string(1, char(acs & A_CHARTEXT));
      line_drawing_[std::size_t(b)] = (acs & A_ALTCHARSET) != 0;
    } else {
      bytes = std::string(1, PlainStandIn(uint8_t(b)));
    }
  }
  if (!utf8_) plain_bytes_ = PlainGlyphBytes();
}

// The screen: the page at the top-left, the rest black (or the default background for a
// monochrome display, which shows no colours).
void TerminalRenderer::Draw(const Frame& frame, bool full, bool keep_pointer) {
  if (writer_->rows() != LINES || writer_->columns() != COLS) writer_->Resize(LINES, COLS);
  if (full) writer_->Forget();
  Frame f = frame;
  pointer_kept_ = keep_pointer && !f.mouse_cursor_visible && pointer_drawn_;
  if (pointer_kept_) {
    f.mouse_cursor_visible = true;
    f.mouse_row = pointer_row_;
    f.mouse_column = pointer_column_;
  }
  pointer_drawn_ = f.mouse_cursor_visible;
  pointer_row_ = f.mouse_row;
  pointer_column_ = f.mouse_column;
  const bool phase = BlinkOn(NowMs());
  const bool any_blink = FrameCells(f, colours_, phase, LINES, COLS, target_);
  blink_on_screen_ = any_blink;
  drawn_phase_ = phase;
  std::string out;
  writer_->Update(target_, out);
  PlaceCursor(f, out);
  screen_log_.Live(target_, LINES, COLS, cursor_mode_, f.cursor_row - 1, f.cursor_column - 1);
  WriteAll(out);
  SendCursorShape();
}

void TerminalRenderer::PlaceCursor(const Frame& f, std::string& out) {
  const bool on_page = f.cursor_row >= 1 && f.cursor_row <= kRows && f.cursor_column >= 1 &&
                       f.cursor_column <= kColumns;
  // A shape starting at scan line 4 or lower is the thin underline; higher up, a block.
  const int mode = f.cursor_visible && on_page ? (f.cursor_start >= 4 ? 1 : 2) : 0;
  writer_->PlaceCursor(mode, f.cursor_row - 1, f.cursor_column - 1, out);
  cursor_mode_ = mode;
}

void TerminalRenderer::SendCursorShape() {
  if (shape_format_.empty() || cursor_mode_ == 0) return;
  const int shape = cursor_mode_ == 1 ? 3 : 1;
  if (shape == cursor_shape_) return;
  const char* bytes = tiparm(shape_format_.c_str(), shape);
  if (ValidString(bytes)) WriteAll(bytes);
  cursor_shape_ = shape;
}

void TerminalRenderer::ResetCursorShape() {
  if (cursor_shape_ != 0) WriteAll(shape_reset_);
  cursor_shape_ = 0;
}

void TerminalRenderer::ShowSizeNotice() {
  std::string out;
  writer_->ResetModes(out);
  writer_->PlaceCursor(0, 0, 0, out);
  WriteAll(out);
  writer_->Forget();
  cursor_mode_ = 0;
  clearok(curscr, TRUE);
  erase();
  for (const NoticeLine& line : SizeNoticeLines(LINES, COLS))
    mvaddnstr(line.row, line.column, line.text.c_str(), int(line.text.size()));
  refresh();
}

void TerminalRenderer::LeaveModes() {
  std::string out;
  writer_->ResetModes(out);
  WriteAll(out);
  writer_->Forget();
}

bool TerminalRenderer::BlinkDue(int64_t now_ms) const {
  return blink_on_screen_ && BlinkOn(now_ms) != drawn_phase_;
}

int64_t TerminalRenderer::MsToNextToggle(int64_t now_ms) const {
  if (!blink_on_screen_) return INT64_MAX;
  return (now_ms / kBlinkHalfPeriodMs + 1) * kBlinkHalfPeriodMs - now_ms;
}

std::string TerminalRenderer::FinalScreenText(const Frame& frame) const {
  return host::FinalScreenText(frame, colours_, utf8_ ? nullptr : &plain_bytes_);
}

}  // namespace korvane::platform::host
