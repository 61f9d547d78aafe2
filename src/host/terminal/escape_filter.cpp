#include "host/terminal/escape_filter.h"

namespace korvane::platform::host {
namespace {

constexpr char32_t kEsc = 0x1B;
constexpr char32_t kBel = 0x07;

bool IsParameterOrIntermediate(char32_t ch) { return ch >= 0x20 && ch <= 0x3F; }
bool IsFinal(char32_t ch) { return ch >= 0x40 && ch <= 0x7E; }
bool IsStringIntroducer(char32_t ch) {
  return ch == ']' || ch == 'P' || ch == 'X' || ch == '^' || ch == '_';
}

}  // namespace

void EscapeFilter::Start(char32_t ch, std::u32string& out) {
  if (ch == kEsc) {
    state_ = State::kEsc;
  } else {
    out += ch;
  }
}

void EscapeFilter::Feed(char32_t ch, std::u32string& out) {
  switch (state_) {
    case State::kText:
      Start(ch, out);
      return;
    case State::kEsc:
      if (ch == '[') {
        state_ = State::kCsiFirst;
      } else if (ch == 'O') {
        state_ = State::kOneFinal;
      } else if (IsStringIntroducer(ch)) {
        state_ = State::kString;
      } else if (esc_comes_with_next_key_ && ch >= 0x20 && ch <= 0x7E) {
        out += kEsc;
        Drop();
        Start(ch, out);
      } else if (ch >= 0x20 && ch <= 0x2F) {
        state_ = State::kIntermediate;
      } else if (ch >= 0x30 && ch <= 0x7E) {
        Drop();  // Esc and one character: Alt with a key, or a two-byte sequence
      } else {
        // A control character, Delete or a character beyond ASCII: the Esc was a key.
        out += kEsc;
        Drop();
        Start(ch, out);
      }
      return;
    case State::kCsiFirst:
      if (ch == '[') {
        state_ = State::kOneFinal;
        return;
      }
      state_ = State::kCsi;
      [[fallthrough]];
    case State::kCsi:
    case State::kOneFinal:
    case State::kIntermediate: {
      const bool intermediate = state_ == State::kIntermediate;
      const bool more = intermediate ? ch >= 0x20 && ch <= 0x2F : IsParameterOrIntermediate(ch);
      const bool final = intermediate ? ch >= 0x30 && ch <= 0x7E : IsFinal(ch);
      if (final) {
        Drop();
      } else if (more) {
        // more of it
      } else {
        // No part of any sequence: what was held goes, and the character counts by itself.
        Drop();
        Start(ch, out);
      }
      return;
    }
    case State::kString:
      if (ch == kBel) {
        Drop();
      } else if (ch == kEsc) {
        state_ = State::kStringEsc;
      }
      return;
    case State::kStringEsc:
      if (ch == '\\') {
        Drop();
      } else {
        // The string ended without its terminator; this Esc begins what comes next.
        state_ = State::kEsc;
        Feed(ch, out);
      }
      return;
  }
}

void EscapeFilter::EndOfInput(std::u32string& out) {
  if (state_ == State::kEsc) {
    out += kEsc;
    Drop();
  }
}

void EscapeFilter::Interrupt(std::u32string& out) {
  if (state_ == State::kEsc) out += kEsc;
  Drop();
}

}  // namespace korvane::platform::host
