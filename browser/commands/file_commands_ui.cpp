// Open, Save, Print Preview, Print, Internet Properties and Exit.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::wireCommands() {}
void frmBrowser::mnuopen_Click() {}
void frmBrowser::mnusave_Click() {}
void frmBrowser::mnuprintpreview_Click() {}
void frmBrowser::mnuprint_Click() {}
void frmBrowser::mnuinternetproperties_Click() {}

// Exit unloads the main window, which closes every other window and ends the
// program.
void frmBrowser::mnuexit_Click() { Form_Unload(); }

}  // namespace tallpine
