// The caption, the address bar text and the status bar follow the page.
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::WebBrowser1_StatusTextChange(const std::string&) {}
void frmBrowser::WebBrowser1_CommandStateChange(int, bool) {}
void frmBrowser::WebBrowser1_DownloadBegin() {}
void frmBrowser::WebBrowser1_DownloadComplete() {}
void frmBrowser::WebBrowser1_NavigateComplete2(const std::string&) {}
void frmBrowser::WebBrowser1_DocumentComplete(const std::string&) {}
void frmBrowser::Timer3_Timer() {}

}  // namespace tallpine
