// The toolbar extension is a loadable module named after its class id,
// "{2B7C7387-ED5E-465A-B24B-60179E42539A}.so", looked up first in the user's
// folder ($XDG_DATA_HOME/tallpine/extensions) and then in the system folder
// chosen at build time. Its C entry point
//     const TallpineToolbarExtension* tallpine_toolbar_extension(const char* interface_id);
// returns the three operations for the given interface id, or NULL.
#include "platform/toolbar_extension.h"

#include <gmodule.h>

#include "platform/gobject_ptr.h"
#include "platform/toolbar_extension_abi.h"

#ifndef TALLPINE_EXTENSION_DIR
#define TALLPINE_EXTENSION_DIR "/usr/local/lib/tallpine/extensions"
#endif

namespace tallpine {

namespace {

// What the window gets when no component is installed: the calls do nothing
// and the window opens as usual.
class MissingExtension final : public ToolbarExtension {
public:
    void Attach(void*, void*) override {}
    void Enable(int) override {}
    void Detach() override {}
};

class ModuleExtension final : public ToolbarExtension {
public:
    ModuleExtension(GModule* module, const TallpineToolbarExtension* ops) : module_(module), ops_(ops) {}
    ~ModuleExtension() override { g_module_close(module_); }
    void Attach(void* window, void* object) override {
        if (ops_->attach) ops_->attach(window, object);
    }
    void Enable(int enable) override {
        if (ops_->enable) ops_->enable(enable);
    }
    void Detach() override {
        if (ops_->detach) ops_->detach();
    }

private:
    GModule* module_;
    const TallpineToolbarExtension* ops_;
};

std::string moduleFileName() { return std::string("{") + kToolbarExtensionClassId + "}.so"; }

}  // namespace

std::vector<std::string> toolbarExtensionSearchPath() {
    GCharPtr user(g_build_filename(g_get_user_data_dir(), "tallpine", "extensions", nullptr));
    return {user.get(), TALLPINE_EXTENSION_DIR};
}

std::unique_ptr<ToolbarExtension> createToolbarExtension() {
    return createToolbarExtension(toolbarExtensionSearchPath());
}

std::unique_ptr<ToolbarExtension> createToolbarExtension(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        GCharPtr path(g_build_filename(folder.c_str(), moduleFileName().c_str(), nullptr));
        if (!g_file_test(path.get(), G_FILE_TEST_IS_REGULAR)) continue;
        GModule* module = g_module_open(path.get(), G_MODULE_BIND_LOCAL);
        if (!module) continue;
        gpointer symbol = nullptr;
        if (g_module_symbol(module, "tallpine_toolbar_extension", &symbol) && symbol) {
            auto entry = reinterpret_cast<TallpineToolbarExtensionEntry>(symbol);
            if (const TallpineToolbarExtension* ops = entry(kToolbarExtensionInterfaceId))
                return std::make_unique<ModuleExtension>(module, ops);
        }
        g_module_close(module);
    }
    return std::make_unique<MissingExtension>();
}

}  // namespace tallpine
