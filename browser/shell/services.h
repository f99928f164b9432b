// What the main window needs from the platform. The program hands it the real
// implementations; tests hand it fakes.
#pragma once

#include <functional>
#include <memory>

#include "platform/common_dialog_host.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/toolbar_extension.h"
#include "platform/web_view.h"
#include "settings/settings_store.h"

namespace tallpine {

struct Services {
    SettingsStore& settings;
    WebView& web;
    Dialogs& dialogs;
    Shell& shell;
    std::function<std::unique_ptr<ToolbarExtension>()> createToolbarExtension;
    // Ends the program; the main window calls it last when it unloads.
    std::function<void()> endProgram;
    // The colour and open-file dialogs behind CommonDialog1; without them
    // every such dialog answers as Cancel does.
    CommonDialogHost* commonDialogs = nullptr;
    // Runs for the view of each window a page opens, before the window is
    // made (the ad blocking adds its menu item to its pages).
    std::function<void(WebView& view)> pageViewMade{};
};

}  // namespace tallpine
