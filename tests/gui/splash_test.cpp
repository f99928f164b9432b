// The splash window: its design and the start-up sequence it runs.
#include "app/frm_splash.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <string>

#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

// What the sequence looked like from inside, pass by pass.
struct Trace {
    // Counts calls of the splash's per-pass callback; it is raised before anything else in that
    // callback, so passes are numbered from 1, and it reaches 7500 when nothing interrupts.
    int passes = 0;
    bool shownAtFirstPass = false;
    // Stays -1 unless the splash's show-main-window callback runs.
    int passesWhenMainShown = -1;
    // Set only at steps 1 and 14: step 1 takes the splash's visibility, and step 14 ANDs that
    // earlier value with the visibility then, so it ends true only if the splash was visible at
    // both.
    bool splashShownDuringLoadStep = false;  // at the first and the last step
    bool bothShownAfterMainShow = false;
    // Stays 0 if the splash is still visible at the start of every pass.
    int closedAtPass = 0;  // the first pass that found the splash closed
};

// Starts the program as main.cpp does, with a real main window over fakes,
// and records the sequence. keyAtPass, when given, is called between passes.
class Startup : public BrowserFixture {
protected:
    // splashPtr is captured by reference because the lambdas are built before the splash exists.
    // Form_Load runs the whole sequence, both callbacks included, before returning, so every trace
    // field is final when run() returns.
    void run(const std::function<void(frmSplash&, int pass)>& betweenPasses = {}) {
        frmSplash* splashPtr = nullptr;
        create().beforeLoadStep = [&](int step) {
            // Steps 1 and 14 are the first and last of the load sequence (step 8 is never run), so
            // two checks cover the whole load step.
            if (step == 1 || step == 14)
                trace.splashShownDuringLoadStep =
                    (step == 1 || trace.splashShownDuringLoadStep) && splashPtr->get_visible();
        };
        // The first callback opens the main window; passesWhenMainShown records how many passes
        // came before it.
        splash = std::make_unique<frmSplash>(
            [&] {
                trace.passesWhenMainShown = trace.passes;
                window->Show();
                trace.bothShownAfterMainShow = splashPtr->get_visible() && window->get_visible();
            },
            [&] {
                // The closed check comes before betweenPasses and DoEvents. A key queued in pass N
                // is therefore delivered by that pass's DoEvents, and pass N+1 is the first to see
                // the splash hidden.
                ++trace.passes;
                if (trace.passes == 1) trace.shownAtFirstPass = splashPtr->get_visible() && splashPtr->get_mapped();
                if (!trace.closedAtPass && !splashPtr->get_visible()) trace.closedAtPass = trace.passes;
                if (betweenPasses) betweenPasses(*splashPtr, trace.passes);
                frmSplash::DoEvents();
            });
        // Set before Form_Load, because the callbacks run inside it and dereference the pointer.
        splashPtr = splash.get();
        splash->Form_Load();
    }
    // The splash is destroyed before the base fixture's own teardown runs.
    void TearDown() override {
        splash.reset();
        BrowserFixture::TearDown();
    }

    std::unique_ptr<frmSplash> splash;
    Trace trace;
};

// Without a key the splash stays visible through all 7500 passes, so closedAtPass stays 0. It
// unloads only after the main window is shown. The 13 load steps are steps 1 to 14 without step 8.
TEST_F(Startup, ShowsWaits7500PassesOpensTheMainWindowThenUnloads) {
    run();
    EXPECT_TRUE(trace.shownAtFirstPass);
    EXPECT_EQ(trace.passes, 7500);
    EXPECT_EQ(trace.passesWhenMainShown, 7500);
    EXPECT_TRUE(trace.splashShownDuringLoadStep) << "the load step runs while the splash is on screen";
    EXPECT_TRUE(trace.bothShownAfterMainShow) << "the splash goes only after the main window is shown";
    EXPECT_EQ(trace.closedAtPass, 0);
    EXPECT_TRUE(splash->unloaded());
    EXPECT_FALSE(splash->get_visible());
    EXPECT_TRUE(window->get_visible());
    EXPECT_EQ(window->loadStepsRun.size(), 13u);
}

// Puts a key press into the event queue for the splash window, as the
// keyboard would.
void pressKey(Gtk::Window& window, guint keyval, guint state = 0) {
    // gdk_event_free drops the event's reference to its window, so a reference is taken here
    // first. gdk_event_put queues a copy, so freeing this event right after is fine.
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = state;
    GdkDisplay* display = gdk_window_get_display(event->key.window);
    // Key events carry a device, and the default seat's keyboard is the one set here.
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gdk_event_put(event);
    gdk_event_free(event);
}

struct KeyCase {
    const char* name;
    guint keyval;
    guint state;  // the modifiers held
    // Whether the splash is expected to close when the key is delivered.
    bool closes;  // the key produces a character code
};

// Keys that type a character close the splash. Arrows, function keys, Home and lone modifiers do
// not, and neither does any Alt or Super combination.
const KeyCase kKeyCases[] = {
    // name, key, modifiers, closes the splash
    {"enter", GDK_KEY_Return, 0, true},
    {"keypad_enter", GDK_KEY_KP_Enter, 0, true},
    {"escape", GDK_KEY_Escape, 0, true},
    {"backspace", GDK_KEY_BackSpace, 0, true},
    {"tab", GDK_KEY_Tab, 0, true},
    {"space", GDK_KEY_space, 0, true},
    {"letter", GDK_KEY_a, 0, true},
    {"capital_letter", GDK_KEY_Q, 0, true},
    {"digit", GDK_KEY_7, 0, true},
    {"left_arrow", GDK_KEY_Left, 0, false},
    {"down_arrow", GDK_KEY_Down, 0, false},
    {"f1", GDK_KEY_F1, 0, false},
    {"f12", GDK_KEY_F12, 0, false},
    {"shift", GDK_KEY_Shift_L, 0, false},
    {"control", GDK_KEY_Control_R, 0, false},
    {"home", GDK_KEY_Home, 0, false},
    // Ctrl with a letter types its control code; Shift changes nothing.
    {"ctrl_letter", GDK_KEY_a, GDK_CONTROL_MASK, true},
    {"shift_enter", GDK_KEY_Return, GDK_SHIFT_MASK, true},
    // Alt or Super with any key types nothing. Enter and Escape with Alt
    // once closed the splash though no other Alt combination did.
    {"alt_letter", GDK_KEY_a, GDK_MOD1_MASK, false},
    {"alt_enter", GDK_KEY_Return, GDK_MOD1_MASK, false},
    {"alt_keypad_enter", GDK_KEY_KP_Enter, GDK_MOD1_MASK, false},
    {"alt_escape", GDK_KEY_Escape, GDK_MOD1_MASK, false},
    {"alt_backspace", GDK_KEY_BackSpace, GDK_MOD1_MASK, false},
    {"super_enter", GDK_KEY_Return, GDK_SUPER_MASK, false},
    {"super_escape", GDK_KEY_Escape, GDK_SUPER_MASK, false},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SplashKey : public Startup, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SplashKey, ACharacterKeyClosesTheSplashAtOnceButNotTheWait) {
    // GetParam is static in WithParamInterface, so this captureless lambda can call it. Pass 100
    // is early enough that most of the 7500 passes follow the key.
    run([](frmSplash& s, int pass) {
        if (pass == 100) pressKey(s, GetParam().keyval, GetParam().state);
    });
    if (GetParam().closes) {
        // Delivered in pass 100, so pass 101 is the first to find it closed.
        EXPECT_EQ(trace.closedAtPass, 101);
    } else {
        // A key that types nothing leaves the splash visible through every pass.
        EXPECT_EQ(trace.closedAtPass, 0);
    }
    // The main window opens no earlier either way.
    EXPECT_EQ(trace.passesWhenMainShown, 7500);
    EXPECT_TRUE(window->get_visible());
    // Hidden either way: the splash unloads once the main window is shown.
    EXPECT_FALSE(splash->get_visible());
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashKey, ::testing::ValuesIn(kKeyCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Design ----

class SplashDesign : public ::testing::Test {
protected:
    // The design checks read real allocations and positions, so they wait until the window is
    // mapped.
    void SetUp() override {
        splash.show();
        ASSERT_TRUE(pumpUntil([&] { return onScreen(splash); })) << "the splash was never mapped";
    }
    // Only the show-main-window callback is given, as a no-op; these tests never call Form_Load.
    frmSplash splash{[] {}};
};

TEST_F(SplashDesign, WindowHasNoDecorationsStaysOffTheTaskbarAndIsCentred) {
    EXPECT_FALSE(splash.get_decorated());
    EXPECT_TRUE(splash.get_skip_taskbar_hint());
    EXPECT_FALSE(splash.get_resizable());
    EXPECT_EQ(splash.get_title(), "");
    ASSERT_TRUE(splash.get_icon());
    EXPECT_EQ(splash.get_icon()->get_width(), 32);

    // Client area 5505 x 990 twips.
    EXPECT_EQ(splash.layout.get_allocated_width(), 367);
    // At 15 twips to the pixel, 5505 / 15 = 367 and 990 / 15 = 66.
    EXPECT_EQ(splash.layout.get_allocated_height(), 66);

    int x = 0, y = 0, width = 0, height = 0;
    splash.get_position(x, y);
    splash.get_size(width, height);
    auto screen = splash.get_screen();
    // Integer halving can be off by one pixel, hence the tolerance of 1.
    EXPECT_NEAR(x, (screen->get_width() - width) / 2, 1);
    EXPECT_NEAR(y, (screen->get_height() - height) / 2, 1);
}

struct PlaceCase {
    const char* name;
    // A function pointer that returns the control to measure; the captureless lambdas in the table
    // convert to it.
    Gtk::Widget& (*control)(frmSplash&);
    int left, top, width, height;  // twips
};

// Every value is a multiple of 15, so the pixel checks divide exactly. For Label1: 1080, 120, 3375
// and 495 give 72, 8, 225 and 33.
const PlaceCase kPlaceCases[] = {
    {"Image2", [](frmSplash& s) -> Gtk::Widget& { return s.Image2; }, 240, 120, 480, 480},
    {"Label1", [](frmSplash& s) -> Gtk::Widget& { return s.Label1; }, 1080, 120, 3375, 495},
    {"Label2", [](frmSplash& s) -> Gtk::Widget& { return s.Label2; }, 1680, 600, 2175, 255},
    {"Image1", [](frmSplash& s) -> Gtk::Widget& { return s.Image1; }, 4800, 120, 480, 480},
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class SplashControl : public SplashDesign, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(SplashControl, SitsAtItsDesignPlaceAndSize) {
    Gtk::Widget& w = GetParam().control(splash);
    int x = -1, y = -1;
    ASSERT_TRUE(w.translate_coordinates(splash.layout, 0, 0, x, y));
    EXPECT_EQ(x, GetParam().left / 15);
    EXPECT_EQ(y, GetParam().top / 15);
    EXPECT_EQ(w.get_allocated_width(), GetParam().width / 15);
    EXPECT_EQ(w.get_allocated_height(), GetParam().height / 15);
    // No control on the splash may take keyboard focus.
    EXPECT_FALSE(w.get_can_focus());
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashControl, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The font a label's attributes give its whole text.
struct Font {
    std::string family;
    double points = 0;
    bool bold = false, italic = false;
};

// Reads the font at the attribute iterator's first range, which starts at the text's beginning. It
// returns an empty family, 0 points and no styles when the label has no attribute list.
Font fontOf(Gtk::Label& label) {
    PangoAttrList* attrs = gtk_label_get_attributes(label.gobj());
    Font font;
    if (!attrs) return font;
    PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
    PangoFontDescription* desc = pango_font_description_new();
    pango_attr_iterator_get_font(it, desc, nullptr, nullptr);
    if (const char* family = pango_font_description_get_family(desc)) font.family = family;
    // Pango sizes are in units of 1/PANGO_SCALE points; 8.25 points is stored as 8448 and comes
    // back as 8448 / 1024 = 8.25.
    font.points = pango_font_description_get_size(desc) / double(PANGO_SCALE);
    // Only PANGO_WEIGHT_BOLD itself counts; any other weight reads as not bold.
    font.bold = pango_font_description_get_weight(desc) == PANGO_WEIGHT_BOLD;
    font.italic = pango_font_description_get_style(desc) == PANGO_STYLE_ITALIC;
    pango_font_description_free(desc);
    pango_attr_iterator_destroy(it);
    return font;
}

TEST_F(SplashDesign, LabelsCarryTheirTextsAndFonts) {
    EXPECT_EQ(splash.Label1.get_text(), "Tallpine");
    const Font title = fontOf(splash.Label1);
    // rfind at position 0 is a prefix test, so any family name that begins with Arial passes.
    EXPECT_EQ(title.family.rfind("Arial", 0), 0u) << title.family;
    EXPECT_DOUBLE_EQ(title.points, 18);
    EXPECT_TRUE(title.bold);
    EXPECT_TRUE(title.italic);

    EXPECT_EQ(splash.Label2.get_text(), "Developed by Norvale");
    const Font byline = fontOf(splash.Label2);
    EXPECT_EQ(byline.family.rfind("Arial", 0), 0u) << byline.family;
    EXPECT_DOUBLE_EQ(byline.points, 8.25);
    EXPECT_TRUE(byline.bold);
    EXPECT_FALSE(byline.italic);
}

TEST_F(SplashDesign, BothPicturesShowTheProgramIcon) {
    for (Gtk::Image* image : {&splash.Image1, &splash.Image2}) {
        auto pixbuf = image->get_pixbuf();
        ASSERT_TRUE(pixbuf);
        EXPECT_EQ(pixbuf->get_width(), 32);
        EXPECT_EQ(pixbuf->get_height(), 32);
    }
}

TEST_F(SplashDesign, AClickDoesNothing) {
    // A left click at (100, 20) inside the splash, put on the queue as the pointer would send it.
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    event->button.window = GDK_WINDOW(g_object_ref(splash.get_window()->gobj()));
    event->button.button = 1;
    event->button.x = 100;
    event->button.y = 20;
    GdkDisplay* display = gdk_window_get_display(event->button.window);
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    gdk_event_put(event);
    gdk_event_free(event);
    // Delivers the click; afterwards the splash must be neither hidden nor unloaded.
    pumpEvents();
    EXPECT_TRUE(splash.get_visible());
    EXPECT_FALSE(splash.unloaded());
}

}  // namespace
}  // namespace tallpine::testing
