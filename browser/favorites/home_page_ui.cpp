// The home page setting and Set My Home Page. The home page is one setting,
// Address; each place that reads it has its own default (home_defaults.h):
// the first tab's target falls back to the affiliate page, the home button
// and the proposal of Set My Home Page to the basketball page, and the Search
// button's tooltip to no text at all.
#include "browser/favorites/home_defaults.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

namespace {

constexpr const char* kSetHomePagePrompt = "Enter the URL of your homepage ";  // the trailing blank is shown
constexpr const char* kSetHomePageTitle = "Enter the URL of your homepage";

// A widget's tooltip; the empty text removes it.
void setTooltip(Gtk::Widget& widget, const std::string& text) {
    if (text.empty()) {
        widget.set_has_tooltip(false);
    } else {
        widget.set_tooltip_text(text);
    }
}

}  // namespace

void frmBrowser::applySearchTooltip() {
    // A copy taken at start: Set My Home Page does not update it.
    setTooltip(Command1, settings().read(keys::kAddress, ""));
}

void frmBrowser::mnusetmypage_Click() {
    const std::string current = settings().read(keys::kAddress, homeButtonDefault());
    const std::string answer = dialogs().InputBox(kSetHomePagePrompt, kSetHomePageTitle, current);
    // Cancel and a cleared answer alike leave everything as it was.
    if (answer.empty()) return;
    settings().write(keys::kAddress, answer);
    // The Home Page tab opens the new address from now on; the current page
    // stays.
    if (tabTargets.empty()) tabTargets.resize(1);
    tabTargets[0] = answer;
    if (Gtk::Widget* page = TabStrip1.get_nth_page(0)) {
        if (Gtk::Widget* label = TabStrip1.get_tab_label(*page)) setTooltip(*label, answer);
    }
}

}  // namespace tallpine
