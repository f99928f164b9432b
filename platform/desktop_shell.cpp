#include "platform/desktop_shell.h"

#include <gio/gio.h>

namespace tallpine {

namespace {

class NoFavorites final : public ShellUIHelper {
public:
    void AddFavorite(const std::string&, const std::string&) override {}
};

class DesktopShell final : public Shell {
public:
    std::unique_ptr<ShellUIHelper> createShellUIHelper() override { return std::make_unique<NoFavorites>(); }
    int SHGetSpecialFolderLocation(void*, int, std::uint8_t** list) override {
        if (list) *list = nullptr;
        return 1;
    }
    void CoTaskMemFree(void*) override {}
    void ShellExecute(const std::string&, const std::string& document) override {
        g_app_info_launch_default_for_uri(document.c_str(), nullptr, nullptr);
    }
    void RunCommandLine(const std::string&) override {}
};

}  // namespace

std::unique_ptr<Shell> createDesktopShell() { return std::make_unique<DesktopShell>(); }

}  // namespace tallpine
