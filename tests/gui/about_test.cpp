// The Help menu and the About window over a main window with fakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about/about_texts.h"
#include "about/frm_about.h"
#include "browser/commands/help_addresses.h"
#include "browser/shell/captions.h"
#include "platform/widgets/pictures.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/pointer.h"

namespace tallpine::testing {
namespace {

// Every About window on screen now.
std::vector<Gtk::Window*> visibleAboutWindows() {
    std::vector<Gtk::Window*> found;
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
        if (w->get_visible() && w->get_title() == "About Tallpine") found.push_back(w);
    }
    return found;
}

// The About windows that exist at all, shown or not.
std::size_t aboutWindowsAlive() {
    std::size_t alive = 0;
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) alive += w->get_title() == "About Tallpine";
    return alive;
}

// A left-button click on one of the window's areas, as the window system
// delivers it.
void clickOn(Gtk::EventBox& area) {
    ASSERT_TRUE(area.get_realized());
    clickAt(area.get_window()->gobj(), 2, 2);
}

class About : public BrowserFixture {
protected:
    // Loads the main window only when the fixture has none yet, then calls the menu handler
    // directly rather than through the menu. It waits until the About window is mapped and returns
    // the object held in w.about, so the reference dangles once the window is unloaded.
    frmAbout& openAbout() {
        frmBrowser& w = window ? *window : load();
        w.mnuaboutqeldor_Click();
        EXPECT_TRUE(w.about);
        EXPECT_TRUE(pumpUntil([&] { return onScreen(*w.about); })) << "the About window was never mapped";
        return *w.about;
    }
};

// Separators are recorded as "-", so one vector comparison checks both the entries and their order
// around the separators.
TEST_F(About, HelpMenuHasItsThreeEntriesBetweenSeparators) {
    frmBrowser& w = create();
    std::vector<std::string> entries;
    for (Gtk::Widget* child : w.submenuOf("mnua").get_children()) {
        if (dynamic_cast<Gtk::SeparatorMenuItem*>(child))
            entries.push_back("-");
        else
            entries.push_back(static_cast<Gtk::MenuItem*>(child)->get_label());
    }
    EXPECT_EQ(entries, (std::vector<std::string>{mnemonicCaption("Donate to Tallpine"), "-",
                                                 mnemonicCaption("Tallpine &Help"), "-",
                                                 mnemonicCaption("&About Tallpine")}));
    EXPECT_EQ(w.menuItem("mnua")->get_label(), mnemonicCaption("&Help"));
}

TEST_F(About, DonateAndHelpEachNavigateOnceToTheirAddress) {
    frmBrowser& w = load();
    w.menuItem("mnudonate")->activate();
    w.menuItem("mnumattrunehelp")->activate();
    // web.calls logs every call made on the fake web view, so this checks that there are exactly
    // these two navigations, in menu order, and nothing else. Neither item creates the About
    // window.
    EXPECT_EQ(web.calls, (std::vector<std::string>{"Navigate " + donationAddress(), "Navigate " + helpAddress()}));
    EXPECT_FALSE(w.about);
}

// Activating through the menu item goes the same way a user's choice does, not through the handler
// directly.
TEST_F(About, ChoosingAboutTwiceLeavesOneWindow) {
    frmBrowser& w = load();
    w.menuItem("mnuaboutqeldor")->activate();
    frmAbout* first = w.about.get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return onScreen(*first); })) << "the About window was never mapped";
    w.menuItem("mnuaboutqeldor")->activate();
    pumpEvents();
    // Keeping the same pointer shows that the second choice reused the open window instead of
    // building a new one.
    EXPECT_EQ(w.about.get(), first);
    EXPECT_EQ(visibleAboutWindows(), (std::vector<Gtk::Window*>{first}));
    // Modeless and on its own: no owner, and the main window is not blocked.
    EXPECT_FALSE(first->get_modal());
    // With no transient parent the window has no owner, so the window manager neither stacks it
    // over the main window nor ties it to it.
    EXPECT_EQ(first->get_transient_for(), nullptr);
    EXPECT_TRUE(web.navigations.empty());
}

TEST_F(About, ShowsItsCaptionIconPicturesAndTexts) {
    frmAbout& a = openAbout();
    EXPECT_EQ(a.get_title(), "About Tallpine");
    ASSERT_TRUE(a.get_icon());
    EXPECT_EQ(a.lblTitle.get_text(), "Tallpine");
    EXPECT_EQ(a.lblVersion.get_text(), productVersionLabel());
    EXPECT_EQ(a.Label3.get_text(), "Tallpine");
    EXPECT_EQ(a.Label1.get_text(), "Developed by:");
    EXPECT_EQ(a.Lblme.get_text(), "Norvale");
    EXPECT_EQ(a.Lblme.get_tooltip_text(), "Check out our other software!");
    EXPECT_EQ(a.Label4.get_text(), productPageAddress());
    EXPECT_EQ(a.Label4.get_tooltip_text(), "Tallpine Home");
    EXPECT_EQ(a.Label2.get_text(), trademarkNotice());
    EXPECT_EQ(a.Image1.get_tooltip_text(), productSiteRoot());
    ASSERT_TRUE(a.Image1.get_pixbuf());
    // The two pictures are checked by their pixel sizes: 150 by 40 for Image1 and 32 by 32 for the
    // icon.
    EXPECT_EQ(a.Image1.get_pixbuf()->get_width(), 150);
    EXPECT_EQ(a.Image1.get_pixbuf()->get_height(), 40);
    ASSERT_TRUE(a.imgsei.get_pixbuf());
    EXPECT_EQ(a.imgsei.get_pixbuf()->get_width(), 32);
    EXPECT_EQ(a.imgsei.get_pixbuf()->get_height(), 32);
    EXPECT_EQ(a.cmdOK.get_label(), mnemonicCaption("&OK"));
}

TEST_F(About, PointingHandOverTheThreeLinkLabelsOnly) {
    frmAbout& a = openAbout();
    ASSERT_TRUE(a.handPointer());
    // Each event box has its own GDK window once realized, and the cursor is set on that window
    // rather than on the label inside it.
    for (Gtk::EventBox* hand : {&a.Label1Area, &a.LblmeArea, &a.Label4Area}) {
        ASSERT_TRUE(hand->get_window());
        EXPECT_EQ(hand->get_window()->get_cursor(), a.handPointer()) << hand->get_child()->get_name();
    }
    for (Gtk::EventBox* plain : {&a.Label2Area, &a.Image1Area, &a.imgseiArea}) {
        ASSERT_TRUE(plain->get_window());
        EXPECT_FALSE(plain->get_window()->get_cursor());
    }
}

TEST(HandPointerPicture, FingertipIsAtTheHotSpot) {
    auto picture = handPointerPicture();
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->get_width(), 32);
    ASSERT_EQ(picture->get_height(), 32);
    ASSERT_TRUE(picture->get_has_alpha());
    auto alphaAt = [&](int x, int y) {
        // The alpha byte of a pixel sits at y * rowstride + x * channels + 3. With 4 channels and
        // a rowstride of 128, pixel (10, 5) is byte 5*128 + 40 + 3 = 683.
        return picture->get_pixels()[y * picture->get_rowstride() + x * picture->get_n_channels() + 3];
    };
    // The hot spot is on the drawn fingertip; above it and in the corners
    // there is nothing.
    EXPECT_GT(alphaAt(frmAbout::kHandHotSpotX, frmAbout::kHandHotSpotY), 200);
    EXPECT_EQ(alphaAt(0, 0), 0);
    // A pixel four to the left of the hot spot, on the same row, must be transparent.
    EXPECT_EQ(alphaAt(frmAbout::kHandHotSpotX - 4, frmAbout::kHandHotSpotY), 0);
    EXPECT_EQ(alphaAt(31, 0), 0);
}

TEST_F(About, OkUnloadsAndTheNextShowLoadsAndCentresAgain) {
    frmAbout& a = openAbout();
    // The expected spot is computed from the screen size and the window's own size, so the test
    // holds on any display.
    const Position centre = centredPlacement(a.get_screen()->get_width(), a.get_screen()->get_height(),
                                             a.get_width(), a.get_height());
    int left = 0, top = 0;
    a.get_position(left, top);
    EXPECT_EQ(left, centre.left);
    EXPECT_EQ(top, centre.top);
    // The user moves the window and spoils a label, then presses OK.
    a.move(5, 7);
    // Emptying the label lets the second show prove that its controls are built afresh and not
    // kept from the unloaded window.
    a.lblVersion.set_text("");
    // A move goes through the window manager and completes asynchronously, so the position is
    // polled until it reads 5,7.
    ASSERT_TRUE(pumpUntil([&] {
        a.get_position(left, top);
        return left == 5 && top == 7;
    })) << "the window never moved, it is at "
        << left << "," << top;
    a.cmdOK.clicked();
    EXPECT_FALSE(window->about);
    EXPECT_TRUE(visibleAboutWindows().empty());
    // Unloading drops window->about and hides the window at once, but the window is destroyed
    // later from the main loop, so the test waits for it.
    ASSERT_TRUE(pumpUntil([] { return aboutWindowsAlive() == 0; })) << "the unloaded window was never deleted";

    frmAbout& again = openAbout();
    EXPECT_TRUE(again.loaded());
    EXPECT_EQ(again.lblVersion.get_text(), productVersionLabel());
    EXPECT_EQ(again.lblTitle.get_text(), "Tallpine");
    again.get_position(left, top);
    EXPECT_EQ(left, centre.left);
    EXPECT_EQ(top, centre.top);
    EXPECT_EQ(visibleAboutWindows().size(), 1u);
}

TEST_F(About, ClosingThroughTheFrameUnloadsLikeOk) {
    frmAbout& a = openAbout();
    // A GDK_DELETE event is what the window manager sends for the frame's close button. It gets
    // its own reference to the GDK window because gdk_event_free releases that reference.
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(a.get_window()->gobj()));
    gtk_main_do_event(event);
    gdk_event_free(event);
    EXPECT_FALSE(window->about);
    EXPECT_TRUE(visibleAboutWindows().empty());
    ASSERT_TRUE(pumpUntil([] { return aboutWindowsAlive() == 0; })) << "the unloaded window was never deleted";
    openAbout();
    EXPECT_EQ(visibleAboutWindows().size(), 1u);
}

TEST_F(About, ClosingTheMainWindowClosesIt) {
    openAbout();
    // Unloading the main window must also unload the About window and end the program exactly
    // once, which programEnded counts.
    window->Form_Unload();
    EXPECT_FALSE(window->about);
    pumpEvents();
    EXPECT_TRUE(visibleAboutWindows().empty());
    EXPECT_EQ(programEnded, 1);
}

TEST_F(About, MailLinkShowsTheCustomPointerOnlyDuringTheShellCall) {
    show();  // the main window on screen too: the pointer is the whole program's
    frmAbout& a = openAbout();
    int pointerDuring = -1;
    Glib::RefPtr<Gdk::Cursor> cursorDuring, mainCursorDuring;
    // The fake shell runs this hook in the middle of its call, so the pointers captured here are
    // the ones in force while the mail is being opened.
    shell.whileExecuting = [&] {
        pointerDuring = a.MousePointer();
        cursorDuring = a.get_window()->get_cursor();
        mainCursorDuring = window->get_window()->get_cursor();
    };
    const std::size_t navigationsBefore = web.navigations.size();
    clickOn(a.Label2Area);
    EXPECT_EQ(shell.executed, (std::vector<std::string>{"open " + supportMailDocument()}));
    EXPECT_EQ(pointerDuring, frmAbout::kCustomPointer);
    EXPECT_EQ(cursorDuring, a.handPointer());
    EXPECT_EQ(mainCursorDuring, a.handPointer());
    // Afterwards the pointer is back to the default and neither window keeps a cursor of its own.
    EXPECT_EQ(a.MousePointer(), frmAbout::kDefaultPointer);
    EXPECT_FALSE(a.get_window()->get_cursor());
    EXPECT_FALSE(window->get_window()->get_cursor());
    // Comparing sizes rather than contents ignores any navigation made before the click; the mail
    // link adds none.
    EXPECT_EQ(web.navigations.size(), navigationsBefore);
}

// What a click on each control of the About window does.
struct ClickCase {
    const char* name;
    // A pointer to member selects which event box to click; the test applies it with .* to the
    // window it opened.
    Gtk::EventBox frmAbout::*area;
    bool navigates;  // to the product site's root
    bool mails;      // a new mail to the support address
};

class AboutClicks : public About, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(AboutClicks, HaveTheirOwnEffectAndLeaveTheWindowOpen) {
    frmAbout& a = openAbout();
    // The extra pump lets any handler queued by the click run before the effects are checked.
    clickOn(a.*GetParam().area);
    pumpEvents();
    EXPECT_EQ(web.navigations, GetParam().navigates ? std::vector<std::string>{productSiteRoot()}
                                                    : std::vector<std::string>{});
    EXPECT_EQ(shell.executed, GetParam().mails ? std::vector<std::string>{"open " + supportMailDocument()}
                                               : std::vector<std::string>{});
    // Each click leaves the same About object loaded and shown.
    EXPECT_EQ(window->about.get(), &a);
    EXPECT_TRUE(a.get_visible());
}

// The table gives each clickable area's expected effect. The product page address does nothing at
// all, and only the trademark notice starts a mail.
const ClickCase kClickCases[] = {
    {"DevelopedBy", &frmAbout::Label1Area, true, false},
    {"MakerName", &frmAbout::LblmeArea, true, false},
    {"Picture", &frmAbout::Image1Area, true, false},
    {"Icon", &frmAbout::imgseiArea, true, false},
    {"ProductPageAddressDoesNothing", &frmAbout::Label4Area, false, false},
    {"TrademarkNoticeStartsAMail", &frmAbout::Label2Area, false, true},
};
// The name generator turns each row's name into the suffix of its test name, so a failure names
// the control.
INSTANTIATE_TEST_SUITE_P(Controls, AboutClicks, ::testing::ValuesIn(kClickCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine::testing
