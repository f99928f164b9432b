// The user's favourites folder, shown in the web view, and filing a new one.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::mnuiefavorites_Click() {}
void frmBrowser::mnuaddtoiefavorites_Click() {}

}  // namespace tallpine
