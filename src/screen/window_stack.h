// The window stack: at most four saved rectangles of a page, strictly nested.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace korvane::screen {

struct ScreenContext;

struct WindowStack {
  static constexpr int kSlots = 4;
  int window_depth = 0;
  std::array<std::vector<uint16_t>, kSlots> slots;
};

// A fifth nested window prints "Out of Bar Handles !!!" and ends the program.
void OpenWindow(ScreenContext& ctx, int top, int left, int bottom, int right, int page);
void CloseWindow(ScreenContext& ctx, int top, int left, int bottom, int right, int page);

}  // namespace korvane::screen
