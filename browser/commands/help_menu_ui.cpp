// The Help menu: the donation request, the help page and the About window.
#include <glibmm/main.h>

#include "about/frm_about.h"
#include "browser/commands/help_addresses.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

void frmBrowser::mnudonate_Click() { WebBrowser1().Navigate(donationAddress()); }

void frmBrowser::mnumattrunehelp_Click() { WebBrowser1().Navigate(helpAddress()); }

void frmBrowser::mnuaboutqeldor_Click() {
    // One About window at most: choosing About while it is open brings it
    // forward.
    if (!about) {
        about = std::make_unique<frmAbout>(WebBrowser1(), shell(), [this] {
            // The window unloads from inside one of its own handlers (OK, or
            // its frame's close), so it is deleted once that handler has
            // returned. It is forgotten at once: the next About makes a
            // fresh window, which loads again.
            frmAbout* closing = about.release();
            Glib::signal_idle().connect_once([closing] { delete closing; });
        });
    }
    about->Show();
}

}  // namespace tallpine
