// The "Integrated &Search Engine" menu: a choice is stored at once and shown
// by the tick; the restore at start puts the tick back from the setting.
#include "browser/search/engines.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

namespace {

// GTK flips a check item's tick before the item's handlers run. Putting it
// back first keeps the order of a choice: the key is stored, then the ticks
// change.
void chooseEngine(frmBrowser& window, const EngineItem& item) {
    window.setChecked(item.name, !window.isChecked(item.name));
    window.mnuengine_Click(item);
}

}  // namespace

void frmBrowser::createEngineMenu(Gtk::Menu& menu) {
    for (const EngineItem& item : kEngineMenu) {
        std::function<void()> click;
        if (!item.key.empty()) click = [this, &item] { chooseEngine(*this, item); };
        addMenuItem(menu, item.name, item.caption, std::move(click), item.shown, !item.key.empty());
    }
}

void frmBrowser::mnuengine_Click(const EngineItem& item) {
    settings().write(keys::kEngine, item.key);
    for (const EngineItem& other : kEngineMenu)
        if (!other.key.empty()) setChecked(other.name, other.name == item.name);
}

void frmBrowser::restoreEngine() {
    // Every item starts unticked; a value no item stores ("dogpile" among
    // them) leaves it so and is kept as it is.
    const std::string engine = settings().read(keys::kEngine, kDefaultEngine);
    if (const EngineItem* item = engineItemFor(kEngineMenu, engine)) setChecked(item->name, true);
}

}  // namespace tallpine
