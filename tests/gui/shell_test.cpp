#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "about/frm_about.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

using Shell = BrowserFixture;

const std::vector<int> kAllSteps{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14};

TEST_F(Shell, LoadStepRunsItsStepsInOrderAndNavigatesNowhere) {
    frmBrowser& w = load();
    EXPECT_EQ(w.loadStepsRun, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}));
    EXPECT_TRUE(web.navigations.empty());
    EXPECT_TRUE(w.firstActivation);
    EXPECT_EQ(shell.helpersCreated, 1);
    EXPECT_EQ(extensionCalls, (std::vector<std::string>{"Attach", "Enable 1"}));
}

// What the steps do, seen from outside: the store is read in the order of
// the steps and of the keys within each, and for nothing else.
TEST_F(Shell, LoadStepReadsTheSettingsInTheOrderOfItsSteps) {
    load();
    EXPECT_EQ(settings.reads,
              (std::vector<std::string>{
                  "Home/Engine",  // the engine menu
                  "Home/Address1", "Home/Address2", "Home/Address3", "Home/Address4", "Home/Address5", "Home/Address6",
                  "Home/Address7", "Home/Address8", "Home/Address9", "Home/Address10",  // the favourite tooltips
                  "Home/Address",                                                       // the Search button's tooltip
                  "Home/Addressbarfontcolor", "Home/Addressbarbackgroundcolor", "Home/Searchboxfontcolor",
                  "Home/Searchboxbackgroundcolor",
                  "Home/Address",  // the first tab's target
                  "MRURL/0",       // the remembered address
              }));
}

TEST_F(Shell, LoadStepShowsTheSecondButtonBarAndGivesTheExtensionItsInnerBar) {
    frmBrowser& w = load();
    EXPECT_TRUE(w.UCmoreToolbar.get_visible());
    EXPECT_TRUE(w.UCmoreToolbarInner.get_visible());
    EXPECT_EQ(FakeToolbarExtension::attachedWindow, static_cast<void*>(w.UCmoreToolbarInner.gobj()));
    EXPECT_EQ(FakeToolbarExtension::attachedObject, web.Application());
    EXPECT_TRUE(settings.writes.empty());
}

// ---- A failing load step ----

struct FailingStep {
    int step;
    std::vector<int> stepsRun;
};

void PrintTo(const FailingStep& c, std::ostream* os) { *os << "step " << c.step; }

class FailingLoadStep : public BrowserFixture, public ::testing::WithParamInterface<FailingStep> {
protected:
    frmBrowser& openWithFailingStep() {
        create().beforeLoadStep = [](int step) {
            if (step == GetParam().step) throw std::runtime_error("step " + std::to_string(step) + " failed");
        };
        return show();
    }
};

// From step 8 on a failing step is skipped and the next one runs.
const FailingStep kGuardedSteps[] = {
    {9, kAllSteps}, {10, kAllSteps}, {11, kAllSteps}, {12, kAllSteps}, {13, kAllSteps}, {14, kAllSteps},
};

TEST_P(FailingLoadStep, GuardedStepIsSkippedAndTheNextRuns) {
    frmBrowser& w = openWithFailingStep();
    EXPECT_EQ(w.loadStepsRun, GetParam().stepsRun);
    EXPECT_TRUE(w.get_visible());
    EXPECT_EQ(programEnded, 0);
    // What the skipped step would have done is not done; the rest is.
    auto* back = dynamic_cast<Gtk::ToolButton*>(w.toolbarEntry(1));
    EXPECT_EQ(back->get_icon_widget() != nullptr, GetParam().step != 10);
    EXPECT_EQ(extensionCalls, (std::vector<std::string>{"Attach", "Enable 1"}));
}

INSTANTIATE_TEST_SUITE_P(Shell, FailingLoadStep, ::testing::ValuesIn(kGuardedSteps),
                         [](const auto& row) { return "step_" + std::to_string(row.param.step); });

// Steps 1 to 7 have no guard: a failure ends the load step there. The
// program still goes on and the window still opens.
const FailingStep kUnguardedSteps[] = {
    {1, {1}},
    {2, {1, 2}},
    {3, {1, 2, 3}},
    {4, {1, 2, 3, 4}},
    {5, {1, 2, 3, 4, 5}},
    {6, {1, 2, 3, 4, 5, 6}},
    {7, {1, 2, 3, 4, 5, 6, 7}},
};

class FailingUnguardedStep : public FailingLoadStep {};

TEST_P(FailingUnguardedStep, EndsTheLoadStepButNotTheProgram) {
    frmBrowser& w = openWithFailingStep();
    EXPECT_EQ(w.loadStepsRun, GetParam().stepsRun);
    EXPECT_TRUE(w.get_visible());
    EXPECT_EQ(programEnded, 0);
    EXPECT_EQ(shell.helpersCreated, GetParam().step > 1 ? 1 : 0);
    EXPECT_EQ(extensionCalls.size(), GetParam().step > 4 ? 2u : 0u);
    EXPECT_FALSE(w.firstActivation);
}

INSTANTIATE_TEST_SUITE_P(Shell, FailingUnguardedStep, ::testing::ValuesIn(kUnguardedSteps),
                         [](const auto& row) { return "step_" + std::to_string(row.param.step); });

// ---- First activation ----

class Activation : public BrowserFixture {
protected:
    frmBrowser& loadedWithTabs() {
        frmBrowser& w = create();
        for (const char* caption : {"Home Page", "NBA", "Teams"})
            w.TabStrip1.append_page(*Gtk::make_managed<Gtk::Label>(caption), caption);
        w.TabStrip1.show_all();
        w.Form_Load();
        return w;
    }
};

TEST_F(Activation, OnlyTheFirstActivationSelectsTheFirstTab) {
    frmBrowser& w = loadedWithTabs();
    w.TabStrip1.set_current_page(2);
    w.Form_Activate();
    EXPECT_EQ(w.TabStrip1.get_current_page(), 0);
    EXPECT_FALSE(w.firstActivation);

    // Later activations (the About window closing, coming back from another
    // program) leave the tab the user chose.
    w.TabStrip1.set_current_page(1);
    w.Form_Activate();
    w.Form_Activate();
    EXPECT_EQ(w.TabStrip1.get_current_page(), 1);
}

TEST_F(Activation, NothingIsSelectedBeforeTheLoadStep) {
    frmBrowser& w = create();
    w.TabStrip1.append_page(*Gtk::make_managed<Gtk::Label>("x"), "x");
    w.TabStrip1.append_page(*Gtk::make_managed<Gtk::Label>("y"), "y");
    w.TabStrip1.show_all();
    w.TabStrip1.set_current_page(1);
    w.Form_Activate();
    EXPECT_EQ(w.TabStrip1.get_current_page(), 1);
}

// Given the keyboard (without a window manager the fixture tells the window
// it has it, as the window system would), the window runs its first
// activation; a case that found no activation used to be skipped, hiding
// the very fault it guards against.
TEST_F(Activation, ShowingTheWindowActivatesItOnce) {
    frmBrowser& w = showFocused();
    ASSERT_TRUE(w.is_active());
    EXPECT_FALSE(w.firstActivation);
}

// What the command line asked for replaces the home page on the first
// activation only; the first tab is selected all the same.
TEST_F(Activation, TheCommandLinesAddressOpensInsteadOfTheFirstTabsTarget) {
    frmBrowser& w = create();
    w.startWith = {StartRequest::Kind::Address, "http://www.tallpine.example/from-mail", {}};
    w.Form_Load();
    ASSERT_GT(w.TabStrip1.get_n_pages(), 1);
    w.TabStrip1.set_current_page(1);
    web.navigations.clear();
    w.Form_Activate();
    EXPECT_EQ(w.TabStrip1.get_current_page(), 0);
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"http://www.tallpine.example/from-mail"}));
    pumpEventsFor(50);  // proves no message follows the activation
    EXPECT_TRUE(dialogs.messages.empty());

    // Later activations do nothing, as always.
    w.Form_Activate();
    EXPECT_EQ(web.navigations.size(), 1u);
}

TEST_F(Activation, AMalformedCommandLineOpensTheHomePageAndSaysWhyOnce) {
    settings.set("Home", "Address", "http://home.tallpine.example/");
    frmBrowser& w = create();
    w.startWith = {StartRequest::Kind::Malformed, {}, "Tallpine takes no options. Tallpine opens the home page instead."};
    w.Form_Load();
    web.navigations.clear();
    w.Form_Activate();
    EXPECT_EQ(web.navigations, (std::vector<std::string>{"http://home.tallpine.example/"}));
    // The message comes once the activation is over, not inside it.
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(pumpUntil([&] { return !dialogs.messages.empty(); })) << "the message never came";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].prompt, w.startWith.problem);
    EXPECT_EQ(dialogs.messages[0].title, "Tallpine");
    w.Form_Activate();
    pumpEventsFor(50);  // proves a later activation says nothing again
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// ---- Closing ----

class Closing : public BrowserFixture {
protected:
    struct AtEnd {
        std::vector<std::string> extensionCalls;
        bool aboutOpen = true;
        bool otherWindowShown = true;
    };
    frmBrowser& openWithOtherWindows() {
        frmBrowser& w = show();
        w.mnuaboutqeldor_Click();  // Help, About: the About window opens
        other.show();
        pumpEvents();
        settings.writes.clear();
        onEndProgram = [&] {
            atEnd.extensionCalls = extensionCalls;
            atEnd.aboutOpen = window->about != nullptr;
            atEnd.otherWindowShown = other.get_visible();
        };
        return w;
    }
    void expectClosedInOrder(frmBrowser& w) {
        EXPECT_EQ(programEnded, 1);
        EXPECT_EQ(atEnd.extensionCalls, (std::vector<std::string>{"Attach", "Enable 1", "Detach"}));
        EXPECT_FALSE(atEnd.aboutOpen);
        EXPECT_FALSE(atEnd.otherWindowShown);
        EXPECT_FALSE(w.get_visible());
        EXPECT_TRUE(settings.writes.empty()) << "nothing is written at close";
    }

    Gtk::Window other;  // another window of the program, say a dialog
    AtEnd atEnd;
};

TEST_F(Closing, TheCloseBoxDetachesClosesTheOtherWindowsAndEnds) {
    frmBrowser& w = openWithOtherWindows();
    w.close();  // what the window manager's close button sends
    pumpEvents();
    expectClosedInOrder(w);
}

TEST_F(Closing, QueryUnloadNeverRefusesAndEndsOnce) {
    frmBrowser& w = openWithOtherWindows();
    w.Form_QueryUnload();
    w.Form_QueryUnload();
    w.close();
    pumpEvents();
    expectClosedInOrder(w);
}

// ---- Layout ----

class Layout : public BrowserFixture {
protected:
    // Resizes the window and waits until the display has given it the size
    // (no smaller than the window can be) and GTK has laid it out in it;
    // returns the client area.
    Gdk::Rectangle resizeTo(frmBrowser& w, int width, int height) {
        w.resize(width, height);
        Gtk::Requisition minimum, natural;
        w.get_preferred_size(minimum, natural);
        const int wantWidth = std::max(width, minimum.width), wantHeight = std::max(height, minimum.height);
        EXPECT_TRUE(pumpUntil([&] {
            return w.get_window()->get_width() == wantWidth && w.get_window()->get_height() == wantHeight &&
                   w.get_allocated_width() == wantWidth && w.get_allocated_height() == wantHeight && laidOut(w);
        })) << "the window never became "
            << wantWidth << "x" << wantHeight << ", it is " << w.get_allocated_width() << "x"
            << w.get_allocated_height();
        return w.client.get_allocation();
    }
    static int px(int twips) { return twips / 15; }
};

struct SizeCase {
    const char* name;
    int width, height;  // asked of the window, pixels
};

const SizeCase kSizeCases[] = {
    {"design", 1144, 827},
    {"large", 1270, 1000},
    {"narrow_and_short", 700, 300},
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class LayoutSize : public Layout, public ::testing::WithParamInterface<SizeCase> {};

// The container, the web view and the tab strip follow the client area;
// the container ends 50 twips above its bottom and the web view leaves room
// for the status bar.
TEST_P(LayoutSize, ContainerWebViewAndTabsFollowTheWindow) {
    frmBrowser& w = show();
    const Gdk::Rectangle client = resizeTo(w, GetParam().width, GetParam().height);
    const int widthTwips = client.get_width() * 15, heightTwips = client.get_height() * 15;
    ASSERT_GT(heightTwips - 1980 - 50 - 405, 0) << "the client area is tall enough for the page";
    const FollowingSizes& s = w.followingSizes();
    EXPECT_EQ(s.pictureWidth, widthTwips);
    EXPECT_EQ(s.pictureHeight, heightTwips - 1980 - 50);
    EXPECT_EQ(s.webWidth, widthTwips);
    EXPECT_EQ(s.webHeight, heightTwips - 1980 - 50 - 405);
    EXPECT_EQ(s.tabWidth, widthTwips);
    EXPECT_EQ(w.Picture1.get_allocated_width(), client.get_width());
    EXPECT_EQ(w.Picture1.get_allocated_height(), px(s.pictureHeight));
    EXPECT_EQ(web.widget().get_allocated_width(), client.get_width());
    EXPECT_EQ(web.widget().get_allocated_height(), px(s.webHeight));
    EXPECT_EQ(w.TabStrip1.get_allocated_width(), client.get_width());
    EXPECT_EQ(w.Toolbar1.get_allocated_width(), client.get_width());
    EXPECT_EQ(w.StatusBar1.get_allocated_width(), client.get_width());
    int x = -1, y = -1;
    w.StatusBar1.translate_coordinates(w.client, 0, 0, x, y);
    EXPECT_EQ(y + w.StatusBar1.get_allocated_height(), client.get_height());
    // The search and address row keeps its place and size.
    w.Combo1.translate_coordinates(w.client, 0, 0, x, y);
    EXPECT_EQ(x, px(6960));
    EXPECT_EQ(y, px(720));
    EXPECT_EQ(w.Combo1.get_allocated_width(), px(4095));
    EXPECT_EQ(w.Text1.get_allocated_width(), px(2415));
}

INSTANTIATE_TEST_SUITE_P(Shell, LayoutSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Layout, ATinyWindowRaisesNoErrorAndTheSizesFitAgainWhenRestored) {
    frmBrowser& w = show();
    const Gdk::Rectangle design = w.client.get_allocation();
    const FollowingSizes before = w.followingSizes();

    // As small as the window will go: too short for the container, so the
    // heights keep what they were while the widths still follow.
    const Gdk::Rectangle tiny = resizeTo(w, 1, 1);
    ASSERT_LT(tiny.get_height() * 15, 1980 + 50);
    const FollowingSizes small = w.followingSizes();
    EXPECT_EQ(small.pictureHeight, before.pictureHeight);
    EXPECT_EQ(small.webHeight, before.webHeight);
    EXPECT_EQ(small.pictureWidth, tiny.get_width() * 15);
    EXPECT_EQ(small.tabWidth, tiny.get_width() * 15);

    // Minimising, as far as this display has it.
    w.iconify();
    pumpEvents();
    w.deiconify();

    const Gdk::Rectangle restored = resizeTo(w, design.get_width(), design.get_height() + 25);
    const FollowingSizes again = w.followingSizes();
    EXPECT_EQ(again.pictureHeight, restored.get_height() * 15 - 1980 - 50);
    EXPECT_EQ(again.webHeight, restored.get_height() * 15 - 1980 - 50 - 405);
    EXPECT_EQ(again.pictureWidth, restored.get_width() * 15);
    EXPECT_EQ(web.widget().get_allocated_height(), px(again.webHeight));
    EXPECT_EQ(web.widget().get_allocated_width(), restored.get_width());
}

TEST_F(Layout, ResizeBeforeTheWindowIsShownRaisesNoError) {
    frmBrowser& w = create();
    w.Form_Resize();  // the client area has no size yet
    EXPECT_EQ(w.followingSizes().pictureHeight, 0);
    // The width follows whatever the unshown client area has (GTK gives it
    // a pixel); the height, too short, kept its previous value.
    EXPECT_EQ(w.followingSizes().pictureWidth, pixelsToTwips(w.client.get_allocated_width()));
}

TEST_F(Layout, WindowIsPlaced85TwipsAboveTheCentreOfTheScreen) {
    frmBrowser& w = show();
    int x = 0, y = 0, width = 0, height = 0;
    w.get_position(x, y);
    w.get_size(width, height);
    auto screen = w.get_screen();
    // Centred across; 85 twips (5.67 pixels) above the middle.
    EXPECT_NEAR(x, (screen->get_width() - width) / 2.0, 1.0);
    EXPECT_NEAR(y, (screen->get_height() - height) / 2.0 - 85 / 15.0, 1.0);
}

}  // namespace
}  // namespace tallpine::testing
