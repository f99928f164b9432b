// The program proper is a module beside the launcher: next to the executable
// in the build tree, in its own library folder once installed.
#pragma once

#include <string>

namespace tallpine {

// Whether this build runs under AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// Opens the module and returns the address of `symbol` in it, or nullptr with
// `error` saying why.
void* openProgramModule(const char* symbol, std::string& error);

// Whether the module's references are looked up in its own libraries before
// the rest of the process: not when a library is preloaded (LD_PRELOAD or
// /etc/ld.so.preload), which must apply to the module too, and not under a
// sanitizer.
bool looksUpInModuleFirst(const char* ldPreload, bool preloadFileExists);

}  // namespace tallpine
