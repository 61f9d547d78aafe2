// Leaving for the command shell and coming back to the same screen.
#pragma once

#include "app/context.h"

namespace korvane::app {

void ShellToDos(Context& ctx);

}  // namespace korvane::app
