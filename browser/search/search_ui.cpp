// The search box, Text1, and the Search button.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::wireSearch() {}
void frmBrowser::Command1_Click() {}
void frmBrowser::Text1_GotFocus() {}
void frmBrowser::Text1_KeyPress(int) {}

}  // namespace tallpine
