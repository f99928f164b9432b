// The shell over the desktop: GIO for opening documents and starting
// programs, the favourites folder of our own.
#pragma once

#include <memory>

#include "platform/shell.h"

namespace tallpine {

std::unique_ptr<Shell> createDesktopShell();

}  // namespace tallpine
