// The web view over WebKitGTK. The only header of the program that knows the
// engine exists is its .cpp; callers see the WebView interface.
#pragma once

#include <memory>

#include "platform/downloads.h"
#include "platform/engine_start.h"
#include "platform/page_command_dialogs.h"
#include "platform/page_question_dialogs.h"
#include "platform/permission_dialogs.h"
#include "platform/web_view.h"

namespace tallpine {

// The view over the engine started ahead of the program (startEngine, in the
// executable); it answers the favourites scheme from then on. The save
// dialog and the print preview window are GTK's unless `pageDialogs` says
// otherwise. Files that pages start downloading are placed and reported
// through `downloads`; without one, every download is refused (nothing is
// written). What pages ask permission for is asked in GTK dialogs unless
// `permissionDialogs` says otherwise, and what the pages themselves ask
// (alert, confirm, prompt, "leave this page?", a site's sign-in, whether to
// wait for a page that does not respond) unless `questionDialogs` does.
std::unique_ptr<WebView> createWebKitWebView(StartedEngine engine,
                                             std::unique_ptr<PageCommandDialogs> pageDialogs = nullptr,
                                             Downloads* downloads = nullptr,
                                             std::unique_ptr<PermissionDialogs> permissionDialogs = nullptr,
                                             std::unique_ptr<PageQuestionDialogs> questionDialogs = nullptr);

}  // namespace tallpine
