// A fresh emulated PC on a scripted console with a virtual clock, and the whole shared
// context on it: what every unit test builds on.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/context.h"
#include "pc/clock.h"
#include "pc/pc.h"
#include "support/scripted_console.h"

namespace korvane::testing {

struct TestPcOptions {
  bool pointer = true;        // the host reports a pointer (a mouse driver is present)
  bool mono_adapter = false;  // the emulated PC has a monochrome adapter
  std::string command_tail{};
  std::filesystem::path data_dir = KORVANE_DATA_DIR;  // the built data files
  std::filesystem::path scores_dir{};                 // default: a fresh temporary folder
  uint64_t seed = 1;
};

// A fresh folder under the system's temporary directory, removed with everything in it.
struct TempFolder {
  explicit TempFolder(const std::string& prefix = "korvane");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path path;
};

class TestPc {
 public:
  explicit TestPc(TestPcOptions options = {});
  ~TestPc();

  platform::ScriptedConsole console;
  platform::VirtualClock clock;
  std::unique_ptr<platform::Pc> pc;
  std::unique_ptr<app::Context> ctx;
  std::filesystem::path scores_dir;

  // A key and a click each in a polling pass of their own, as a person's input arrives: a pass
  // reads the console more than once, and a click replaces a key read in the same pass.
  void Key(const std::string& key);
  void Click(int row, int column);

  // Characters of row (1-based), columns from..to inclusive, of a page.
  std::string Text(int row, int from = 1, int to = 80, int page = 0) const;
  uint8_t Attr(int row, int column, int page = 0) const;
  uint8_t Char(int row, int column, int page = 0) const;

 private:
  std::unique_ptr<TempFolder> own_scores_dir_;
};

// A page as text: 25 lines of glyphs (UTF-8, code page 437) then 25 lines of attributes in hex.
std::string DumpPage(const platform::VideoMemory& video, int page = 0);
// Compares a page with tests/golden/<name>.txt; with KORVANE_UPDATE_GOLDEN=1 rewrites the file.
// Returns "" when equal, else a description of the first differences.
std::string CompareGolden(const platform::VideoMemory& video, const std::string& name,
                          int page = 0);

}  // namespace korvane::testing
