// An output stream that takes so many bytes and then fails as a full disk does (errno
// ENOSPC), to see what a command does when its output cannot be written.
#pragma once
#include <cerrno>
#include <ostream>
#include <streambuf>
#include <string>

namespace korvane::testing {

class FullOutput : public std::ostream {
 public:
  explicit FullOutput(std::size_t room) : std::ostream(&buffer_), buffer_(room) {}
  const std::string& written() const { return buffer_.written; }

 private:
  struct Buffer : std::streambuf {
    explicit Buffer(std::size_t room) : room(room) {}
    int_type overflow(int_type c) override {
      if (c == traits_type::eof()) return traits_type::not_eof(c);
      if (written.size() >= room) {
        errno = ENOSPC;
        return traits_type::eof();
      }
      written += traits_type::to_char_type(c);
      return c;
    }
    std::size_t room;
    std::string written;
  };
  Buffer buffer_;
};

}  // namespace korvane::testing
