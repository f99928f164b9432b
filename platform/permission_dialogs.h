// The question a page's permission request puts to the user: may this page
// know your location, show notifications, use your camera? The GTK
// implementation shows a real dialog (gtk_permission_dialogs.cpp); tests
// answer it themselves.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/permissions.h"

namespace Gtk {
class Window;
}

namespace tallpine {

class PermissionDialogs {
public:
    virtual ~PermissionDialogs() = default;
    // Asks, modal over `parent`, whether the page at `address` may have what
    // `kind` names, and returns at once. `answer` runs once, later, with
    // true only for a yes: No, Escape or closing the dialog is a no.
    virtual void askPermission(Gtk::Window* parent, const std::string& address, PermissionKind kind,
                               std::function<void(bool granted)> answer) = 0;
};

std::unique_ptr<PermissionDialogs> createGtkPermissionDialogs();

}  // namespace tallpine
