// The menu bar. Top-level entries in their fixed order; the File and Help
// menus as tables of (level, control, caption, handler), since their items
// belong to several subsystems. The directory, engine and favourite menus
// are built by their own subsystems from their own tables.
#include <array>

#include "browser/shell/frm_browser.h"

namespace tallpine {

namespace {

using Handler = void (frmBrowser::*)();

struct MenuRow {
    int level;  // 0: in the menu itself; 1, 2: in the submenu of the nearest row one level up
    std::string_view name;
    std::string_view caption;  // "-": a separator line
    Handler handler;           // nullptr: a submenu or a separator
};

//                           level  control                               caption                     handler
constexpr std::array<MenuRow, 22> kFileMenu{{
    {0, "mnusetmypage", "&Set My Home Page", &frmBrowser::mnusetmypage_Click},
    {0, "mnuseph", "-", nullptr},
    {0, "mnuopen", "Open", &frmBrowser::mnuopen_Click},
    {0, "mnusave", "Save", &frmBrowser::mnusave_Click},
    {0, "mnusav", "-", nullptr},
    {0, "mnuiefavorites", "IE Favorites", &frmBrowser::mnuiefavorites_Click},
    {0, "mnuaddtoiefavorites", "Add to IE Favorites", &frmBrowser::mnuaddtoiefavorites_Click},
    {0, "mnusepp", "-", nullptr},
    {0, "mnuprintpreview", "Print Preview", &frmBrowser::mnuprintpreview_Click},
    {0, "mnuprint", "Print ", &frmBrowser::mnuprint_Click},
    {0, "mnusepset", "-", nullptr},
    {0, "mnuchangecolorscheme", "Change color scheme", nullptr},
    {1, "mnuaddressbar", "Address Bar", nullptr},
    {2, "mnuchangefontcoloraddressbar", "Change Font Color", &frmBrowser::mnuchangefontcoloraddressbar_Click},
    {2, "mnuchangebackgroundcoloraddressbar", "Change Background Color",
     &frmBrowser::mnuchangebackgroundcoloraddressbar_Click},
    {1, "mnusearchbox", "Search Box", nullptr},
    {2, "mnuchangefontcolorsearchbox", "Change Font Color", &frmBrowser::mnuchangefontcolorsearchbox_Click},
    {2, "mnuchangebackgroundcolorsearchbox", "Change Background Color",
     &frmBrowser::mnuchangebackgroundcolorsearchbox_Click},
    {0, "mnusepieprop", "-", nullptr},
    {0, "mnuinternetproperties", "Internet Properties", &frmBrowser::mnuinternetproperties_Click},
    {0, "mnusepcustomizexit", "-", nullptr},
    {0, "mnuexit", "E&xit", &frmBrowser::mnuexit_Click},
}};

constexpr std::array<MenuRow, 5> kHelpMenu{{
    {0, "mnudonate", "Donate to Tallpine", &frmBrowser::mnudonate_Click},
    {0, "mnuserspdfdff", "-", nullptr},
    {0, "mnumattrunehelp", "Tallpine &Help", &frmBrowser::mnumattrunehelp_Click},
    {0, "sepwr", "-", nullptr},
    {0, "mnuaboutqeldor", "&About Tallpine", &frmBrowser::mnuaboutqeldor_Click},
}};

}  // namespace

template <std::size_t N>
static void buildMenu(frmBrowser& window, Gtk::Menu& menu, const std::array<MenuRow, N>& rows) {
    std::string_view parents[3] = {};
    for (const MenuRow& row : rows) {
        Gtk::MenuShell& into = row.level == 0 ? static_cast<Gtk::MenuShell&>(menu)
                                              : window.submenuOf(parents[row.level - 1]);
        std::function<void()> click;
        if (row.handler) click = [&window, h = row.handler] { (window.*h)(); };
        window.addMenuItem(into, row.name, row.caption, std::move(click));
        parents[row.level] = row.name;
    }
}

void frmBrowser::createFileMenu(Gtk::Menu& menu) { buildMenu(*this, menu, kFileMenu); }
void frmBrowser::createHelpMenu(Gtk::Menu& menu) { buildMenu(*this, menu, kHelpMenu); }

void frmBrowser::createMenus() {
    menuBar.set_name("menuBar");
    addMenuItem(menuBar, "mnufile", "File", {});
    createFileMenu(submenuOf("mnufile"));
    // nflcom, "NBA Teams", "NCAA Basketball" and "Fan Forums".
    createDirectoryMenus();
    addMenuItem(menuBar, "mnuintegratedsearchengine", "Integrated &Search Engine", {});
    createEngineMenu(submenuOf("mnuintegratedsearchengine"));
    addMenuItem(menuBar, "mnueditmyfavorites", "&Edit My Favorite Buttons", {});
    addMenuItem(menuBar, "mnufavoritebuttons", "&Favorite Buttons", {});
    createFavoriteMenus(submenuOf("mnueditmyfavorites"), submenuOf("mnufavoritebuttons"));
    addMenuItem(menuBar, "mnua", "&Help", {});
    createHelpMenu(submenuOf("mnua"));
}

}  // namespace tallpine
