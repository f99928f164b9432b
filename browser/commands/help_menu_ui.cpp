// The Help menu.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::mnudonate_Click() {}
void frmBrowser::mnumattrunehelp_Click() {}
void frmBrowser::mnuaboutqeldor_Click() {}

}  // namespace tallpine
