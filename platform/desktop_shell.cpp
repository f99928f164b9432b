#include "platform/desktop_shell.h"

#include <gio/gio.h>

#include <cstring>

#include "platform/favorites_folder.h"
#include "platform/favorites_helper.h"
#include "platform/module1.h"

namespace tallpine {

namespace {

class DesktopShell final : public Shell {
public:
    std::unique_ptr<ShellUIHelper> createShellUIHelper() override {
        return std::make_unique<FavoritesHelper>(favoritesFolder(), createGtkFavoriteDialog());
    }
    // The favourites folder is the only special folder this shell knows.
    int SHGetSpecialFolderLocation(void*, int folder, std::uint8_t** list) override {
        if (!list) return 1;
        *list = nullptr;
        if (folder != CSIDL_FAVORITES) return 1;
        const std::vector<std::uint8_t> bytes = itemListFromPath(favoritesFolder());
        *list = static_cast<std::uint8_t*>(g_malloc(bytes.size()));
        std::memcpy(*list, bytes.data(), bytes.size());
        return 0;
    }
    void CoTaskMemFree(void* block) override { g_free(block); }
    void ShellExecute(const std::string&, const std::string& document) override {
        g_app_info_launch_default_for_uri(document.c_str(), nullptr, nullptr);
    }
    void RunCommandLine(const std::string&) override {}
};

}  // namespace

std::unique_ptr<Shell> createDesktopShell() { return std::make_unique<DesktopShell>(); }

}  // namespace tallpine
