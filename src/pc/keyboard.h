// The BIOS type-ahead buffer. A key text is one character for an ordinary key, or
// character 0 followed by the scan code for an extended key.
#pragma once
#include <cstddef>
#include <deque>
#include <string>

namespace korvane::platform {

class KeyboardBuffer {
 public:
  // Holds far more than the PC's fifteen keys: a paste into the terminal must not be cut.
  static constexpr std::size_t kCapacity = 256;

  void Push(std::string key);
  // The oldest waiting key, used up; "" when none is waiting.
  std::string Pop();
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

// Scan codes of the extended keys the system knows.
namespace scan {
inline constexpr char kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40,
                      kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44, kHome = 0x47, kUp = 0x48,
                      kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D, kEnd = 0x4F, kDown = 0x50,
                      kPgDn = 0x51, kIns = 0x52, kDel = 0x53, kCtrlLeft = 0x73,
                      kCtrlRight = 0x74, kF11 = char(0x85), kF12 = char(0x86);
}  // namespace scan

inline std::string ExtendedKey(char scan_code) { return std::string{'\0', scan_code}; }

}  // namespace korvane::platform
