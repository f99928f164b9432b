// The user's favourites folder, shown in the web view, and filing a new one
// through the shell.
#include <cstring>

#include "browser/shell/frm_browser.h"
#include "platform/core/module1.h"

namespace tallpine {

void frmBrowser::mnuiefavorites_Click() {
    std::uint8_t* list = nullptr;
    if (shell().SHGetSpecialFolderLocation(gobj(), CSIDL_FAVORITES, &list) != 0 || !list) return;
    const std::int16_t size = ItemListByteSize(list);
    if (size != 0) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        std::memcpy(bytes.data(), list, bytes.size());
        WebBrowser1().Navigate2(bytes);
        WebBrowser1().SetVisible(true);
    }
    shell().CoTaskMemFree(list);
}

void frmBrowser::mnuaddtoiefavorites_Click() {
    try {
        const std::string address = Combo1.get_entry()->get_text();
        const std::string title = WebBrowser1().LocationName();
        if (shellHelper) shellHelper->AddFavorite(address, title);
    } catch (...) {
        // The shell reports its own problems; the menu command stays silent.
    }
}

}  // namespace tallpine
