// The site directory menus and the site tabs.
#include "browser/directory/sites.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::wireDirectory() {}
void frmBrowser::createDirectoryMenus() {
    addMenuItem(menuBar, "nflcom", "NBA.com", {});
    addMenuItem(menuBar, "mnunflteams", "NBA Teams", {});
    addMenuItem(menuBar, "mnuncaafootball", "NCAA Basketball", {});
    addMenuItem(menuBar, "mnufanforums", "Fan Forums", {});
}
void frmBrowser::mnusite_Click(const DirectoryEntry&) {}
void frmBrowser::TabStrip1_Click() {}
void frmBrowser::setupTabs() {}

}  // namespace tallpine
