/*
 * Tests for a data file and loads screen images into page 0 of video memory. LoadScreenImage
 * returns only when the image is loaded: each failure goes to an error routine that shows its
 * message and ends the program.
 */
#include "app/data_files.h"

#include <cstdint>
#include <string>

#include "app/missing_file.h"
#include "pc/memory_image.h"

namespace korvane::app {

void FileExists(Context& ctx, const std::string& name, int& exists) {
  exists = ctx.pc.files.FileExists(name) ? -1 : 0;
}

void LoadScreenImage(Context& ctx, const std::string& name, const std::string& missing_name) {
  int exists = 0;
  FileExists(ctx, name, exists);
  if (!exists) MissingFileError(ctx, missing_name);
  std::uintmax_t too_long = 0;
  const auto bytes = ctx.pc.files.ReadDataFile(name, platform::kLargestMemoryImage, &too_long);
  // Tested before the empty result below, so that a file over the limit is told by its length and
  // not as missing.
  if (too_long > 0)
    UnloadableFileError(ctx, name,
                        "it is " + std::to_string(too_long) + " bytes long, more than the " +
                            std::to_string(platform::kLargestMemoryImage) +
                            " of any screen image");
  if (!bytes) MissingFileError(ctx, missing_name);
  // Screen images and help screens are all shown on page 0.
  const std::string refused = platform::LoadMemoryImage(ctx.pc.video, *bytes, 0);
  if (!refused.empty()) UnloadableFileError(ctx, name, refused);
}

}  // namespace korvane::app
