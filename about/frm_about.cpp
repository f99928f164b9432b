// The About window. Show runs the load step once per window; the owner
// (the main window's Help menu) makes a fresh window after each unload, so
// every opening loads, and centres, anew.
#include "about/frm_about.h"

#include "about/about_texts.h"
#include "platform/core/product.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/frame_extents.h"
#include "platform/widgets/pictures.h"

namespace tallpine {

namespace {

// Design size of the window's client area, in twips.
constexpr int kWidth = 6600;
constexpr int kHeight = 3540;

Glib::RefPtr<Gdk::Cursor> createHandPointer() {
    auto display = Gdk::Display::get_default();
    if (!display) return {};
    if (auto picture = handPointerPicture())
        return Gdk::Cursor::create(display, picture, frmAbout::kHandHotSpotX, frmAbout::kHandHotSpotY);
    // Without our picture the desktop's own hand is the next best thing.
    return Gdk::Cursor::create(display, "pointer");
}

}  // namespace

frmAbout::frmAbout(WebView& web, Shell& shell, std::function<void()> unload)
    : web_(web), shell_(shell), unload_(std::move(unload)), hand_(createHandPointer()) {
    set_name("frmAbout");
    set_title("About Tallpine");
    set_icon(programIcon());
    set_resizable(false);
    set_position(Gtk::WIN_POS_NONE);

    // lblTitle and lblVersion get their texts from the load step.
    setLabelFont(lblTitle, {.points = 18, .bold = true});
    lblTitle.set_xalign(0);
    setLabelFont(lblVersion, {.points = 9});
    lblVersion.set_xalign(0);
    Label3.set_text(product::kTitle);
    setLabelFont(Label3, {.points = 9, .bold = true});
    Label3.set_xalign(0);
    Label1.set_text("Developed by:");
    setLabelFont(Label1, {.points = 9});
    Label1.set_xalign(0);
    Lblme.set_text("Norvale");
    Lblme.set_tooltip_text("Check out our other software!");
    setLabelFont(Lblme, {.points = 9, .bold = true, .colour = "#00008b"});
    Lblme.set_xalign(0);
    Label4.set_text(productPageAddress());
    Label4.set_tooltip_text("Tallpine Home");
    setLabelFont(Label4, {.points = 9, .underline = true, .colour = "#0000ee"});
    Label4.set_xalign(0);
    Label2.set_text(trademarkNotice());
    setLabelFont(Label2, {.points = 8});
    Label2.set_xalign(0);
    Image1.set(aboutPicture());
    Image1.set_tooltip_text(productSiteRoot());
    imgsei.set(programIcon());
    cmdOK.set_label("_OK");
    cmdOK.set_use_underline(true);
    cmdOK.signal_clicked().connect(sigc::mem_fun(*this, &frmAbout::cmdOK_Click));
    // Two lines, dark over light: an etched rule under the title.
    Line1.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double w = Line1.get_allocated_width();
        cr->set_line_width(1);
        cr->set_source_rgb(0.5, 0.5, 0.5);
        cr->move_to(0, 0.5);
        cr->line_to(w, 0.5);
        cr->stroke();
        cr->set_source_rgb(1, 1, 1);
        cr->move_to(0, 1.5);
        cr->line_to(w, 1.5);
        cr->stroke();
        return true;
    });

    // Places in twips: left, top, width, height. Of the clickable controls,
    // "Developed by:", "Norvale" and the product page's address (hand: true)
    // show the pointing hand while the mouse is over them.
    placeClickable(imgseiArea, imgsei, 240, 240, 480, 480, false, [this] { imgsei_Click(0); });
    place(lblTitle, 960, 180, 3000, 480);
    place(lblVersion, 960, 660, 3000, 285);
    placeClickable(Image1Area, Image1, 4110, 240, 2250, 600, false, [this] { Image1_Click(); });
    place(Line1, 240, 1140, 6120, 30);
    place(Label3, 240, 1320, 3000, 285);
    placeClickable(Label1Area, Label1, 240, 1680, 1350, 285, true, [this] { Label1_Click(); });
    placeClickable(LblmeArea, Lblme, 1620, 1680, 1800, 285, true, [this] { Lblme_Click(); });
    // The product page's address shows the hand like the other links, but a
    // click on it leads nowhere.
    placeClickable(Label4Area, Label4, 240, 2040, 4800, 285, true, nullptr);
    placeClickable(Label2Area, Label2, 240, 2520, 6120, 285, false, [this] { Label2_Click(); });
    place(cmdOK, 5040, 2940, 1320, 375);
    layout.set_size_request(twipsToPixels(kWidth), twipsToPixels(kHeight));
    add(layout);
    layout.show_all();

    cmdOK.set_can_default(true);
    set_default(cmdOK);
    set_focus(cmdOK);

    // The pictures have no caption: screen readers get the product site's
    // picture by its tooltip, the program icon by what it is; the line only
    // divides the window.
    Image1.get_accessible()->set_name(Image1.get_tooltip_text());
    imgsei.get_accessible()->set_name("Tallpine icon");
    Line1.get_accessible()->set_role(Atk::ROLE_SEPARATOR);
}

void frmAbout::place(Gtk::Widget& w, int left, int top, int width, int height) {
    placeInTwips(layout, w, left, top, width, height);
}

void frmAbout::placeClickable(Gtk::EventBox& area, Gtk::Widget& w, int left, int top, int width, int height,
                              bool hand, std::function<void()> onClick) {
    area.add(w);
    place(area, left, top, width, height);
    if (hand) {
        area.signal_realize().connect([this, &area] {
            if (auto window = area.get_window()) window->set_cursor(hand_);
        });
    }
    if (!onClick) return;
    area.signal_button_release_event().connect([onClick = std::move(onClick)](GdkEventButton* event) {
        if (event->button != 1) return false;
        onClick();
        return true;
    });
}

void frmAbout::Show() {
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    show();
    present();
}

void frmAbout::Form_Load() {
    lblVersion.set_text(productVersionLabel());
    // Centred by its outer size, as the main window is: the frame the
    // window manager will put around it is asked for before it is shown.
    auto screen = get_screen();
    Gtk::Requisition minimum, natural;
    get_preferred_size(minimum, natural);
    const FrameExtents frame = frameExtents(*this).value_or(FrameExtents{});
    const Position p =
        centredPlacement(screen->get_width(), screen->get_height(), natural.width, natural.height, frame);
    move(p.left, p.top);
    lblTitle.set_text(product::kTitle);
}

void frmAbout::openProductSite() { web_.Navigate(productSiteRoot()); }

void frmAbout::Label1_Click() { openProductSite(); }
void frmAbout::Lblme_Click() { openProductSite(); }
void frmAbout::Image1_Click() { openProductSite(); }
void frmAbout::imgsei_Click(int) { openProductSite(); }

void frmAbout::Label2_Click() {
    // The desktop may take a moment to start the mail program; the hand says
    // the click was taken until the shell returns.
    setMousePointer(kCustomPointer);
    shell_.ShellExecute("open", supportMailDocument());
    setMousePointer(kDefaultPointer);
}

void frmAbout::setMousePointer(int pointer) {
    mousePointer_ = pointer;
    Glib::RefPtr<Gdk::Cursor> cursor;
    if (pointer == kCustomPointer) cursor = hand_;
    // The pointer belongs to the whole program: every window of ours shows it.
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (auto gdkWindow = window->get_window()) gdkWindow->set_cursor(cursor);
    }
    if (auto display = Gdk::Display::get_default()) display->flush();
}

void frmAbout::cmdOK_Click() { unload(); }

bool frmAbout::on_delete_event(GdkEventAny*) {
    // Closing through the frame unloads the window just as OK does.
    unload();
    return true;
}

void frmAbout::unload() {
    hide();
    // The owner lets the window go; nothing of this object is touched after.
    if (unload_) unload_();
}

}  // namespace tallpine
