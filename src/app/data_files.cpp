#include "app/data_files.h"

#include "app/missing_file.h"
#include "platform/memory_image.h"

namespace korvane::app {

void FileExists(Context& ctx, const std::string& name, int& exists) {
  exists = ctx.pc.files.FileExists(name) ? -1 : 0;
}

void LoadScreenImage(Context& ctx, const std::string& name, const std::string& missing_name) {
  int exists = 0;
  FileExists(ctx, name, exists);
  if (!exists) MissingFileError(ctx, missing_name);
  const auto bytes = ctx.pc.files.ReadDataFile(name);
  if (!bytes) MissingFileError(ctx, missing_name);
  const std::string refused = platform::LoadMemoryImage(ctx.pc.video, *bytes);
  if (!refused.empty()) UnloadableFileError(ctx, name, refused);
}

}  // namespace korvane::app
