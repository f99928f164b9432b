// The address bar, Combo1, and its Surf button.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::wireNavigation() {}
void frmBrowser::Combo1_GotFocus() {}
void frmBrowser::Combo1_KeyPress(int) {}
void frmBrowser::Combo1_Click() {}
void frmBrowser::Command2_Click() { Combo1_Click(); }
void frmBrowser::restoreRecentAddress() {}

}  // namespace tallpine
