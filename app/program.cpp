// The program proper, loaded by the launcher (main.cpp) once the engine has
// started. Tallpine starts at the splash window: frmSplash::Form_Load shows
// it, waits, opens the main window and unloads itself. From then on the main
// window keeps the program running, and closing it ends the program.
#include "app/program.h"

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/frm_splash.h"
#include "browser/commands/product_pages.h"
#include "browser/shell/frm_browser.h"
#include "browser/shell/start_request.h"
#include "platform/content_blocking.h"
#include "platform/core/product.h"
#include "platform/core/startup_trace.h"
#include "platform/counts_report.h"
#include "platform/desktop_shell.h"
#include "platform/gtk_downloads.h"
#include "platform/gtk_common_dialogs.h"
#include "platform/gtk_dialogs.h"
#include "platform/keyfile_store.h"
#include "platform/toolbar_extension.h"
#include "platform/webkit_web_view.h"

namespace {

struct Program {
    tallpine::GtkDialogs dialogs;
    std::unique_ptr<tallpine::GtkDownloads> downloads;
    tallpine::GtkCommonDialogs commonDialogs;
    std::unique_ptr<tallpine::KeyFileStore> settings;
    std::unique_ptr<tallpine::WebView> web;
    std::unique_ptr<tallpine::ContentBlocking> blocking;
    std::unique_ptr<tallpine::Shell> shell;
    std::unique_ptr<tallpine::frmBrowser> main;
    std::unique_ptr<tallpine::frmSplash> splash;
};

std::vector<std::string> commandLineArguments(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

std::string currentFolder() {
    char* folder = g_get_current_dir();
    std::string text = folder;
    g_free(folder);
    return text;
}

}  // namespace

int tallpine_run(int argc, char* argv[], tallpine::StartedEngine* engine) {
    Glib::set_application_name(tallpine::product::kTitle);
    // A plain GTK main loop: the program is no D-Bus application (it makes
    // no check for a copy already running and offers nothing on the bus),
    // and registering as one would only slow the start.
    Gtk::Main kit(argc, argv);
    // A handler that fails stops there and nothing else: the program goes
    // on, and nothing is logged. Returning from this handler marks whatever
    // a handler threw as dealt with.
    Glib::add_exception_handler([] {});
    Program program;

    program.settings = std::make_unique<tallpine::KeyFileStore>(
        tallpine::KeyFileStore::defaultFolder(),
        [&](const std::string& message) { program.dialogs.MsgBox(message, tallpine::product::kTitle); });
    program.downloads = std::make_unique<tallpine::GtkDownloads>();
    program.web = tallpine::createWebKitWebView(*engine, nullptr, program.downloads.get());
    // The product site's pages the program carries, for when the site does
    // not answer (a first start offline, or before the site exists).
    program.web->setProductPageCopies([](tallpine::ProductPage page) {
        return tallpine::PageCopy{std::string(tallpine::productPageTitle(page)), tallpine::productPageHtml(page)};
    });
    program.shell = tallpine::createDesktopShell();
    tallpine::Services services{*program.settings, *program.web, program.dialogs, *program.shell,
                                [] { return tallpine::createToolbarExtension(); },
                                [] { Gtk::Main::quit(); }, &program.commonDialogs,
                                [&program](tallpine::WebView& view) {
                                    if (program.blocking) program.blocking->attach(view);
                                }};
    program.main = std::make_unique<tallpine::frmBrowser>(services);
    tallpine::startupMark("main window built");
    // GTK has taken its own options out of the command line (the launcher
    // initialised it with them); what is left is the address or file to open,
    // if any (a desktop passes one link or file, "tallpine %u").
    program.main->startWith = tallpine::startRequest(commandLineArguments(argc, argv), currentFolder(),
                                                     [](const std::string& path) {
                                                         return g_file_test(path.c_str(), G_FILE_TEST_EXISTS) != 0;
                                                     });
    program.dialogs.setParent(program.main.get());
    program.downloads->setParent(program.main.get());
    program.commonDialogs.setParent(program.main.get());
    // Ads and trackers blocked; the list waits for the home page, but not
    // for a page from the command line. Its notice (lists missing) comes
    // once, like the sandbox's.
    program.blocking = tallpine::startContentBlocking(
        *program.web, *program.settings, tallpine::systemContentBlocking(),
        program.main->startWith.kind != tallpine::StartRequest::Kind::Address,
        [&](const std::string& notice) { program.dialogs.Notice(notice, tallpine::product::kTitle); });
    program.splash = std::make_unique<tallpine::frmSplash>([&] { program.main->Show(); });
    program.splash->Form_Load();
    tallpine::startupMark("main window shown");
    program.splash.reset();
    // Said once, over the main window, without holding up the first page.
    if (!engine->sandboxNotice.empty()) program.dialogs.Notice(engine->sandboxNotice, tallpine::product::kTitle);
    // A cookie store that had to be put aside is told of once, over the main
    // window and after it has drawn.
    if (!engine->cookieStoreMessage.empty())
        Glib::signal_idle().connect_once(
            [&] { program.dialogs.MsgBox(engine->cookieStoreMessage, tallpine::product::kTitle); });

    tallpine::installCountsReport();
    Gtk::Main::run();
    // Windows go before the web view they host, and the blocking before both.
    program.blocking.reset();
    program.main.reset();
    return 0;
}
