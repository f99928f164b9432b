/*
 * Starts the program through AppProcess, builds an AppUi on its pid, and then waits until the
 * display watch has seen the main window mapped and the accessibility bus shows it.
 * closeMainWindow looks up that mapped window, sends it a close request and waits for the exit
 * status. TearDown kills the run and prints its output when the test failed.
 */
#include "tests/e2e/harness.h"

namespace tallpine::testing {

namespace {

// The main window is recognized only by its caption: exactly "Tallpine", or starting with
// "Tallpine - " (rfind from position 0 tests the prefix alone).
bool isMainWindow(const WindowEvent& e) {
    return e.caption == "Tallpine" || e.caption.rfind("Tallpine - ", 0) == 0;
}

}  // namespace

AppUi& EndToEnd::start(const std::vector<std::string>& extraEnv) {
    return startThrough(tallpineBinary(), {}, extraEnv);
}

AppUi& EndToEnd::startThrough(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& extraEnv) {
    app.start(home, proxy, extraEnv, program, arguments);
    appUi = std::make_unique<AppUi>(app.pid());
    EXPECT_TRUE(mainWindowMapped()) << "the main window never appeared";
    EXPECT_TRUE(appUi->waitForMainWindow()) << "the main window is not on the accessibility bus";
    return *appUi;
}

std::optional<WindowEvent> EndToEnd::mainWindowMapped(std::chrono::milliseconds timeout) const {
    const pid_t pid = app.pid();
    return display.waitFor(
        [pid](const WindowEvent& e) {
            // Filtering by pid picks this run's window, since events of earlier runs stay recorded
            // after a restart.
            return e.kind == WindowEvent::Mapped && e.pid == pid && !e.overrideRedirect && isMainWindow(e);
        },
        timeout);
}

std::optional<int> EndToEnd::closeMainWindow(std::chrono::milliseconds timeout) {
    // The window should already be mapped by now, so one second is enough.
    const auto window = mainWindowMapped(std::chrono::seconds(1));
    if (!window) {
        ADD_FAILURE() << "no main window to close";
        return std::nullopt;
    }
    display.requestClose(window->window);
    return app.waitForExit(timeout);
}

void EndToEnd::TearDown() {
    app.kill();
    if (HasFailure()) std::cerr << "---- output of the program ----\n" << app.output() << "---- end ----\n";
}

}  // namespace tallpine::testing
