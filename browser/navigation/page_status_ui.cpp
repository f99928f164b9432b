// The caption, the address bar text and the status bar follow the page. The
// handlers only write to these displays, each in a fixed order, and always
// read the top-level page's address and title from the web view: a page with
// frames raises its completion events once per frame, and the caption and
// address bar must still show the page, never the frame.
#include <glibmm/datetime.h>

#include "browser/navigation/page_texts.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::WebBrowser1_StatusTextChange(const std::string& text) { panel(2).set_text(text); }

// Replaces whatever is in the address bar, typed text included; setting the
// text leaves the list as it is and is no choice from it, so nothing surfs.
void frmBrowser::WebBrowser1_CommandStateChange(int, bool) {
    Combo1.get_entry()->set_text(WebBrowser1().LocationURL());
}

void frmBrowser::WebBrowser1_DownloadBegin() {
    panel(1).set_text(std::string(kGettingPage));
    panel(2).set_text(std::string(kDribbling));
}

void frmBrowser::WebBrowser1_DownloadComplete() {
    panel(1).set_text(std::string(kGotIt));
    panel(2).set_text(WebBrowser1().LocationURL());
}

void frmBrowser::WebBrowser1_NavigateComplete2(const std::string&) {
    set_title(pageCaption(WebBrowser1().LocationName()));
    const std::string address = WebBrowser1().LocationURL();
    panel(2).set_text(address);
    Combo1.get_entry()->set_text(address);
}

void frmBrowser::WebBrowser1_DocumentComplete(const std::string&) {
    Combo1.get_entry()->set_text(WebBrowser1().LocationURL());
    set_title(pageCaption(WebBrowser1().LocationName()));
}

// The status bar clock, every half second for the life of the window, in
// the locale's own time format. The time shown changes once a second at
// most, so a tick with nothing new leaves the panel as it is.
void frmBrowser::Timer3_Timer() {
    const Glib::ustring now = Glib::DateTime::create_now_local().format("%X");
    if (panel(3).get_text() != now) panel(3).set_text(now);
}

}  // namespace tallpine
