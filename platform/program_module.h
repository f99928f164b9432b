// The program proper is a module beside the launcher: next to the executable
// in the build tree, in its own library folder once installed.
#pragma once

#include <string>

namespace tallpine {

// Opens the module and returns the address of `symbol` in it, or nullptr with
// `error` saying why.
void* openProgramModule(const char* symbol, std::string& error);

}  // namespace tallpine
