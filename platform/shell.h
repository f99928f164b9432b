// The desktop shell as the browser uses it: the user's favourites folder and
// filing a new favourite, opening a document with the desktop's handler, and
// starting a program from a command line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tallpine {

// Files the given page as a new favourite, showing the shell's own dialog.
class ShellUIHelper {
public:
    virtual ~ShellUIHelper() = default;
    virtual void AddFavorite(const std::string& url, const std::string& title) = 0;
};

inline constexpr int CSIDL_FAVORITES = 6;

// The Internet options panel's command line. The desktop shell starts the
// desktop's own network and proxy settings in its place.
inline constexpr std::string_view kInternetOptionsCommandLine =
    "rundll32.exe shell32.dll,Control_RunDLL inetcpl.cpl,,0";

class Shell {
public:
    virtual ~Shell() = default;
    virtual std::unique_ptr<ShellUIHelper> createShellUIHelper() = 0;
    // The item identifier list of a special folder. Returns 0 and sets *list
    // on success; the list is freed with CoTaskMemFree.
    virtual int SHGetSpecialFolderLocation(void* owner, int folder, std::uint8_t** list) = 0;
    virtual void CoTaskMemFree(void* block) = 0;
    // Opens a document (a mailto: address, say) with the desktop's handler.
    virtual void ShellExecute(const std::string& operation, const std::string& document) = 0;
    // Starts a program from a command line without waiting for it.
    virtual void RunCommandLine(const std::string& commandLine) = 0;
};

}  // namespace tallpine
