// The shell over the desktop: GIO for opening documents and starting
// programs, the favourites folder of our own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/shell.h"

namespace tallpine {

std::unique_ptr<Shell> createDesktopShell();

// What RunCommandLine starts for a command line: for the Internet options
// panel, the network and proxy settings of the desktop named by
// `currentDesktop` (XDG_CURRENT_DESKTOP, a colon-separated list) when
// installed, otherwise the first installed one; the empty text when none
// is. Any other command line is started as it is.
std::string desktopCommandLine(std::string_view commandLine, std::string_view currentDesktop,
                               const std::function<bool(const std::string& program)>& installed);

}  // namespace tallpine
