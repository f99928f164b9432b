/*
 * Implements the program's shell over the desktop with GLib and GIO: favourites come from the
 * program's own folder, documents open with the desktop's default handler, and command lines start
 * asynchronously. Each command line first passes through desktopCommandLine, which swaps the
 * Internet options command for a network settings tool from kNetworkSettingsTools, chosen by the
 * current desktop and by what is found on the path.
 */
#include "platform/desktop_shell.h"

#include <gio/gio.h>

#include <array>
#include <cstring>

#include "platform/favorites_folder.h"
#include "platform/favorites_helper.h"
#include "platform/gobject_ptr.h"
#include "platform/core/module1.h"

namespace tallpine {

namespace {

// Programs that show a desktop's network and proxy settings, the nearest
// thing to the Internet options panel.
//   desktop (as XDG_CURRENT_DESKTOP names it; empty: any)   command line
struct NetworkSettingsTool {
    std::string_view desktop;
    std::string_view commandLine;
};
// Order matters: in the desktop pass the first listed, installed tool wins, so on KDE
// systemsettings kcm_proxy is tried before systemsettings5 proxy; the entry with no desktop is
// reached only in the second pass.
constexpr std::array<NetworkSettingsTool, 6> kNetworkSettingsTools{{
    {"GNOME", "gnome-control-center network"},
    {"KDE", "systemsettings kcm_proxy"},
    {"KDE", "systemsettings5 proxy"},
    {"X-Cinnamon", "cinnamon-settings network"},
    {"MATE", "mate-network-properties"},
    {"", "nm-connection-editor"},
}};

// The program is the text before the first space, or all of it when there is none:
// "mate-network-properties" stays whole.
std::string programOf(std::string_view commandLine) {
    return std::string(commandLine.substr(0, commandLine.find(' ')));
}

// Splits at colons and compares whole entries: "ubuntu:GNOME" lists GNOME, but "GNOME-Flashback"
// alone does not; an empty list lists nothing.
bool desktopListed(std::string_view desktops, std::string_view desktop) {
    while (!desktops.empty()) {
        const auto colon = desktops.find(':');
        if (desktops.substr(0, colon) == desktop) return true;
        if (colon == std::string_view::npos) break;
        desktops.remove_prefix(colon + 1);
    }
    return false;
}

bool installedProgram(const std::string& program) {
    return GCharPtr(g_find_program_in_path(program.c_str())) != nullptr;
}

class DesktopShell final : public Shell {
public:
    std::unique_ptr<ShellUIHelper> createShellUIHelper() override {
        return std::make_unique<FavoritesHelper>(favoritesFolder(), createGtkFavoriteDialog());
    }
    // The favourites folder is the only special folder this shell knows.
    int SHGetSpecialFolderLocation(void*, int folder, std::uint8_t** list) override {
        // 0 means success and 1 failure, with *list left null on failure; the block comes from
        // g_malloc, so its receiver releases it with CoTaskMemFree, which calls g_free.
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
    void RunCommandLine(const std::string& commandLine) override {
        const char* desktop = g_getenv("XDG_CURRENT_DESKTOP");
        const std::string line = desktopCommandLine(commandLine, desktop ? desktop : "", installedProgram);
        if (!line.empty()) g_spawn_command_line_async(line.c_str(), nullptr);
    }
};

}  // namespace

std::string desktopCommandLine(std::string_view commandLine, std::string_view currentDesktop,
                               const std::function<bool(const std::string& program)>& installed) {
    if (commandLine != kInternetOptionsCommandLine) return std::string(commandLine);
    for (const auto& tool : kNetworkSettingsTools)
        if (!tool.desktop.empty() && desktopListed(currentDesktop, tool.desktop) &&
            installed(programOf(tool.commandLine)))
            return std::string(tool.commandLine);
    for (const auto& tool : kNetworkSettingsTools)
        if (installed(programOf(tool.commandLine))) return std::string(tool.commandLine);
    return {};
}

std::unique_ptr<Shell> createDesktopShell() { return std::make_unique<DesktopShell>(); }

}  // namespace tallpine
