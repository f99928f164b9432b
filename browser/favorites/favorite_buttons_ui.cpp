// The ten favourite slots.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::wireFavorites() {}
void frmBrowser::createFavoriteMenus(Gtk::Menu&, Gtk::Menu&) {}
void frmBrowser::mnuf_Click(int) {}
void frmBrowser::mnu_Click(int) {}
void frmBrowser::applyFavoriteTooltips() {}

}  // namespace tallpine
