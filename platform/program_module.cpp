#include "platform/program_module.h"

#include <dlfcn.h>
#include <glib.h>
#include <unistd.h>

#include <vector>

namespace tallpine {

namespace {

constexpr const char* kModuleName = "libtallpine-ui.so";

std::string executableFolder() {
    gchar* self = g_file_read_link("/proc/self/exe", nullptr);
    if (!self) return ".";
    gchar* folder = g_path_get_dirname(self);
    std::string result = folder;
    g_free(folder);
    g_free(self);
    return result;
}

}  // namespace

bool looksUpInModuleFirst(const char* ldPreload, bool preloadFileExists) {
    // The sanitizers' own allocator must see every call.
    if (kSanitizedBuild) return false;
    return (!ldPreload || !*ldPreload) && !preloadFileExists;
}

void* openProgramModule(const char* symbol, std::string& error) {
    const std::string folder = executableFolder();
    const std::vector<std::string> candidates = {folder + "/" + kModuleName,
                                                 folder + "/" TALLPINE_MODULE_DIR_FROM_BINARY "/" + kModuleName};
    error.clear();
    // The module brings the toolkit's C++ libraries, whose tens of thousands
    // of symbol references (their classes' method tables, mostly to their
    // own functions) are all bound at load. Looked up in the module's own
    // libraries first, they are found at once instead of after a search of
    // the hundred or so libraries the engine has already loaded: some 15 ms
    // less before the first page. Where something is preloaded (a different
    // memory allocator, a debugging library) it must apply to the module as
    // well, so the usual order is kept.
    int flags = RTLD_NOW | RTLD_LOCAL;
    if (looksUpInModuleFirst(g_getenv("LD_PRELOAD"), ::access("/etc/ld.so.preload", F_OK) == 0))
        flags |= RTLD_DEEPBIND;
    for (const std::string& path : candidates) {
        if (::access(path.c_str(), F_OK) != 0) continue;
        // Kept open for the life of the process.
        void* module = ::dlopen(path.c_str(), flags);
        if (!module) {
            const char* why = ::dlerror();
            error = why ? why : path + ": cannot be opened";
            return nullptr;
        }
        void* address = ::dlsym(module, symbol);
        if (!address) {
            error = path + ": no " + symbol;
            return nullptr;
        }
        return address;
    }
    error = std::string(kModuleName) + " not found beside " + folder;
    return nullptr;
}

}  // namespace tallpine
