// A main window over fakes: settings in memory, a recording web view,
// scripted dialogs, a recording shell and toolbar extension.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/shell/frm_browser.h"
#include "tests/support/fake_common_dialogs.h"
#include "tests/support/fake_dialogs.h"
#include "tests/support/fake_settings_store.h"
#include "tests/support/fake_shell.h"
#include "tests/support/fake_web_view.h"
#include "tests/support/wait.h"

namespace tallpine::testing {

// The display has mapped the window (not merely been asked to) and GTK has
// given it its size.
inline bool onScreen(Gtk::Window& w) {
    const auto gdkWindow = w.get_window();
    return gdkWindow && w.get_mapped() && gdkWindow->is_viewable() &&
           !(gdkWindow->get_state() & Gdk::WINDOW_STATE_WITHDRAWN) && w.get_allocated_width() > 1;
}

// The layout has run for the client area's present size and GTK has given
// the web view the size the layout asked of it.
inline bool laidOut(frmBrowser& w) {
    if (w.client.get_allocated_width() <= 1 || w.layoutPending()) return false;
    Gtk::Widget& view = w.WebBrowser1().widget();
    int width = -1, height = -1;
    view.get_size_request(width, height);
    return view.get_allocated_width() == width && view.get_allocated_height() == height;
}

// The entries of the address bar's list, in order.
inline std::vector<std::string> addressList(frmBrowser& w) {
    std::vector<std::string> list;
    for (const auto& row : w.Combo1.get_model()->children()) {
        Glib::ustring text;
        row.get_value(0, text);
        list.push_back(text);
    }
    return list;
}

class FakeToolbarExtension final : public ToolbarExtension {
public:
    explicit FakeToolbarExtension(std::vector<std::string>& log) : log_(log) {}
    void Attach(void* window, void* object) override {
        log_.push_back("Attach");
        attachedWindow = window;
        attachedObject = object;
    }
    void Enable(int enable) override { log_.push_back("Enable " + std::to_string(enable)); }
    void Detach() override { log_.push_back("Detach"); }
    static inline void* attachedWindow = nullptr;
    static inline void* attachedObject = nullptr;

private:
    std::vector<std::string>& log_;
};

class BrowserFixture : public ::testing::Test {
protected:
    FakeSettingsStore settings;
    FakeWebView web;
    FakeDialogs dialogs;
    FakeShell shell;
    FakeCommonDialogs commonDialogs;
    std::vector<std::string> extensionCalls;
    int programEnded = 0;
    std::unique_ptr<frmBrowser> window;
    // Set before create() to hand the window another toolbar extension
    // (for example the real module loader) instead of the recording fake.
    std::function<std::unique_ptr<ToolbarExtension>()> extensionFactory;
    // Runs when the window ends the program, after programEnded is counted.
    std::function<void()> onEndProgram;

    // Builds the window (its design state) without loading it.
    frmBrowser& create() {
        if (!window) {
            Services services{settings, web, dialogs, shell,
                              [this]() -> std::unique_ptr<ToolbarExtension> {
                                  if (extensionFactory) return extensionFactory();
                                  return std::make_unique<FakeToolbarExtension>(extensionCalls);
                              },
                              [this] {
                                  ++programEnded;
                                  if (onEndProgram) onEndProgram();
                              },
                              &commonDialogs};
            window = std::make_unique<frmBrowser>(services);
        }
        return *window;
    }
    // Builds the window and runs its load step, without showing it.
    frmBrowser& load() {
        create().Form_Load();
        return *window;
    }
    // Shows the window as the splash does (load, show, activate) and waits
    // until the display has mapped it and its layout has run.
    frmBrowser& show() {
        frmBrowser& w = create();
        w.Show();
        EXPECT_TRUE(pumpUntil([&] { return onScreen(w) && laidOut(w); }))
            << "the main window was never mapped and laid out";
        return w;
    }
    // Shown, with the keyboard: without a window manager the window may not
    // be given it, so it is told that it has it, as the window system
    // would. The web view's and the store's records start empty.
    frmBrowser& showFocused() {
        frmBrowser& w = show();
        if (!w.is_active()) {
            GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
            event->focus_change.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
            event->focus_change.send_event = TRUE;
            event->focus_change.in = TRUE;
            gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(
                                            gdk_window_get_display(w.get_window()->gobj()))));
            gtk_main_do_event(event);
            gdk_event_free(event);
            pumpEvents();
        }
        web.clear();
        settings.writes.clear();
        return w;
    }

    void TearDown() override {
        window.reset();
        pumpEvents();
    }
};

}  // namespace tallpine::testing
