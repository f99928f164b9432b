// The main window as designed: its controls at their places and sizes, the
// menu bar, the button bar, the focus order, caption and icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

// Opened once at its design size, as the splash opens it.
class Design : public BrowserFixture {
protected:
    frmBrowser& opened() {
        frmBrowser& w = show();
        return w;
    }
    // A control's place inside the client area, in pixels.
    static Gdk::Rectangle placeOf(frmBrowser& w, Gtk::Widget& control) {
        // Starting at -1 matters because translate_coordinates stores nothing when the two widgets
        // share no realized ancestor. The place then reads -1, which never equals a design
        // position, since every design position is 0 or more.
        int x = -1, y = -1;
        control.translate_coordinates(w.client, 0, 0, x, y);
        // Widths and heights are allocations, so they only mean something once the window has been
        // shown and laid out.
        return Gdk::Rectangle(x, y, control.get_allocated_width(), control.get_allocated_height());
    }
};

// This is a sentinel for rows that stretch with the window. Such a row is compared against the
// client's allocated width instead of being divided by 15.
constexpr int kFullWidth = -1;  // as wide as the client area

// Each row holds one control and its designed geometry in twips. The test converts twips at 15 per
// pixel with integer division; Command1, for example, becomes x 312, y 48, width 81, height 25.
struct ControlCase {
    const char* name;
    // A function pointer lets this table be a constant built before any window exists. Each test
    // applies it to the window it opened.
    Gtk::Widget& (*control)(frmBrowser&);
    int left, top, width, height;  // twips
};

// A captureless lambda converts to the plain function pointer the row holds.
#define CONTROL(member) [](frmBrowser& w) -> Gtk::Widget& { return w.member; }

const ControlCase kControlCases[] = {
    {"Toolbar1", CONTROL(Toolbar1), 0, 0, kFullWidth, 660},
    {"Label1", CONTROL(Label1), 120, 720, 2055, 255},
    {"Text1", CONTROL(Text1), 2160, 720, 2415, 315},
    {"Command1", CONTROL(Command1), 4680, 720, 1215, 375},
    {"Label2", CONTROL(Label2), 6000, 720, 1095, 255},
    {"Combo1", CONTROL(Combo1), 6960, 720, 4095, 315},
    {"Command2", CONTROL(Command2), 11160, 720, 735, 375},
    {"TabStrip1", CONTROL(TabStrip1), 0, 1200, kFullWidth, 375},
    {"UCmoreToolbar", CONTROL(UCmoreToolbar), 0, 1560, 19080, 390},
};

#undef CONTROL

// Without this, gtest would print a failing parameter as raw bytes. It finds this function by
// lookup in the struct's namespace and prints the control's name instead.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class DesignPlace : public Design, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(DesignPlace, ControlSitsAtItsDesignPlaceAndSize) {
    frmBrowser& w = opened();
    const ControlCase& c = GetParam();
    const Gdk::Rectangle r = placeOf(w, c.control(w));
    // The design positions are multiples of 15, so truncation changes nothing here; for example,
    // Combo1's left of 6960 gives 464.
    EXPECT_EQ(r.get_x(), c.left / 15);
    EXPECT_EQ(r.get_y(), c.top / 15);
    // For Toolbar1 and TabStrip1, the expected width is whatever width the client area was
    // allocated.
    EXPECT_EQ(r.get_width(), c.width == kFullWidth ? w.client.get_allocated_width() : c.width / 15);
    EXPECT_EQ(r.get_height(), c.height / 15);
}

// The row name becomes the test's name. That works because every name in the table is already a
// plain identifier.
INSTANTIATE_TEST_SUITE_P(MainWindow, DesignPlace, ::testing::ValuesIn(kControlCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Design, ClientAreaOpensAtItsDesignSize) {
    frmBrowser& w = opened();
    // At 15 twips per pixel, the client area is 1144 by 802 pixels.
    EXPECT_EQ(w.client.get_allocated_width(), 17160 / 15);
    EXPECT_EQ(w.client.get_allocated_height(), 12030 / 15);
}

TEST_F(Design, ContainerWebViewAndStatusBarFollowTheDesignClientArea) {
    frmBrowser& w = opened();
    // Widths and heights are read from the client area, so these checks follow the window as it
    // was actually allocated.
    const int width = w.client.get_allocated_width();
    const int height = w.client.get_allocated_height();
    const Gdk::Rectangle picture = placeOf(w, w.Picture1);
    EXPECT_EQ(picture.get_x(), 0);
    // The container starts 132 pixels down.
    EXPECT_EQ(picture.get_y(), 1980 / 15);
    EXPECT_EQ(picture.get_width(), width);
    // With integer division, 10000/15 truncates to 666.
    EXPECT_EQ(picture.get_height(), 10000 / 15);  // 12030 - 1980 - 50
    const Gdk::Rectangle view = placeOf(w, web.widget());
    EXPECT_EQ(view.get_x(), 0);
    EXPECT_EQ(view.get_y(), 1980 / 15);
    EXPECT_EQ(view.get_width(), width);
    // With integer division, 9595/15 truncates to 639.
    EXPECT_EQ(view.get_height(), 9595 / 15);  // the container less the status bar
    const Gdk::Rectangle status = placeOf(w, w.StatusBar1);
    EXPECT_EQ(status.get_x(), 0);
    EXPECT_EQ(status.get_width(), width);
    EXPECT_EQ(status.get_height(), 405 / 15);
    // The status bar's bottom edge sits on the client's bottom edge; with a height of 802 and a
    // bar of 27, that puts y at 775.
    EXPECT_EQ(status.get_y() + status.get_height(), height);
}

TEST_F(Design, DesignTextsCaptionAndIcon) {
    // Only texts, the caption and the icon are checked here, and none of them needs the window
    // shown.
    frmBrowser& w = create();
    EXPECT_EQ(w.get_title(), "Tallpine");
    // ASSERT stops the test before the next line dereferences a missing icon.
    ASSERT_TRUE(w.get_icon());
    EXPECT_EQ(w.get_icon()->get_width(), 32);
    EXPECT_EQ(w.Label1.get_text(), "Search the Internet:");
    EXPECT_EQ(w.Label2.get_text(), "Location:");
    EXPECT_EQ(w.Text1.get_text(), "Enter your search keyword here");
    EXPECT_EQ(w.Command1.get_label(), "Search");
    EXPECT_EQ(w.Command2.get_label(), "Surf");
    EXPECT_EQ(w.Combo1.get_entry_text(), "");
    EXPECT_EQ(w.defaultButton(), &w.Command2) << "Surf is the default button as the window opens";
    EXPECT_FALSE(w.UCmoreToolbar.get_visible()) << "shown by the load step";
}

// ---- Menu bar ----

struct TopMenu {
    const char* name;
    // Only items with a caption get their label text compared.
    const char* caption;  // as the user reads it, mnemonic marks removed
};

// The order of this list is the order the menu bar's children must have. The null caption skips
// the text check for that item, but its place and visibility are still checked.
const std::vector<TopMenu> kTopMenus = {
    {"mnufile", "File"},
    {"nflcom", nullptr},  // the league site's name, given by the site directory
    {"mnunflteams", "NBA Teams"},
    {"mnuncaafootball", "NCAA Basketball"},
    {"mnufanforums", "Fan Forums"},
    {"mnuintegratedsearchengine", "Integrated Search Engine"},
    {"mnueditmyfavorites", "Edit My Favorite Buttons"},
    {"mnufavoritebuttons", "Favorite Buttons"},
    {"mnua", "Help"},
};

TEST_F(Design, NineTopLevelMenusInOrder) {
    frmBrowser& w = create();
    std::vector<Gtk::Widget*> items = w.menuBar.get_children();
    // This ASSERT must come before the loop, because the loop indexes kTopMenus by the children's
    // count.
    ASSERT_EQ(items.size(), kTopMenus.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(kTopMenus[i].name);
        // The child at each position must be the very object menuItem returns for that name, so
        // lookup by name and order on the bar agree.
        EXPECT_EQ(items[i], w.menuItem(kTopMenus[i].name));
        auto* item = dynamic_cast<Gtk::MenuItem*>(items[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->get_visible());
        if (kTopMenus[i].caption) {
            auto* label = dynamic_cast<Gtk::Label*>(item->get_child());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->get_text(), kTopMenus[i].caption);
        }
    }
    // Mnemonics as designed: "Integrated &Search Engine", "&Edit ...", "&Help".
    auto mnemonic = [&](const char* name) {
        // This takes the keyval of the letter marked as the label's mnemonic.
        return dynamic_cast<Gtk::Label*>(w.menuItem(name)->get_child())->get_mnemonic_keyval();
    };
    EXPECT_EQ(mnemonic("mnuintegratedsearchengine"), GDK_KEY_s);
    EXPECT_EQ(mnemonic("mnueditmyfavorites"), GDK_KEY_e);
    EXPECT_EQ(mnemonic("mnufavoritebuttons"), GDK_KEY_f);
    EXPECT_EQ(mnemonic("mnua"), GDK_KEY_h);
}

TEST_F(Design, NoMenuItemIsTickedOrDisabledBeforeTheLoadStep) {
    frmBrowser& w = create();
    // The lambda is held in a std::function so it can call itself when it finds a submenu.
    std::function<void(Gtk::MenuShell&)> walk = [&](Gtk::MenuShell& menu) {
        for (Gtk::Widget* child : menu.get_children()) {
            EXPECT_TRUE(child->get_sensitive()) << child->get_name();
            if (auto* check = dynamic_cast<Gtk::CheckMenuItem*>(child)) {
                EXPECT_FALSE(check->get_active()) << child->get_name();
            }
            // Recursing into each submenu means items at every depth are checked, not only the
            // top-level ones.
            if (auto* item = dynamic_cast<Gtk::MenuItem*>(child))
                if (Gtk::Menu* sub = item->get_submenu()) walk(*sub);
        }
    };
    walk(w.menuBar);
}

// ---- Button bar ----

// The bar as designed, left to right: key, tooltip as the window opens and
// picture; a null key is a separator.
struct DesignedEntry {
    // A null key marks a separator; its tooltip and picture are then null as well.
    const char* key;
    const char* tooltip;
    const char* picture;
};
// The array has 23 rows, matching the item count asserted below.
const DesignedEntry kDesignedBar[23] = {
    {"back", "Back", "left"},
    {"forward", "Forward", "right"},
    {"stop", "Stop", "stop"},
    {"refresh", "Refresh", "refresh"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {"home", "Home", "home"},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr},
    {"one", "My favorite site", "one"},
    {"two", "My 2nd favorite site", "two"},
    {"three", "My 3rd favorite site", "three"},
    {"four", "My 4th favorite site", "four"},
    {"five", "My 5th favorite site", "five"},
    {"six", "My 6th favorite site", "six"},
    {"seven", "My 7th favorite site", "seven"},
    {"eight", "My 8th favorite site", "eight"},
    {"nine", "My 9th favorite site", "nine"},
    {"ten", "My 10th favorite site", "ten"},
};

TEST_F(Design, ButtonBarHas23EntriesWithKeysTooltipsAndPictures) {
    // This test uses load() rather than create(), because pictures and the favourite tooltips are
    // set by the load step.
    frmBrowser& w = load();
    ASSERT_EQ(w.Toolbar1.get_n_items(), 23);
    // Positions are counted from 1, so both the table and get_nth_item are indexed with position -
    // 1.
    for (int position = 1; position <= 23; ++position) {
        const DesignedEntry& designed = kDesignedBar[position - 1];
        SCOPED_TRACE("entry " + std::to_string(position));
        Gtk::ToolItem* item = w.toolbarEntry(position);
        ASSERT_NE(item, nullptr);
        // This checks that the entry found by position is the toolbar's own item at that index.
        EXPECT_EQ(w.Toolbar1.get_nth_item(position - 1), item);
        if (!designed.key) {
            EXPECT_NE(dynamic_cast<Gtk::SeparatorToolItem*>(item), nullptr);
            continue;
        }
        // Looking up the entry by its key must give the same item as looking it up by position.
        EXPECT_EQ(w.toolbarEntry(designed.key), item);
        auto* button = dynamic_cast<Gtk::ToolButton*>(item);
        ASSERT_NE(button, nullptr);
        // Entries 14 to 23 get their tooltips from the favourite slots at
        // load; the others keep the design's.
        if (position < 14) {
            EXPECT_EQ(w.toolbarTooltip(position), designed.tooltip);
        }
        // Only the first button carries a label, a single space; every other button's label is
        // empty.
        EXPECT_EQ(button->get_label(), position == 1 ? " " : "");
        auto* image = dynamic_cast<Gtk::Image*>(button->get_icon_widget());
        ASSERT_NE(image, nullptr) << "step 10 gives every button its picture";
        ASSERT_TRUE(image->get_pixbuf());
        // The picture must be the same pixbuf object held in ImageList1 under the designed name,
        // not merely one of equal size.
        EXPECT_EQ(image->get_pixbuf(), w.ImageList1.at(designed.picture));
        EXPECT_EQ(image->get_pixbuf()->get_width(), 32);
        EXPECT_EQ(image->get_pixbuf()->get_height(), 32);
    }
    // The designed favourite tooltips, before the load step replaces them.
    frmBrowser fresh(Services{settings, web, dialogs, shell, {}, {}});
    for (int position = 14; position <= 23; ++position) {
        SCOPED_TRACE("entry " + std::to_string(position));
        EXPECT_EQ(fresh.toolbarTooltip(position), kDesignedBar[position - 1].tooltip);
    }
}

TEST_F(Design, PictureListHasFifteen32PixelPicturesByKey) {
    frmBrowser& w = create();
    // There are five navigation pictures and ten favourite pictures, named as the button bar's
    // entries use them.
    const std::vector<std::string> keys{"left", "right", "stop", "refresh", "home", "one", "two", "three",
                                        "four", "five", "six", "seven", "eight", "nine", "ten"};
    // Equal size, together with every key being found, leaves no room for extra pictures.
    ASSERT_EQ(w.ImageList1.size(), keys.size());
    for (const std::string& key : keys) {
        // Checking count first keeps at() from throwing on a missing key.
        ASSERT_TRUE(w.ImageList1.count(key)) << key;
        ASSERT_TRUE(w.ImageList1.at(key)) << key;
        EXPECT_EQ(w.ImageList1.at(key)->get_width(), 32) << key;
        EXPECT_EQ(w.ImageList1.at(key)->get_height(), 32) << key;
    }
}

// ---- Focus ----

TEST_F(Design, FocusStartsInThePageSoSurfStaysTheDefault) {
    // This must be set before the window opens, so that the first focus can land on the page.
    web.widget().set_can_focus(true);  // as the real web view
    frmBrowser& w = opened();
    EXPECT_EQ(w.get_focus(), &web.widget());
    EXPECT_NE(w.get_focus(), &w.Text1) << "the search box would make Search the default";
    EXPECT_EQ(w.defaultButton(), &w.Command2);
}

TEST_F(Design, TabMovesThroughTheControlsInTheirOrder) {
    // A web view that takes the focus, as the real one does, and a tab.
    web.widget().set_can_focus(true);
    frmBrowser& w = create();
    // Without a page, TabStrip1 would have no tab to take the focus.
    w.TabStrip1.append_page(*Gtk::make_managed<Gtk::Label>("tab"), "Home Page");
    w.TabStrip1.show_all();
    opened();
    w.Text1.grab_focus();
    std::vector<Gtk::Widget*> order{w.get_focus()};
    // Seven Tab presses give eight entries in the list. The last one wraps back to Text1, which
    // shows the cycle closes.
    for (int i = 0; i < 7; ++i) {
        w.child_focus(Gtk::DIR_TAB_FORWARD);
        order.push_back(w.get_focus());
    }
    // The status bar and the labels take no focus, nor does the empty
    // second button bar; the button bar comes last with its first button.
    const std::vector<Gtk::Widget*> expected{
        &w.Text1,       &w.Command1,  w.Combo1.get_entry(),           &w.Command2,
        &web.widget(), &w.TabStrip1, w.toolbarEntry(1)->get_child(), &w.Text1,
    };
    EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace tallpine::testing
