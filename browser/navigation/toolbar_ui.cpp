// The navigation toolbar's one click handler: every Toolbar1 entry lands
// here with its key; toolbar_commands.h says what each key does.
#include "browser/favorites/home_defaults.h"
#include "browser/navigation/toolbar_commands.h"
#include "browser/shell/frm_browser.h"
#include "platform/core/product.h"

namespace tallpine {

void frmBrowser::Toolbar1_ButtonClick(std::string_view key) {
    const ToolbarChoice choice = toolbarChoice(key);
    // Back and forward stay clickable at the ends of the history; there the
    // web view refuses, and the message is the only report. Any other
    // failure leaves the window as it was, without a word.
    bool moved = true;
    try {
        switch (choice.action) {
            case ToolbarAction::Back: moved = WebBrowser1().GoBack(); break;
            case ToolbarAction::Forward: moved = WebBrowser1().GoForward(); break;
            case ToolbarAction::Stop: WebBrowser1().Stop(); break;
            case ToolbarAction::Refresh: WebBrowser1().Refresh(); break;
            // The home page is read at every press, so a new one applies at once.
            case ToolbarAction::Home:
                WebBrowser1().Navigate(settings().read(keys::kAddress, homeButtonDefault()));
                break;
            case ToolbarAction::Favorite: mnuf_Click(choice.slot); break;
            case ToolbarAction::None: break;
        }
    } catch (...) {
        return;
    }
    if (!moved && !choice.noPageMessage.empty())
        dialogs().MsgBox(std::string(choice.noPageMessage), product::kTitle);
}

}  // namespace tallpine
