// The error screens that end the program when a data file is missing or unusable.
#pragma once
#include <string>

#include "app/context.h"

namespace korvane::app {

[[noreturn]] void MissingFileError(Context& ctx, const std::string& name);
// A file that exists but that the memory-image loader refuses.
[[noreturn]] void UnloadableFileError(Context& ctx, const std::string& name,
                                      const std::string& reason);

}  // namespace korvane::app
