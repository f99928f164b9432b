// The site directory menus and the site tabs. The menus and the tabs are
// built from the tables in sites.h; every item and every tab opens one
// address in the web view and nothing else.
#include "browser/directory/sites.h"
#include "browser/favorites/home_defaults.h"
#include "browser/shell/frm_browser.h"
#include "platform/core/scoped_flag.h"

namespace tallpine {

namespace {

// A tab of the strip: an empty page (the web view sits below the strip, not
// in it) under a label the load step gives its caption.
void appendTab(Gtk::Notebook& strip) {
    auto* page = Gtk::make_managed<Gtk::Box>();
    auto* label = Gtk::make_managed<Gtk::Label>();
    page->show();
    label->show();
    strip.append_page(*page, *label);
}

}  // namespace

void frmBrowser::wireDirectory() {
    // The tab strip is designed with one tab; the load step gives it its
    // caption and target and adds the others.
    appendTab(TabStrip1);
    tabTargets.assign(1, std::string());

    // Connected to run after GTK's own handler, so that the selected page is
    // already the new one when Click reads it. While the tabs are being set
    // up the program moves the selection itself, which must open nothing;
    // the window cuts the connection before it takes the tabs down.
    tabSwitch_ = TabStrip1.signal_switch_page().connect([this](Gtk::Widget*, guint) {
        if (!settingUpTabs_) TabStrip1_Click();
    });
}

void frmBrowser::createDirectoryMenus() {
    const DirectoryEntry* submenu = nullptr;
    for (const DirectoryEntry& entry : kDirectory) {
        Gtk::MenuShell& into = entry.level == 0 ? static_cast<Gtk::MenuShell&>(menuBar) : submenuOf(submenu->name);
        std::function<void()> click;
        if (entry.site != Site::none) click = [this, &entry] { mnusite_Click(entry); };
        addMenuItem(into, entry.name, entry.caption, std::move(click));
        if (entry.level == 0) submenu = &entry;
    }
}

void frmBrowser::mnusite_Click(const DirectoryEntry& entry) { WebBrowser1().Navigate(entryAddress(entry)); }

void frmBrowser::TabStrip1_Click() {
    const int selected = TabStrip1.get_current_page();
    if (selected < 0 || selected >= static_cast<int>(tabTargets.size())) return;
    WebBrowser1().Navigate(tabTargets[static_cast<std::size_t>(selected)]);
}

void frmBrowser::setupTabs() {
    const ScopedFlag settingUp(settingUpTabs_);
    const std::string home = settings().read(keys::kAddress, startPageDefault());
    for (std::size_t i = 0; i < kSiteTabs.size(); ++i) {
        const SiteTab& tab = kSiteTabs[i];
        if (static_cast<int>(i) >= TabStrip1.get_n_pages()) appendTab(TabStrip1);
        Gtk::Widget* page = TabStrip1.get_nth_page(static_cast<int>(i));
        if (auto* label = dynamic_cast<Gtk::Label*>(TabStrip1.get_tab_label(*page)))
            label->set_text(std::string(tab.caption));
        if (tabTargets.size() <= i) tabTargets.resize(i + 1);
        tabTargets[i] = tabTarget(tab, home);
    }
}

}  // namespace tallpine
