// The system's colour and open-file dialogs as the window's common dialog
// (browser/shell/common_dialog.h) uses them. The GTK implementation shows
// real dialogs (gtk_common_dialogs.cpp); tests script the answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallpine {

struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

// One entry of an open dialog's type list: the text shown and the file-name
// patterns ("*.htm") it lets through.
struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

class CommonDialogHost {
public:
    virtual ~CommonDialogHost() = default;
    // A modal colour dialog opened on `initial`. Returns the chosen colour,
    // or nothing when the user cancels.
    virtual std::optional<RgbColour> chooseColour(RgbColour initial) = 0;
    // A modal open-file dialog showing the filters (the first one active) and
    // proposing `fileName` when it is not empty. Returns the chosen file's
    // full path, or nothing when the user cancels.
    virtual std::optional<std::string> chooseFileToOpen(const std::vector<FileFilter>& filters,
                                                        const std::string& fileName) = 0;
};

}  // namespace tallpine
