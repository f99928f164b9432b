// The find bar: a row at the foot of the page area, inside Picture1 just
// below the web view, which gives up that much of its height while the bar
// is open (layout.h); no control of the design moves. Typing searches as
// you go; Enter and the Next button find the next match, Shift+Enter and
// Previous the one before; Escape (shortcuts_ui.cpp, while the focus is in
// the bar) and the close button close it. The keys run the same members as
// the buttons. The engine counts the matches of each search and the bar
// shows the count (find_texts.h).
#include <gdk/gdkkeysyms.h>

#include <atkmm/object.h>

#include "browser/commands/find_texts.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

namespace {

// The result label is named by what it says, so that a screen reader reads
// the count; while it says nothing it is named for what it is for.
void showFindResult(Gtk::Label& result, const std::string& text) {
    result.set_text(text);
    result.get_accessible()->set_name(text.empty() ? "Find result" : text);
}

void iconButton(Gtk::Button& button, const char* icon, const char* name) {
    button.set_image_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
    button.set_relief(Gtk::RELIEF_NONE);
    button.set_can_focus(true);
    button.set_tooltip_text(name);
    button.get_accessible()->set_name(name);
}

}  // namespace

void frmBrowser::createFindBar() {
    FindBarControls& bar = findBar;
    bar.box.set_name("tallpine-findbar");
    bar.box.set_spacing(4);
    // No mnemonic: Alt+F is the File menu's.
    bar.label.set_text("Find:");
    bar.label.set_mnemonic_widget(bar.entry);
    bar.label.set_margin_start(4);
    bar.entry.set_name("FindText");
    bar.entry.set_width_chars(24);
    iconButton(bar.previous, "go-up-symbolic", "Previous match");
    iconButton(bar.next, "go-down-symbolic", "Next match");
    iconButton(bar.close, "window-close-symbolic", "Close the find bar");
    bar.result.set_xalign(0);
    bar.result.set_single_line_mode(true);
    bar.box.pack_start(bar.label, Gtk::PACK_SHRINK);
    bar.box.pack_start(bar.entry, Gtk::PACK_SHRINK);
    bar.box.pack_start(bar.previous, Gtk::PACK_SHRINK);
    bar.box.pack_start(bar.next, Gtk::PACK_SHRINK);
    bar.box.pack_start(bar.result, Gtk::PACK_EXPAND_WIDGET);
    bar.box.pack_end(bar.close, Gtk::PACK_SHRINK);

    bar.box.get_accessible()->set_name("Find in page");
    bar.box.get_accessible()->set_role(Atk::ROLE_TOOL_BAR);
    bar.entry.get_accessible()->set_name("Find in page");
    showFindResult(bar.result, "");

    Picture1.put(bar.box, 0, 0);
    bar.box.show_all();
    // Closed until asked for; the window's show_all leaves it so.
    bar.box.hide();
    bar.box.set_no_show_all(true);
}

void frmBrowser::wireFindBar() {
    findBar.entry.signal_changed().connect(sigc::mem_fun(*this, &frmBrowser::findBar_Change));
    // Before the entry's own handler, which has no use for Enter.
    findBar.entry.signal_key_press_event().connect(
        [this](GdkEventKey* key) {
            if (key->keyval != GDK_KEY_Return && key->keyval != GDK_KEY_KP_Enter && key->keyval != GDK_KEY_ISO_Enter)
                return false;
            findAgain((key->state & GDK_SHIFT_MASK) == 0);
            return true;
        },
        false);
    findBar.previous.signal_clicked().connect([this] { findAgain(false); });
    findBar.next.signal_clicked().connect([this] { findAgain(true); });
    findBar.close.signal_clicked().connect(sigc::mem_fun(*this, &frmBrowser::closeFindBar));
    WebBrowser1().setFindHandler([this](unsigned matches) { findBar_Result(matches); });
}

void frmBrowser::showFindBar() {
    if (!findBarOpen()) {
        findBar.box.show();
        Form_Resize();
        findBar_Change();  // a text left from before is highlighted again
    }
    findBar.entry.grab_focus();
    findBar.entry.select_region(0, -1);
}

void frmBrowser::closeFindBar() {
    if (!findBarOpen()) return;
    WebBrowser1().FindFinish();
    findBar.box.hide();
    Form_Resize();
    WebBrowser1().SetFocus();
}

void frmBrowser::findAgain(bool forward) {
    if (findBar.entry.get_text().empty()) return;
    if (forward)
        WebBrowser1().FindNext();
    else
        WebBrowser1().FindPrevious();
}

void frmBrowser::findBar_Change() {
    const std::string text = findBar.entry.get_text();
    showFindResult(findBar.result, "");
    if (text.empty())
        WebBrowser1().FindFinish();
    else
        WebBrowser1().Find(text, true);
}

void frmBrowser::findBar_Result(unsigned matches) {
    if (!findBarOpen() || findBar.entry.get_text().empty()) return;
    showFindResult(findBar.result, findResultText(matches, kFindMatchLimit));
}

bool frmBrowser::findBarHasFocus() {
    const Gtk::Widget* focus = get_focus();
    return findBarOpen() && focus && focus->is_ancestor(findBar.box);
}

}  // namespace tallpine
