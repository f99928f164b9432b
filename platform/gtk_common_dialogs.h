// The colour and open-file dialogs as GTK shows them, modal over the given
// window.
#pragma once

#include "platform/common_dialog_host.h"

namespace Gtk {
class Window;
}

namespace tallpine {

class GtkCommonDialogs final : public CommonDialogHost {
public:
    void setParent(Gtk::Window* parent) { parent_ = parent; }
    std::optional<RgbColour> chooseColour(RgbColour initial) override;
    std::optional<std::string> chooseFileToOpen(const std::vector<FileFilter>& filters,
                                                const std::string& fileName) override;

private:
    Gtk::Window* parent_ = nullptr;
};

// A file-name pattern that matches whatever the case of the letters
// ("*.htm" also lets "INDEX.HTM" through), as the pattern's own letters
// do on the desktops these patterns come from.
std::string caseInsensitivePattern(const std::string& pattern);

}  // namespace tallpine
