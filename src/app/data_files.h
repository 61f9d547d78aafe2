// The data files in the game directory: the presence test and the screen-image loading.
#pragma once
#include <string>

#include "app/context.h"

namespace korvane::app {

// exists = -1 when a file of that DOS name can be opened for reading, else 0.
void FileExists(Context& ctx, const std::string& name, int& exists);

// Loads a memory-image file into video memory. A missing file ends the program through
// MissingFileError(missing_name); a file the loader refuses ends it with the loader's reason.
void LoadScreenImage(Context& ctx, const std::string& name, const std::string& missing_name);

}  // namespace korvane::app
