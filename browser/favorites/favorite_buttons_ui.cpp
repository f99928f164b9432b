// The ten favourite slots: the use action (menu "&Favorite Buttons" and the
// toolbar buttons "one" to "ten"), the edit action (menu "&Edit My Favorite
// Buttons") and the buttons' tooltips. Every slot runs the same code; what
// differs between slots is a row of kFavoriteSlots.
#include "browser/favorites/favorite_slots.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

namespace {

// A slot's address and its button's tooltip change together, in the same
// handler, so the tooltip never waits for a restart.
void setFavoriteTooltip(const frmBrowser& window, const FavoriteSlot& slot, const std::string& text) {
    if (Gtk::ToolItem* button = window.toolbarEntry(favoriteButtonPosition(slot))) button->set_tooltip_text(text);
}

}  // namespace

// The menu entries are connected as they are made (createFavoriteMenus) and
// the toolbar buttons reach the use action through Toolbar1_ButtonClick, so
// there is nothing more to connect here.
void frmBrowser::wireFavorites() {}

void frmBrowser::createFavoriteMenus(Gtk::Menu& edit, Gtk::Menu& use) {
    for (const FavoriteSlot& slot : kFavoriteSlots) {
        const int n = slot.number;
        addMenuItem(edit, slot.editEntry, slot.caption, [this, n] { mnu_Click(n); });
        addMenuItem(use, slot.useEntry, slot.caption, [this, n] { mnuf_Click(n); });
    }
}

void frmBrowser::mnuf_Click(int n) {
    const FavoriteSlot* slot = favoriteSlot(n);
    if (!slot) return;
    const keys::Key& key = keys::favoriteSlot(n);
    const std::string stored = settings().read(key, "");
    if (!stored.empty()) {
        WebBrowser1().Navigate(stored);
        return;
    }
    // An empty slot takes the page shown. The address is read once, so the
    // value stored and the tooltip set after the message are the same text
    // even if the page moves on while the message is open.
    const std::string address = WebBrowser1().LocationURL();
    settings().write(key, address);
    dialogs().MsgBox(favoriteAddedPrompt(*slot, address), favoriteAddedTitle(WebBrowser1().LocationName()));
    setFavoriteTooltip(*this, *slot, address);
}

void frmBrowser::mnu_Click(int n) {
    const FavoriteSlot* slot = favoriteSlot(n);
    if (!slot) return;
    const keys::Key& key = keys::favoriteSlot(n);
    const std::string answer =
        dialogs().InputBox(std::string(slot->prompt), std::string(slot->title), settings().read(key, ""));
    // Cancel and an empty answer are alike: the slot stays as it was.
    if (answer.empty()) return;
    settings().write(key, answer);
    setFavoriteTooltip(*this, *slot, answer);
}

void frmBrowser::applyFavoriteTooltips() {
    // A key that exists with the empty text gives an empty tooltip; the
    // invitation shows only while the key is absent.
    for (const FavoriteSlot& slot : kFavoriteSlots)
        setFavoriteTooltip(*this, slot, settings().read(keys::favoriteSlot(slot.number), slot.emptyTooltip));
}

}  // namespace tallpine
