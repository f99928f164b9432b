// The find bar (find_bar.h). In the main window it sits at the foot of the
// page area, inside Picture1 just below the web view, which gives up that
// much of its height while the bar is open (layout.h); no control of the
// design moves. The keys run the same members as the buttons.
#include "browser/commands/find_bar.h"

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

FindBar::FindBar(WebView& web, std::function<void()> relayout) : web_(web), relayout_(std::move(relayout)) {
    box.set_name("tallpine-findbar");
    box.set_spacing(4);
    // No mnemonic: Alt+F is the File menu's.
    label.set_text("Find:");
    label.set_mnemonic_widget(entry);
    label.set_margin_start(4);
    entry.set_name("FindText");
    entry.set_width_chars(24);
    iconButton(previous, "go-up-symbolic", "Previous match");
    iconButton(next, "go-down-symbolic", "Next match");
    iconButton(close, "window-close-symbolic", "Close the find bar");
    result.set_xalign(0);
    result.set_single_line_mode(true);
    box.pack_start(label, Gtk::PACK_SHRINK);
    box.pack_start(entry, Gtk::PACK_SHRINK);
    box.pack_start(previous, Gtk::PACK_SHRINK);
    box.pack_start(next, Gtk::PACK_SHRINK);
    box.pack_start(result, Gtk::PACK_EXPAND_WIDGET);
    box.pack_end(close, Gtk::PACK_SHRINK);

    box.get_accessible()->set_name("Find in page");
    box.get_accessible()->set_role(Atk::ROLE_TOOL_BAR);
    entry.get_accessible()->set_name("Find in page");
    showFindResult(result, "");

    box.show_all();
    // Closed until asked for; the window's show_all leaves it so.
    box.hide();
    box.set_no_show_all(true);

    entry.signal_changed().connect(sigc::mem_fun(*this, &FindBar::change));
    // Before the entry's own handler, which has no use for Enter.
    entry.signal_key_press_event().connect(
        [this](GdkEventKey* key) {
            if (key->keyval != GDK_KEY_Return && key->keyval != GDK_KEY_KP_Enter && key->keyval != GDK_KEY_ISO_Enter)
                return false;
            again((key->state & GDK_SHIFT_MASK) == 0);
            return true;
        },
        false);
    previous.signal_clicked().connect([this] { again(false); });
    next.signal_clicked().connect([this] { again(true); });
    close.signal_clicked().connect(sigc::mem_fun(*this, &FindBar::closeBar));
    web_.setFindHandler([this](unsigned matches) { showResult(matches); });
}

FindBar::~FindBar() { web_.setFindHandler({}); }

void FindBar::show() {
    if (!open()) {
        box.show();
        if (relayout_) relayout_();
        change();  // a text left from before is highlighted again
    }
    entry.grab_focus();
    entry.select_region(0, -1);
}

void FindBar::closeBar() {
    if (!open()) return;
    web_.FindFinish();
    box.hide();
    if (relayout_) relayout_();
    web_.SetFocus();
}

void FindBar::again(bool forward) {
    if (entry.get_text().empty()) return;
    if (forward)
        web_.FindNext();
    else
        web_.FindPrevious();
}

void FindBar::change() {
    const std::string text = entry.get_text();
    showFindResult(result, "");
    if (text.empty())
        web_.FindFinish();
    else
        web_.Find(text, true);
}

void FindBar::showResult(unsigned matches) {
    if (!open() || entry.get_text().empty()) return;
    showFindResult(result, findResultText(matches, kFindMatchLimit));
}

bool FindBar::hasFocus(const Gtk::Window& window) const {
    const Gtk::Widget* focus = window.get_focus();
    return open() && focus && focus->is_ancestor(const_cast<Gtk::Box&>(box));
}

// ---- The main window's find bar ----

void frmBrowser::createFindBar() { Picture1.put(findBar.box, 0, 0); }

void frmBrowser::showFindBar() { findBar.show(); }
void frmBrowser::closeFindBar() { findBar.closeBar(); }
void frmBrowser::findAgain(bool forward) { findBar.again(forward); }
void frmBrowser::findBar_Change() { findBar.change(); }
void frmBrowser::findBar_Result(unsigned matches) { findBar.showResult(matches); }
bool frmBrowser::findBarHasFocus() { return findBar.hasFocus(*this); }

}  // namespace tallpine
