// The search box, Text1, and the Search button. A search reads the Engine
// setting afresh and hands the query address to the web view, once.
#include "browser/search/engines.h"
#include "browser/shell/frm_browser.h"
#include "platform/widgets/controls.h"

namespace tallpine {

void frmBrowser::wireSearch() {
    Command1.signal_clicked().connect(sigc::mem_fun(*this, &frmBrowser::Command1_Click));
    // Both run before the entry's own handlers, so that Search is already the
    // default button when Enter reaches the entry; returning false lets the
    // entry handle the key and the focus as usual.
    Text1.signal_focus_in_event().connect(
        [this](GdkEventFocus*) {
            Text1_GotFocus();
            return false;
        },
        false);
    Text1.signal_key_press_event().connect(
        [this](GdkEventKey* event) {
            const int ascii = keyAscii(event->keyval, event->state);
            Text1_KeyPress(ascii);
            // Escape is the box's, not the window's Stop (see shortcuts_ui.cpp).
            return ascii == 27;
        },
        false);
}

void frmBrowser::Command1_Click() {
    const std::string engine = settings().read(keys::kEngine, kDefaultEngine);
    const std::optional<std::string> address = queryAddress(kEngines, engine, Text1.get_text().raw());
    // A stored key that names no engine makes Search do nothing.
    if (address) WebBrowser1().Navigate(*address);
}

void frmBrowser::Text1_GotFocus() { Command1.grab_default(); }

// Every key makes Search the default, also after the address bar took it.
void frmBrowser::Text1_KeyPress(int) { Command1.grab_default(); }

}  // namespace tallpine
