// Open, Save, Print Preview, Print, Internet Properties and Exit. Saving,
// printing and the preview are the web view's own commands (ExecWB); the
// handlers only pick the command.
#include <exception>

#include "browser/commands/file_commands.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

// The items come from the File menu's table; nothing else to connect.
void frmBrowser::wireCommands() {}

void frmBrowser::mnuopen_Click() {
    WebBrowser1().SetFocus();
    // From here on a failing step is skipped and the next one runs; after a
    // colour command the dialog reports Cancel as a failure.
    CommonDialog1.Filter = std::string(kOpenFilter);
    // The dialog keeps the last file chosen; starting from an empty name
    // makes sure that Cancel never opens that earlier file again.
    CommonDialog1.FileName.clear();
    try {
        CommonDialog1.ShowOpen();
    } catch (const std::exception&) {
    }
    if (CommonDialog1.FileName.empty()) return;
    WebBrowser1().Navigate(CommonDialog1.FileName);
}

// With nothing loaded the engine refuses; the refusal is ignored.
void frmBrowser::mnusave_Click() { WebBrowser1().ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT); }

void frmBrowser::mnuprintpreview_Click() {
    WebBrowser1().SetFocus();
    WebBrowser1().ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DODEFAULT);
}

void frmBrowser::mnuprint_Click() {
    WebBrowser1().SetFocus();
    WebBrowser1().ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT);
}

// The shell starts the desktop's own network and proxy settings in place of
// this command line; nobody waits for them or checks that they started.
void frmBrowser::mnuinternetproperties_Click() { shell().RunCommandLine(std::string(kInternetOptionsCommandLine)); }

// Exit unloads the main window, which closes every other window and ends the
// program.
void frmBrowser::mnuexit_Click() { Form_Unload(); }

}  // namespace tallpine
