// Between the terminal library and the key decoder. A sequence the library does not know
// reaches us as Esc and then its characters, which would read as the Esc key and a burst of
// letters (and Esc in the main menu leaves the program). Complete escape sequences are dropped
// whole here; only an Esc that nothing follows at once is the Esc key.
#pragma once
#include <string>

namespace korvane::platform::host {

class EscapeFilter {
 public:
  // esc_comes_with_next_key: an Esc and a character at once are the Esc key and that key, as
  // inside GNU screen, which sends an Esc it held back together with the key after it. Alt
  // with a key means nothing here, so nothing is lost; the introducers of the keys' and the
  // terminal's sequences still introduce them.
  explicit EscapeFilter(bool esc_comes_with_next_key = false)
      : esc_comes_with_next_key_(esc_comes_with_next_key) {}

  // A character read from the terminal; what passes (a held Esc first, when the character
  // shows it was a key of its own) is appended to out.
  void Feed(char32_t ch, std::u32string& out);
  // Nothing more is readable: a held Esc is the Esc key. An unfinished sequence is kept, for
  // its rest may still be on its way.
  void EndOfInput(std::u32string& out);
  // A key the library decoded comes between, or the rest was too long in coming (which also
  // keeps a sequence that never ends from swallowing the keys after it): a held Esc is the
  // Esc key and an unfinished sequence is dropped.
  void Interrupt(std::u32string& out);
  // Inside a sequence (past its Esc): what follows belongs to it.
  bool inside_sequence() const { return state_ != State::kText && state_ != State::kEsc; }

 private:
  enum class State {
    kText,        // outside any sequence
    kEsc,         // an Esc, held
    kCsi,         // Esc [ ... up to a final byte
    kCsiFirst,    // Esc [ just read: a second [ makes the Linux console's function keys
    kOneFinal,    // Esc O, Esc [ [: parameters, then one final byte
    kIntermediate,  // Esc and bytes 20..2F hex, up to a final byte
    kString,      // Esc ] / P / X / ^ / _ ... up to BEL or Esc backslash
    kStringEsc,   // an Esc inside a string
  };
  void Start(char32_t ch, std::u32string& out);
  void Drop() { state_ = State::kText; }

  bool esc_comes_with_next_key_ = false;
  State state_ = State::kText;
};

}  // namespace korvane::platform::host
