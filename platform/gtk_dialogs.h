// Message and input boxes as GTK dialogs, modal over the given window.
#pragma once

#include "platform/dialogs.h"

namespace Gtk {
class Window;
}

namespace tallpine {

class GtkDialogs final : public Dialogs {
public:
    void setParent(Gtk::Window* parent) { parent_ = parent; }
    void MsgBox(const std::string& prompt, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title, const std::string& proposal) override;
    // A warning box that does not wait: it stays over the window until the
    // user presses OK, while the program goes on (a start-up notice that
    // must not hold up the start).
    void Notice(const std::string& prompt, const std::string& title);

private:
    Gtk::Window* parent_ = nullptr;
};

}  // namespace tallpine
