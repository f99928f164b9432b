// The navigation toolbar's one click handler.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::Toolbar1_ButtonClick(std::string_view) {}

}  // namespace tallpine
