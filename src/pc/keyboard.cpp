/*
 * Queues key texts in order, dropping new ones when full and empty ones because "" from Pop means
 * none.
 */
#include "pc/keyboard.h"

#include <utility>

namespace korvane::platform {

void KeyboardBuffer::Push(std::string key) {
  if (key.empty() || keys_.size() >= kCapacity) return;
  keys_.push_back(std::move(key));
}

std::string KeyboardBuffer::Pop() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace korvane::platform
