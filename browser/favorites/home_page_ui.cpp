// The home page setting and Set My Home Page.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::applySearchTooltip() {}
void frmBrowser::mnusetmypage_Click() {}

}  // namespace tallpine
