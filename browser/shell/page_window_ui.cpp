// A window a page opened (page_window.h).
#include "browser/shell/page_window.h"

#include <algorithm>
#include <utility>

#include "browser/commands/shortcuts.h"
#include "browser/commands/zoom.h"
#include "browser/navigation/page_texts.h"
#include "platform/widgets/pictures.h"

namespace tallpine {

PageWindow::PageWindow(std::unique_ptr<WebView> view, Owner owner, Gtk::Window* mainWindow)
    : web_(std::move(view)), findBar(*web_, {}), owner_(std::move(owner)) {
    set_title(pageCaption(""));
    set_icon(programIcon());
    // A window of the program's own beside the main window, not a dialog
    // over it: it is not kept above the main window, and either can be
    // used while the other is open. It opens on the main window's screen.
    if (mainWindow) set_screen(mainWindow->get_screen());

    address.set_editable(false);
    address.set_can_focus(true);  // its text can still be selected and copied
    address.get_accessible()->set_name("Address");
    root.pack_start(address, Gtk::PACK_SHRINK);
    root.pack_start(web_->widget(), Gtk::PACK_EXPAND_WIDGET);
    root.pack_start(findBar.box, Gtk::PACK_SHRINK);
    add(root);
    root.show_all();
    web_->widget().show();

    web_->setEvents(this);
    web_->setWindowRequests(this);
    connectShortcuts(*this, web_->widget(), [this](const Shortcut& row) { runShortcut(row); });
    signal_delete_event().connect([this](GdkEventAny*) {
        closeWindow();
        return true;  // the owner destroys the window
    });
}

PageWindow::~PageWindow() {
    web_->setEvents(nullptr);
    web_->setWindowRequests(nullptr);
    // The view is the web view object's; take it out before the box goes.
    root.remove(web_->widget());
}

void PageWindow::syncPage() {
    set_title(pageCaption(web_->LocationName()));
    address.set_text(web_->LocationURL());
}

void PageWindow::WebBrowser1_StatusTextChange(const std::string&) {}
void PageWindow::WebBrowser1_CommandStateChange(int, bool) { address.set_text(web_->LocationURL()); }
void PageWindow::WebBrowser1_DownloadComplete() { syncPage(); }
void PageWindow::WebBrowser1_NavigateComplete2(const std::string&) { syncPage(); }
void PageWindow::WebBrowser1_DocumentComplete(const std::string&) { syncPage(); }

void PageWindow::openPageWindow(std::unique_ptr<WebView>& view) {
    if (!closing_ && owner_.openPageWindow) owner_.openPageWindow(view);
}

// The size the page asked for is its page area's; the window adds its
// address row. Kept between the smallest usable size and the screen, and on
// the screen.
void PageWindow::showPageWindow(const PageWindowFeatures& features) {
    if (shown_ || closing_) return;
    shown_ = true;
    const Glib::RefPtr<Gdk::Screen> screen = get_screen();
    const int screenWidth = screen ? screen->get_width() : kDefaultWidth;
    const int screenHeight = screen ? screen->get_height() : kDefaultHeight;
    int addressMinimum = 0, addressHeight = 0;
    address.get_preferred_height(addressMinimum, addressHeight);
    const int width = std::clamp(features.width.value_or(kDefaultWidth), kSmallest, std::max(kSmallest, screenWidth));
    const int height = std::clamp(features.height.value_or(kDefaultHeight), kSmallest,
                                  std::max(kSmallest, screenHeight - addressHeight));
    set_default_size(width, height + addressHeight);
    if (features.left || features.top) {
        const int left = std::clamp(features.left.value_or(0), 0, std::max(0, screenWidth - width));
        const int top = std::clamp(features.top.value_or(0), 0, std::max(0, screenHeight - height - addressHeight));
        move(left, top);
    }
    show();
    present();
    web_->SetFocus();
}

// Unlike the main window's, whose caption is the page's at its load as
// designed, a pop-up's caption follows its title: many are written by the
// opener's script.
void PageWindow::pageTitleChanged() { set_title(pageCaption(web_->LocationName())); }

void PageWindow::closePageWindow() { closeWindow(); }

bool PageWindow::pageFullScreen(bool full) {
    fullScreen_ = full;
    address.set_visible(!full);
    if (full) findBar.closeBar();
    return true;
}

void PageWindow::closeWindow() {
    if (closing_) return;
    closing_ = true;
    hide();
    if (owner_.closed) owner_.closed(this);
}

namespace {

void zoomPage(WebView& web, ZoomChange change) { web.SetZoomLevel(nextZoom(web.ZoomLevel(), change)); }

}  // namespace

// The main window's keys, on this window's page. There is no address bar
// to type in and no home page here: those keys do nothing.
void PageWindow::runShortcut(const Shortcut& row) {
    switch (row.action) {
        case ShortcutAction::Button:
            switch (row.button) {
                case ToolbarAction::Back: web_->GoBack(); break;
                case ToolbarAction::Forward: web_->GoForward(); break;
                case ToolbarAction::Refresh: web_->Refresh(); break;
                case ToolbarAction::Stop: web_->Stop(); break;
                default: break;
            }
            break;
        case ShortcutAction::Escape:
            if (findBar.hasFocus(*this))
                findBar.closeBar();
            else
                web_->Stop();
            break;
        case ShortcutAction::Address: break;
        case ShortcutAction::Print:
            web_->SetFocus();
            web_->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT);
            break;
        case ShortcutAction::Exit:
            if (owner_.exitProgram) owner_.exitProgram();
            break;
        case ShortcutAction::ZoomIn: zoomPage(*web_, ZoomChange::In); break;
        case ShortcutAction::ZoomOut: zoomPage(*web_, ZoomChange::Out); break;
        case ShortcutAction::ZoomNormal: zoomPage(*web_, ZoomChange::Normal); break;
        case ShortcutAction::Find: findBar.show(); break;
        case ShortcutAction::FindNext:
        case ShortcutAction::FindPrevious:
            if (findBar.open())
                findBar.again(row.action == ShortcutAction::FindNext);
            else
                findBar.show();
            break;
    }
}

PageWindows::PageWindows(Gtk::Window& mainWindow, std::function<void()> exitProgram,
                         std::function<void(WebView& view)> viewMade)
    : mainWindow_(mainWindow), exitProgram_(std::move(exitProgram)), viewMade_(std::move(viewMade)) {}

PageWindows::~PageWindows() { clear(); }

void PageWindows::open(std::unique_ptr<WebView>& view) {
    if (closing_ || !view) return;
    if (viewMade_) viewMade_(*view);
    PageWindow::Owner owner{
        .openPageWindow = [this](std::unique_ptr<WebView>& opened) { open(opened); },
        .closed = [this](PageWindow* closed) { drop(closed); },
        .exitProgram = exitProgram_,
    };
    windows_.push_back(std::make_unique<PageWindow>(std::move(view), std::move(owner), &mainWindow_));
}

// A closed window goes from the main loop: it may have closed from inside
// its own view's signal.
void PageWindows::drop(PageWindow* window) {
    closed_.push_back(window);
    if (dropping_.connected()) return;
    dropping_ = Glib::signal_idle().connect([this] {
        for (PageWindow* closed : std::exchange(closed_, {}))
            std::erase_if(windows_, [closed](const std::unique_ptr<PageWindow>& w) { return w.get() == closed; });
        return false;
    });
}

void PageWindows::clear() {
    closing_ = true;
    dropping_.disconnect();
    closed_.clear();
    // The newest first: a window's view may be related to an older one's.
    while (!windows_.empty()) windows_.pop_back();
    closing_ = false;
}

}  // namespace tallpine
