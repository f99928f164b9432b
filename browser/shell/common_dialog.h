// CommonDialog1: the one dialog control of the main window, serving the
// colour commands and Open. Like the control it stands for, it is a set of
// properties that outlive each use: the current colour, CancelError, Flags,
// Filter and FileName stay as the last user left them until the window
// closes. The dialogs themselves are the platform's (CommonDialogHost).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/common_dialog_host.h"

namespace tallpine {

// Raised by ShowColor and ShowOpen when the user cancels while CancelError
// is on.
class DialogCancelled : public std::runtime_error {
public:
    DialogCancelled() : std::runtime_error("Cancel was selected.") {}
};

// Flags value for the colour dialog: open on the current Color.
inline constexpr int cdlCCRGBInit = 1;

// "description|patterns|description|patterns..." into its entries. Blanks
// around each pattern are not part of it; the description is kept as it is
// written. A description without a pattern list is left out.
std::vector<FileFilter> parseFilter(std::string_view filter);

class CommonDialog {
public:
    // Without a host every dialog answers as Cancel does.
    explicit CommonDialog(CommonDialogHost* host) : host_(host) {}

    bool CancelError = false;
    int Flags = 0;
    std::uint32_t Color = 0;  // a colour number, red in the low byte
    std::string Filter;
    std::string FileName;

    // Modal colour dialog, opened on Color when Flags has cdlCCRGBInit and
    // on black otherwise. The choice goes to Color; Cancel leaves Color as it
    // was (and raises DialogCancelled when CancelError is on).
    void ShowColor();
    // Modal open-file dialog with Filter's entries. The chosen full path goes
    // to FileName; Cancel leaves FileName as it was (and raises
    // DialogCancelled when CancelError is on).
    void ShowOpen();

private:
    CommonDialogHost* host_;
};

}  // namespace tallpine
