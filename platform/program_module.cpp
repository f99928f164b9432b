#include "platform/program_module.h"

#include <gmodule.h>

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

void* openProgramModule(const char* symbol, std::string& error) {
    const std::string folder = executableFolder();
    const std::vector<std::string> candidates = {folder + "/" + kModuleName,
                                                 folder + "/" TALLPINE_MODULE_DIR_FROM_BINARY "/" + kModuleName};
    error.clear();
    for (const std::string& path : candidates) {
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) continue;
        // Kept open for the life of the process; its symbols are its own.
        GModule* module = g_module_open(path.c_str(), static_cast<GModuleFlags>(G_MODULE_BIND_LOCAL));
        if (!module) {
            error = g_module_error();
            return nullptr;
        }
        g_module_make_resident(module);
        gpointer address = nullptr;
        if (!g_module_symbol(module, symbol, &address) || !address) {
            error = path + ": no " + symbol;
            return nullptr;
        }
        return address;
    }
    error = std::string(kModuleName) + " not found beside " + folder;
    return nullptr;
}

}  // namespace tallpine
