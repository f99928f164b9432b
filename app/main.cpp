// Tallpine starts at the splash window: frmSplash::Form_Load shows it, waits,
// opens the main window and unloads itself. From then on the main window
// keeps the program running, and closing it ends the program.
#include <gtkmm.h>

#include <memory>

#include "app/frm_splash.h"
#include "browser/shell/frm_browser.h"
#include "platform/desktop_shell.h"
#include "platform/gtk_common_dialogs.h"
#include "platform/gtk_dialogs.h"
#include "platform/keyfile_store.h"
#include "platform/toolbar_extension.h"
#include "platform/webkit_web_view.h"

namespace {

struct Program {
    tallpine::GtkDialogs dialogs;
    tallpine::GtkCommonDialogs commonDialogs;
    std::unique_ptr<tallpine::KeyFileStore> settings;
    std::unique_ptr<tallpine::WebView> web;
    std::unique_ptr<tallpine::Shell> shell;
    std::unique_ptr<tallpine::frmBrowser> main;
    std::unique_ptr<tallpine::frmSplash> splash;
};

}  // namespace

int main(int argc, char* argv[]) {
    Glib::set_prgname("tallpine");
    Glib::set_application_name("Tallpine");
    // The program takes no command line; the arguments are not passed on.
    (void)argc;
    (void)argv;
    auto app = Gtk::Application::create("org.tallpine.Tallpine", Gio::APPLICATION_NON_UNIQUE);
    // A handler that fails stops there and nothing else: the program goes
    // on, and nothing is logged. Returning from this handler marks whatever
    // a handler threw as dealt with.
    Glib::add_exception_handler([] {});
    Program program;

    app->signal_activate().connect([&] {
        if (program.main) return;
        program.settings = std::make_unique<tallpine::KeyFileStore>(
            tallpine::KeyFileStore::defaultFolder(),
            [&](const std::string& message) { program.dialogs.MsgBox(message, "Tallpine"); });
        program.web = tallpine::createWebKitWebView();
        program.shell = tallpine::createDesktopShell();
        tallpine::Services services{*program.settings, *program.web, program.dialogs, *program.shell,
                                    [] { return tallpine::createToolbarExtension(); },
                                    [&] { app->quit(); }, &program.commonDialogs};
        program.main = std::make_unique<tallpine::frmBrowser>(services);
        program.dialogs.setParent(program.main.get());
        program.commonDialogs.setParent(program.main.get());
        app->add_window(*program.main);
        program.splash = std::make_unique<tallpine::frmSplash>([&] { program.main->Show(); });
        program.splash->Form_Load();
        program.splash.reset();
    });
    const int status = app->run();
    // Windows go before the web view they host.
    program.main.reset();
    return status;
}
