// The program proper is a module beside the launcher: next to the executable
// in the build tree, in its own library folder once installed.
#pragma once

#include <string>

namespace tallpine {

// Whether this build runs under a sanitizer that replaces the memory
// allocator or intercepts the C library's calls: AddressSanitizer (and its
// hardware-assisted variant), ThreadSanitizer, MemorySanitizer and
// DataFlowSanitizer. None of them can take a module whose references are
// looked up in its own libraries first (RTLD_DEEPBIND): the module would
// call the C library's functions directly instead of the sanitizer's.
// (LeakSanitizer on its own leaves no mark at compile time; it is only ever
// used here as part of AddressSanitizer.) UndefinedBehaviorSanitizer
// replaces nothing and needs no exception.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_HWADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(hwaddress_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer) || __has_feature(dataflow_sanitizer)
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
