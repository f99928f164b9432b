// The "Integrated &Search Engine" menu.
#include "browser/search/engines.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::createEngineMenu(Gtk::Menu&) {}
void frmBrowser::mnuengine_Click(const EngineItem&) {}
void frmBrowser::restoreEngine() {}

}  // namespace tallpine
