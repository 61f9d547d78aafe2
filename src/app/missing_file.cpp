#include "app/missing_file.h"

#include <string>
#include <vector>

#include "input/mouse.h"
#include "screen/attr.h"
#include "screen/direct_write.h"

namespace korvane::app {
namespace {
constexpr int kExitMissingFile = 1;
constexpr int kWidth = 80;

// A text broken between words into rows of the screen's width (a word longer than a row is
// cut where the row ends).
std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  std::string rest = text;
  while (rest.size() > std::size_t(kWidth)) {
    std::size_t cut = rest.rfind(' ', kWidth);
    if (cut == std::string::npos || cut == 0) cut = kWidth;
    rows.push_back(rest.substr(0, cut));
    rest.erase(0, rest[cut] == ' ' ? cut + 1 : cut);
  }
  rows.push_back(rest);
  return rows;
}

// The first line stands on row 3 and the second below it; a line too long for one row goes
// on over the next, so that the whole message is read. Notes follow after a blank row, and
// the cursor comes two rows lower.
[[noreturn]] void ShowErrorAndEnd(Context& ctx, const std::string& line3,
                                  const std::string& line4,
                                  const std::vector<std::string>& notes = {}) {
  if (ctx.mouse_on) input::MouseHide(ctx);
  ctx.pc.bios.ClearScreen();
  screen::WriteText(ctx, "Korvane error:", 1, 1, screen::kErrorTitleAttr, 0);
  int row = 3;
  for (const std::string& line : {line3, line4})
    for (const std::string& part : Rows(line))
      screen::WriteText(ctx, part, row++, 1, screen::kErrorTextAttr, 0);
  if (!notes.empty()) ++row;
  for (const std::string& note : notes)
    for (const std::string& part : Rows(note))
      screen::WriteText(ctx, part, row++, 1, screen::kErrorNoteAttr, 0);
  ctx.pc.bios.Locate(row + 1, 1);
  ctx.pc.bios.SetCursorVisible(true);  // the shell prompt comes back here
  ctx.pc.EndProgram(kExitMissingFile);
}

// Where the data files were looked for, so that the user can put them there or say where.
std::vector<std::string> WhereILooked(const platform::GameDirectory& files) {
  if (files.searched().empty()) return {};
  std::string folders;
  for (const auto& folder : files.searched())
    folders += (folders.empty() ? "" : ", ") + folder.string();
  if (files.named_by_variable())
    return {"I looked in " + folders + ", the folder KORVANE_HOME names.",
            "Unset KORVANE_HOME, or set it to the folder that holds the data files."};
  return {"I looked in: " + folders + ".",
          "KORVANE_HOME=folder names another folder to look in."};
}
}  // namespace

void MissingFileError(Context& ctx, const std::string& name) {
  // With KORVANE_HOME set the working directory was never looked in, so it is not named.
  const char* where = ctx.pc.files.named_by_variable() ? "the folder KORVANE_HOME names"
                                                       : "the current directory";
  ShowErrorAndEnd(ctx, "I could not find the file " + name + " in " + where + ".",
                  "Please make sure that the file is present, then re-run Korvane.",
                  WhereILooked(ctx.pc.files));
}

void UnloadableFileError(Context& ctx, const std::string& name, const std::string& reason) {
  ShowErrorAndEnd(ctx, "I could not load the file " + name + ": " + reason + ".",
                  "Please replace it with a good copy, then re-run Korvane.");
}

}  // namespace korvane::app
