#include "app/frm_splash.h"

#include "platform/core/product.h"
#include "platform/core/startup_trace.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/pictures.h"

namespace tallpine {

namespace {

constexpr const char* kSplashCss = R"css(
#frmSplash { background-color: #ffffff; border: 1px solid #7f7f7f; }
#frmSplash label { color: #000000; }
)css";

}  // namespace

frmSplash::frmSplash(std::function<void()> showMain, std::function<void()> pass)
    : showMain_(std::move(showMain)), pass_(std::move(pass)) {
    set_name("frmSplash");
    set_title("");
    set_decorated(false);
    set_resizable(false);
    set_skip_taskbar_hint(true);
    set_skip_pager_hint(true);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_SPLASHSCREEN);
    set_position(Gtk::WIN_POS_CENTER);
    set_icon(programIcon());

    auto css = Gtk::CssProvider::create();
    css->load_from_data(kSplashCss);
    get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    Label1.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    Label2.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    Image2.set(programIcon());
    Image1.set(programIcon());
    // The splash has no caption; screen readers get its purpose instead, a
    // name that cannot be taken for the main window's "Tallpine".
    get_accessible()->set_name("Tallpine splash");
    Image2.get_accessible()->set_name("Tallpine icon");
    Image1.get_accessible()->set_name("Tallpine icon");
    Label1.set_text(product::kTitle);
    setLabelFont(Label1, {.points = 18, .bold = true, .italic = true});
    Label1.set_xalign(0);
    Label2.set_text("Developed by Norvale");
    setLabelFont(Label2, {.points = 8.25, .bold = true});
    Label2.set_xalign(0);

    placeInTwips(layout, Image2, 240, 120, 480, 480);
    placeInTwips(layout, Label1, 1080, 120, 3375, 495);
    placeInTwips(layout, Label2, 1680, 600, 2175, 255);
    placeInTwips(layout, Image1, 4800, 120, 480, 480);
    layout.set_size_request(twipsToPixels(5505), twipsToPixels(990));
    add(layout);
    layout.show_all();
}

void frmSplash::DoEvents() {
    // Each iteration dispatches what is ready and says whether it did; one
    // check per event, and one when nothing is left.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    // Then the processor goes to whatever else is waiting for it, as a
    // DoEvents should: the wait is thousands of passes, and the page
    // process starting alongside needs the time more than this loop does.
    g_thread_yield();
}

void frmSplash::Form_Load() {
    show();
    // Window managers do not hand the keyboard to a splash window when it
    // appears, so any key pressed during the wait would be lost; asking for
    // the focus gets it (any key closes the splash).
    present();
    startupMark("splash shown");
    // A counted wait, not a timed one: each pass handles what is pending
    // (painting, key presses) and returns at once.
    for (int pass = 1; pass <= kWaitPasses; ++pass) pass_();
    startupMark("splash wait over");
    if (showMain_) showMain_();
    unload();
}

void frmSplash::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    hide();
}

void frmSplash::Form_KeyPress(int) { unload(); }

bool frmSplash::on_key_press_event(GdkEventKey* event) {
    if (const int ascii = keyAscii(event->keyval, event->state)) Form_KeyPress(ascii);
    return true;
}

}  // namespace tallpine
