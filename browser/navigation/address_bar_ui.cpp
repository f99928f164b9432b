// The address bar, Combo1, and its Surf button. Start at Combo1_Click, the
// surf action: everything the user opens from the address bar goes through
// it, is appended to the list and remembered for the next start.
#include "browser/navigation/page_texts.h"
#include "browser/shell/frm_browser.h"
#include "platform/core/product.h"
#include "platform/widgets/controls.h"

namespace tallpine {

namespace {

constexpr int kCarriageReturn = 13;
constexpr int kEscape = 27;

}  // namespace

void frmBrowser::wireNavigation() {
    // Enter while Surf is the default button arrives here as a click too.
    Command2.signal_clicked().connect(sigc::mem_fun(*this, &frmBrowser::Command2_Click));
    Gtk::Entry& entry = *Combo1.get_entry();
    entry.signal_focus_in_event().connect([this](GdkEventFocus*) {
        Combo1_GotFocus();
        return false;
    });
    // Runs before the entry inserts the character. Enter belongs to the
    // default button: the entry activates it by itself (activates-default),
    // and the key handler sees Enter only when there is no default button.
    entry.signal_key_press_event().connect(
        [this](GdkEventKey* event) {
            const int keyAscii = tallpine::keyAscii(event->keyval, event->state);
            if (keyAscii == 0) return false;
            if (keyAscii == kCarriageReturn) {
                Gtk::Widget* button = get_default_widget();
                if (button && button->is_sensitive()) return false;
            }
            Combo1_KeyPress(keyAscii);
            // The entry has no use of its own for Enter and Escape: once the
            // handler has had them, they go no further (Escape is not the
            // window's Stop while the address bar has the focus).
            return keyAscii == kCarriageReturn || keyAscii == kEscape;
        },
        false);
    // Choosing an entry of the list, by mouse or arrow keys, surfs to it.
    // Setting the text, typed or by the page events, is no choice.
    Combo1.signal_chosen().connect(sigc::mem_fun(*this, &frmBrowser::Combo1_Click));
}

void frmBrowser::Combo1_GotFocus() { Command2.grab_default(); }

void frmBrowser::Combo1_KeyPress(int keyAscii) {
    if (get_default_widget() == &Command1) unset_default();
    // Enter reaches the address bar only when no button is the default; it
    // opens the text but does not record it.
    if (keyAscii == kCarriageReturn) WebBrowser1().Navigate(Combo1.get_entry()->get_text());
}

// The surf action. Every step is independent of the list's length: the
// address is appended, never searched for, and the list is never rebuilt.
void frmBrowser::Combo1_Click() {
    Command2.grab_default();
    const std::string address = Combo1.get_entry()->get_text();
    if (isEasterEggPhrase(address)) {
        dialogs().MsgBox(std::string(kEasterEggMessage), product::kTitle);
        return;
    }
    WebBrowser1().Navigate(address);
    Combo1.append(address);
    settings().write(keys::kRecentAddress, address);
    settings().write(keys::kRecentCount, "0");
}

void frmBrowser::Command2_Click() { Combo1_Click(); }

// The list starts with exactly one entry: the last address surfed to, or an
// empty entry on a first start.
void frmBrowser::restoreRecentAddress() {
    Combo1.remove_all();
    Combo1.append(settings().read(keys::kRecentAddress, ""));
}

}  // namespace tallpine
