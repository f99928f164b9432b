// main() for tests that need GTK: initialises it once, then runs the tests.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "tests/support/browser_fixture.h"

namespace tallpine::testing {

void pumpEvents() {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

void pumpEventsFor(int milliseconds) {
    const gint64 end = g_get_monotonic_time() + gint64(milliseconds) * 1000;
    while (g_get_monotonic_time() < end) {
        pumpEvents();
        g_usleep(2000);
    }
}

}  // namespace tallpine::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Gtk::Main kit(argc, argv);
    return RUN_ALL_TESTS();
}
