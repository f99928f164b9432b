// The colours of the address bar and the search box.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::wireAppearance() {}
void frmBrowser::mnuchangefontcoloraddressbar_Click() {}
void frmBrowser::mnuchangebackgroundcoloraddressbar_Click() {}
void frmBrowser::mnuchangefontcolorsearchbox_Click() {}
void frmBrowser::mnuchangebackgroundcolorsearchbox_Click() {}
void frmBrowser::restoreColours() {}

}  // namespace tallpine
