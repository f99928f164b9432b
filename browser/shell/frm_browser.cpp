#include "browser/shell/frm_browser.h"

#include <atkmm/object.h>
#include <glibmm/main.h>

#include <exception>

#include "about/frm_about.h"
#include "browser/shell/captions.h"
#include "browser/shell/page_window.h"
#include "browser/shell/toolbar_table.h"
#include "platform/core/product.h"
#include "platform/core/scoped_flag.h"
#include "platform/core/startup_trace.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/frame_extents.h"
#include "platform/widgets/pictures.h"

namespace tallpine {

namespace {

constexpr int kClientWidth = 17160;   // design client area, twips
constexpr int kClientHeight = 12030;

// Entries, buttons and tabs are drawn compact so that they fit the design
// sizes of the controls (a 21-pixel address bar, a 25-pixel tab strip).
constexpr const char* kCompactCss = R"css(
#tallpine-client entry, #tallpine-client button, #tallpine-client combobox button {
    min-height: 0; padding-top: 0; padding-bottom: 0;
}
#tallpine-client > button { min-width: 0; padding-left: 2px; padding-right: 2px; }
#tallpine-client notebook tab { min-height: 0; padding: 2px 10px; }
#tallpine-client notebook > stack { min-height: 0; }
#tallpine-statusbar frame { padding: 0 4px; }
#tallpine-findbar button { min-height: 0; min-width: 0; padding: 0 4px; }
)css";

}  // namespace

frmBrowser::frmBrowser(Services services) : services_(std::move(services)) {
    set_title(product::kTitle);
    set_icon(programIcon());
    createControls();
    createMenus();
    // The window opens with its client area at the design size, below the
    // menu bar; the search and address row keeps its place whatever the
    // size.
    int menuMinimum = 0, menuHeight = 0;
    menuBar.get_preferred_height(menuMinimum, menuHeight);
    set_default_size(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight) + menuHeight);
    wireNavigation();
    wireSearch();
    wireFavorites();
    wireDirectory();
    wireAppearance();
    wireCommands();
    wireShortcuts();
    WebBrowser1().setEvents(this);
    pageWindows = std::make_unique<PageWindows>(*this, [this] { mnuexit_Click(); }, services_.pageViewMade);
    WebBrowser1().setWindowRequests(this);

    signal_delete_event().connect(sigc::mem_fun(*this, &frmBrowser::onDeleteEvent));
    property_is_active().signal_changed().connect([this] {
        if (is_active()) Form_Activate();
    });
    client.signal_size_allocate().connect(sigc::mem_fun(*this, &frmBrowser::onClientAllocate));
    // The clock runs from the moment the window exists until it closes.
    Timer3 = Glib::signal_timeout().connect(
        [this] {
            Timer3_Timer();
            return true;
        },
        500);
}

frmBrowser::~frmBrowser() {
    Timer3.disconnect();
    tabSwitch_.disconnect();  // taking the tabs down switches pages
    pendingResize_.disconnect();
    startProblem_.disconnect();
    WebBrowser1().setEvents(nullptr);
    WebBrowser1().setWindowRequests(nullptr);
    // The pages' windows go before the main page: their views are related
    // to its view.
    pageWindows.reset();
    // The web view widget belongs to whoever created it; take it out of the
    // container before the container goes.
    if (WebBrowser1().widget().get_parent() == &Picture1) Picture1.remove(WebBrowser1().widget());
}

void frmBrowser::placeAt(Gtk::Widget& w, int left, int top, int width, int height) {
    placeInTwips(client, w, left, top, width, height);
}

void frmBrowser::createControls() {
    auto css = Gtk::CssProvider::create();
    css->load_from_data(kCompactCss);
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), css,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    client.set_name("tallpine-client");

    add(root);
    root.pack_start(menuBar, Gtk::PACK_SHRINK);
    root.pack_start(client, Gtk::PACK_EXPAND_WIDGET);

    createToolbar();
    client.put(Toolbar1, 0, 0);
    Toolbar1.set_size_request(twipsToPixels(kClientWidth), twipsToPixels(660));

    Label1.set_text("Search the Internet:");
    Label1.set_xalign(0);
    setLabelFont(Label1, {.points = 9.75, .bold = true});
    placeAt(Label1, 120, 720, 2055, 255);

    Text1.set_name("Text1");
    Text1.set_text("Enter your search keyword here");
    Text1.set_activates_default(true);
    Text1.set_width_chars(1);  // as narrow as its design width
    keepSelectionOnFocus(Text1);
    placeAt(Text1, 2160, 720, 2415, 315);

    Command1.set_label("Search");
    Command1.set_can_default(true);
    placeAt(Command1, 4680, 720, 1215, 375);

    Label2.set_text("Location:");
    Label2.set_xalign(0);
    setLabelFont(Label2, {.points = 9.75, .bold = true});
    placeAt(Label2, 6000, 720, 1095, 255);

    Combo1.set_name("Combo1");
    Combo1.get_entry()->set_activates_default(true);
    Combo1.get_entry()->set_width_chars(1);
    keepSelectionOnFocus(*Combo1.get_entry());
    placeAt(Combo1, 6960, 720, 4095, 315);

    Command2.set_label("Surf");
    Command2.set_can_default(true);
    placeAt(Command2, 11160, 720, 735, 375);

    TabStrip1.set_name("TabStrip1");
    TabStrip1.set_show_border(false);
    TabStrip1.set_scrollable(true);
    placeAt(TabStrip1, 0, 1200, kClientWidth, 375);

    UCmoreToolbar.set_name("UCmoreToolbar");
    UCmoreToolbarInner.set_show_arrow(false);
    UCmoreToolbar.pack_start(UCmoreToolbarInner, Gtk::PACK_EXPAND_WIDGET);
    placeAt(UCmoreToolbar, 0, 1560, 19080, 390);
    UCmoreToolbar.set_no_show_all(true);  // shown by the load step

    client.put(Picture1, twipsToPixels(kPictureLeft), twipsToPixels(kPictureTop));
    Picture1.put(WebBrowser1().widget(), 0, 0);
    createFindBar();

    createStatusBar();
    nameForAssistiveTechnology();

    // Surf is the default button as the window opens, and the focus starts
    // in the page (Picture1, first in the design's tab order, holds it), not
    // in the search box, which would make Search the default.
    Command2.grab_default();
    set_focus(WebBrowser1().widget());

    // Focus order: Text1, Command1, Combo1, Command2, WebBrowser1, TabStrip1,
    // StatusBar1, Label1, UCmoreToolbar, Label2, Toolbar1. The container
    // Picture1 takes no focus of its own; it stands in the chain at the
    // place of the web view it holds, so that Tab leaves the page for the
    // tabs.
    client.set_focus_chain({&Text1, &Command1, &Combo1, &Command2, &Picture1, &TabStrip1, &StatusBar1, &Label1,
                            &UCmoreToolbar, &Label2, &Toolbar1});

    root.show_all();
}

// Controls without a caption of their own get the text of the label beside
// them as their accessible name, so that screen readers (and the end-to-end
// tests, which drive the window the same way) can tell them apart. The
// toolbar buttons are named after their purpose, the tooltip they open with
// ("Back", "My 2nd favorite site"); their current tooltip, which changes
// with the favourite stored, is their description. The containers are named
// after what they hold.
void frmBrowser::nameForAssistiveTechnology() {
    Text1.get_accessible()->set_name(Label1.get_text());
    Combo1.get_accessible()->set_name(Label2.get_text());
    Combo1.get_entry()->get_accessible()->set_name(Label2.get_text());
    for (int n = 1; n <= 3; ++n) panel(n).get_accessible()->set_name("Status " + std::to_string(n));

    menuBar.get_accessible()->set_name("Main menu");
    Toolbar1.get_accessible()->set_name("Navigation");
    for (std::size_t i = 0; i < kToolbar1.size(); ++i)
        if (!kToolbar1[i].key.empty())
            if (Gtk::Widget* button = toolItems_[i]->get_child())
                button->get_accessible()->set_name(std::string(kToolbar1[i].tooltip));
    TabStrip1.get_accessible()->set_name("Site tabs");
    UCmoreToolbar.get_accessible()->set_name("More tools");
    UCmoreToolbarInner.get_accessible()->set_name("More tools");
    Picture1.get_accessible()->set_name("Page");
    Picture1.get_accessible()->set_role(Atk::ROLE_PANEL);
    WebBrowser1().widget().get_accessible()->set_name("Web page");
    StatusBar1.get_accessible()->set_name("Status");
    StatusBar1.get_accessible()->set_role(Atk::ROLE_STATUSBAR);
}

void frmBrowser::createToolbar() {
    Toolbar1.set_name("Toolbar1");
    Toolbar1.set_toolbar_style(Gtk::TOOLBAR_ICONS);
    Toolbar1.set_icon_size(Gtk::ICON_SIZE_DND);  // 32 x 32
    Toolbar1.set_show_arrow(false);
    // ImageList1: the pictures of the bar's buttons, in the bar's order.
    for (const ToolbarEntry& entry : kToolbar1)
        if (!entry.picture.empty()) ImageList1.emplace(std::string(entry.picture), toolbarPicture(entry.picture));

    for (const ToolbarEntry& entry : kToolbar1) {
        Gtk::ToolItem* item = nullptr;
        if (entry.key.empty()) {
            item = Gtk::make_managed<Gtk::SeparatorToolItem>();
        } else {
            auto* button = Gtk::make_managed<Gtk::ToolButton>();
            // The back button's caption is a single blank; the others have none.
            button->set_label(entry.action == ToolbarAction::Back ? " " : "");
            button->set_tooltip_text(std::string(entry.tooltip));
            button->set_name(std::string(entry.key));
            const std::string key(entry.key);
            button->signal_clicked().connect([this, key] { Toolbar1_ButtonClick(key); });
            item = button;
        }
        Toolbar1.append(*item);
        toolItems_.push_back(item);
        toolKeys_.emplace_back(entry.key);
    }
}

void frmBrowser::createStatusBar() {
    StatusBar1.set_name("tallpine-statusbar");
    // Design widths: one inch, 166.51 mm and one inch, at the screen's
    // resolution.
    double dpi = Gdk::Screen::get_default()->get_resolution();
    if (dpi <= 0) dpi = 96.0;
    const double widthsMm[3] = {25.4, 166.51, 25.4};
    for (int i = 0; i < 3; ++i) {
        auto& p = panels[i];
        p.label.set_xalign(0);
        p.label.set_ellipsize(Pango::ELLIPSIZE_END);
        p.label.set_single_line_mode(true);
        // Without a cap the label asks for the whole text's width, and a
        // long address or "Getting Page..." would widen its panel.
        p.label.set_max_width_chars(1);
        p.frame.add(p.label);
        p.frame.set_shadow_type(Gtk::SHADOW_IN);
        p.frame.set_size_request(static_cast<int>(widthsMm[i] / 25.4 * dpi + 0.5), -1);
        // A panel keeps its size whatever it says, so a new text (the clock
        // twice a second) lays out the panel alone instead of the whole
        // window.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_container_set_resize_mode(GTK_CONTAINER(p.frame.gobj()), GTK_RESIZE_QUEUE);
        G_GNUC_END_IGNORE_DEPRECATIONS
        StatusBar1.pack_start(p.frame, Gtk::PACK_SHRINK);
    }
    client.put(StatusBar1, 0, twipsToPixels(kClientHeight - kStatusBarHeight));
    StatusBar1.set_size_request(twipsToPixels(kClientWidth), twipsToPixels(kStatusBarHeight));
}

Gtk::MenuItem& frmBrowser::addMenuItem(Gtk::MenuShell& menu, std::string_view name, std::string_view caption,
                                       std::function<void()> onClick, bool visible, bool checkable) {
    Gtk::MenuItem* item = nullptr;
    if (caption == "-") {
        item = Gtk::make_managed<Gtk::SeparatorMenuItem>();
    } else if (checkable) {
        item = Gtk::make_managed<Gtk::CheckMenuItem>(mnemonicCaption(caption), true);
    } else {
        item = Gtk::make_managed<Gtk::MenuItem>(mnemonicCaption(caption), true);
    }
    item->set_name(std::string(name));
    if (onClick) {
        item->signal_activate().connect([this, onClick = std::move(onClick)] {
            if (!updatingTicks_) onClick();
        });
    }
    menu.append(*item);
    if (visible) {
        item->show();
    } else {
        item->set_no_show_all(true);
        item->hide();
    }
    menuItems_[std::string(name)] = item;
    return *item;
}

Gtk::Menu& frmBrowser::submenuOf(std::string_view name) {
    Gtk::MenuItem* item = menuItem(name);
    if (Gtk::Menu* existing = item->get_submenu()) return *existing;
    auto* menu = Gtk::make_managed<Gtk::Menu>();
    item->set_submenu(*menu);
    return *menu;
}

Gtk::MenuItem* frmBrowser::menuItem(std::string_view name) const {
    auto it = menuItems_.find(name);
    return it == menuItems_.end() ? nullptr : it->second;
}

void frmBrowser::setChecked(std::string_view name, bool checked) {
    if (auto* check = dynamic_cast<Gtk::CheckMenuItem*>(menuItem(name))) {
        // Setting a tick activates the item in GTK; the flag keeps that from
        // running its Click.
        const ScopedFlag updating(updatingTicks_);
        check->set_active(checked);
    }
}

bool frmBrowser::isChecked(std::string_view name) const {
    auto* check = dynamic_cast<Gtk::CheckMenuItem*>(menuItem(name));
    return check && check->get_active();
}

Gtk::ToolItem* frmBrowser::toolbarEntry(int position) const {
    if (position < 1 || position > static_cast<int>(toolItems_.size())) return nullptr;
    return toolItems_[static_cast<std::size_t>(position - 1)];
}

std::string frmBrowser::toolbarTooltip(int position) const {
    Gtk::ToolItem* item = toolbarEntry(position);
    const Gtk::Widget* button = item ? item->get_child() : nullptr;
    return button ? std::string(button->get_tooltip_text()) : std::string();
}

Gtk::ToolItem* frmBrowser::toolbarEntry(std::string_view key) const {
    for (std::size_t i = 0; i < toolKeys_.size(); ++i)
        if (!key.empty() && toolKeys_[i] == key) return toolItems_[i];
    return nullptr;
}

void frmBrowser::Show() {
    if (!loaded_) {
        loaded_ = true;
        try {
            Form_Load();
        } catch (...) {
            // A failure in the unguarded steps 1 to 7 ends the load step
            // there; the window still opens and the program goes on.
        }
    }
    show();
    present();
}

void frmBrowser::startStep(int step) {
    loadStepsRun.push_back(step);
    if (beforeLoadStep) beforeLoadStep(step);
}

void frmBrowser::runGuarded(int step, const std::function<void()>& action) {
    try {
        startStep(step);
        action();
    } catch (...) {
        // From step 8 on a failing step is skipped and the next one runs.
    }
}

void frmBrowser::Form_Load() {
    // Steps 1 to 7 run unguarded.
    startStep(1);
    shellHelper = shell().createShellUIHelper();
    startStep(2);
    UCmoreToolbar.set_no_show_all(false);
    UCmoreToolbar.show_all();
    startStep(3);
    std::vector<Gtk::Widget*> children = UCmoreToolbar.get_children();
    GtkWidget* firstChild = children.empty() ? nullptr : children.front()->gobj();
    startStep(4);
    if (!toolbarExtension && services_.createToolbarExtension)
        toolbarExtension = services_.createToolbarExtension();
    if (toolbarExtension) {
        toolbarExtension->Attach(firstChild, WebBrowser1().Application());
        toolbarExtension->Enable(1);
    }
    startStep(5);
    restoreEngine();
    startStep(6);
    applyFavoriteTooltips();
    startStep(7);
    applySearchTooltip();
    // Step 8: from here on each failing step is skipped.
    runGuarded(9, [this] { restoreColours(); });
    runGuarded(10, [this] { applyToolbarPictures(); });
    runGuarded(11, [this] { firstActivation = true; });
    runGuarded(12, [this] { setupTabs(); });
    runGuarded(13, [this] { placeOnScreen(); });
    runGuarded(14, [this] { restoreRecentAddress(); });
}

void frmBrowser::applyToolbarPictures() {
    for (std::size_t i = 0; i < kToolbar1.size(); ++i) {
        const auto picture = kToolbar1[i].picture;
        auto* button = dynamic_cast<Gtk::ToolButton*>(toolItems_[i]);
        if (!button || picture.empty()) continue;
        auto it = ImageList1.find(picture);
        if (it == ImageList1.end() || !it->second) continue;
        auto* image = Gtk::make_managed<Gtk::Image>(it->second);
        image->show();
        button->set_icon_widget(*image);
    }
}

// Centred across the screen, 85 twips above its middle, by the window's
// outer size: the client area (get_size) plus the frame the window manager
// will put around it, which it is asked for before the window is shown.
void frmBrowser::placeOnScreen() {
    auto screen = get_screen();
    int width = 0, height = 0;
    get_size(width, height);
    const FrameExtents frame = frameExtents(*this).value_or(FrameExtents{});
    const Position p = mainWindowPlacement(pixelsToTwips(screen->get_width()), pixelsToTwips(screen->get_height()),
                                           pixelsToTwips(width), pixelsToTwips(height), pixelsToTwips(frame));
    move(twipsToPixels(p.left), twipsToPixels(p.top));
}

void frmBrowser::Form_Activate() {
    if (!firstActivation) return;
    firstActivation = false;
    startupMark("first activation");
    if (startWith.kind != StartRequest::Kind::Address) {
        selectTab(1);
    } else {
        // The first tab is selected as always, but the page opened is the
        // one the program was started for.
        {
            const ScopedFlag quiet(settingUpTabs_);
            if (TabStrip1.get_n_pages() > 0) TabStrip1.set_current_page(0);
        }
        WebBrowser1().Navigate(startWith.address);
    }
    // Said once, after the window is up; never from inside the activation.
    if (startWith.kind == StartRequest::Kind::Malformed)
        startProblem_ = Glib::signal_idle().connect([this] {
            dialogs().MsgBox(startWith.problem, product::kTitle);
            return false;
        });
}

void frmBrowser::selectTab(int n) {
    if (n < 1 || n > TabStrip1.get_n_pages()) return;
    // A tab that is already selected raises no switch in GTK; selecting it
    // still opens its target, so Click runs here either way.
    if (TabStrip1.get_current_page() != n - 1) {
        TabStrip1.set_current_page(n - 1);  // the switch-page handler runs Click
    } else {
        TabStrip1_Click();
    }
}

void frmBrowser::onClientAllocate(Gtk::Allocation& allocation) {
    if (allocation.get_width() == lastClientWidth_ && allocation.get_height() == lastClientHeight_) return;
    lastClientWidth_ = allocation.get_width();
    lastClientHeight_ = allocation.get_height();
    // New sizes asked for while GTK is still handing out this allocation are
    // not applied until something else changes, so the layout runs just
    // after it, once however many allocations came in between.
    if (!pendingResize_.connected())
        pendingResize_ = Glib::signal_idle().connect([this] {
            Form_Resize();
            return false;
        });
}

void frmBrowser::Form_Resize() {
    const Gtk::Allocation a = client.get_allocation();
    if (fullScreen_) {
        // The page alone fills the client area; the design's sizes are kept
        // for when it comes back.
        client.move(Picture1, 0, 0);
        Picture1.set_size_request(a.get_width(), a.get_height());
        WebBrowser1().widget().set_size_request(a.get_width(), a.get_height());
        return;
    }
    client.move(Picture1, twipsToPixels(kPictureLeft), twipsToPixels(kPictureTop));
    const int innerWidth = pixelsToTwips(a.get_width());
    const int innerHeight = pixelsToTwips(a.get_height());
    sizes_ = resizeLayout(sizes_, innerWidth, innerHeight, findBarOpen() ? kFindBarHeight : 0);
    Picture1.set_size_request(twipsToPixels(sizes_.pictureWidth), twipsToPixels(sizes_.pictureHeight));
    WebBrowser1().widget().set_size_request(twipsToPixels(sizes_.webWidth), twipsToPixels(sizes_.webHeight));
    findBar.box.set_size_request(twipsToPixels(sizes_.webWidth), twipsToPixels(kFindBarHeight));
    Picture1.move(findBar.box, 0, twipsToPixels(sizes_.findBarTop));
    TabStrip1.set_size_request(twipsToPixels(sizes_.tabWidth), twipsToPixels(375));
    // The button bar and the status bar follow the window by themselves.
    Toolbar1.set_size_request(a.get_width(), twipsToPixels(660));
    StatusBar1.set_size_request(a.get_width(), twipsToPixels(kStatusBarHeight));
    client.move(StatusBar1, 0, std::max(0, a.get_height() - twipsToPixels(kStatusBarHeight)));
}

bool frmBrowser::onDeleteEvent(GdkEventAny*) {
    Form_QueryUnload();
    return true;  // the window is unloaded by Form_Unload, not by GTK
}

// Every other window of the program closes with the main window: the About
// window runs its own closing steps as it goes, anything else still open (a
// dialog, say) is hidden, which also ends a dialog's own wait.
void frmBrowser::closeOtherWindows() {
    about.reset();
    for (Gtk::Window* other : Gtk::Window::list_toplevels())
        if (other != this && other->get_window_type() == Gtk::WINDOW_TOPLEVEL && other->get_visible()) other->hide();
}

// A window a page opened belongs to the main window, which keeps it until
// it closes.
void frmBrowser::openPageWindow(std::unique_ptr<WebView>& view) {
    if (!unloading_) pageWindows->open(view);
}

// The page fills the screen: the engine makes the window full screen, and
// the window hides every bar and box, and shows them again as they were
// when the page leaves it (its Escape, exitFullscreen()).
bool frmBrowser::pageFullScreen(bool full) {
    if (full == fullScreen_) return true;
    fullScreen_ = full;
    if (full) {
        hiddenForFullScreen_.clear();
        for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{
                 &menuBar, &Toolbar1, &Label1, &Text1, &Command1, &Label2, &Combo1, &Command2, &TabStrip1,
                 &UCmoreToolbar, &StatusBar1, &findBar.box})
            if (w->get_visible()) {
                hiddenForFullScreen_.push_back(w);
                w->hide();
            }
    } else {
        for (Gtk::Widget* w : hiddenForFullScreen_) w->show();
        hiddenForFullScreen_.clear();
    }
    Form_Resize();
    return true;
}

void frmBrowser::Form_QueryUnload() {
    // The window never refuses to close.
    Form_Unload();
}

void frmBrowser::Form_Unload() {
    if (unloading_) return;
    unloading_ = true;
    if (toolbarExtension) toolbarExtension->Detach();
    closeOtherWindows();
    pageWindows->clear();
    Timer3.disconnect();
    hide();
    if (services_.endProgram) services_.endProgram();
}

}  // namespace tallpine
