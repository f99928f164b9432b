// main() for tests that need GTK: initialises it once, then runs the tests;
// with the event helpers every GTK test shares.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "tests/support/pointer.h"
#include "tests/support/poll.h"
#include "tests/support/wait.h"

namespace tallpine::testing {

// Events queued while others are handled are processed too, since the queue is checked again after
// each iteration; nothing blocks.
void pumpEvents() {
    while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

// Events are pumped before each check, with 2 ms between checks; pollUntil checks once more after
// the deadline.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    return pollUntil(
        [&] {
            pumpEvents();
            return done();
        },
        deadline, std::chrono::milliseconds(2));
}

// Returns false when the widget has no frame clock. The wait uses pumpUntil's default deadline.
bool pumpUntilLaidOut(Gtk::Widget& widget) {
    const Glib::RefPtr<Gdk::FrameClock> clock = widget.get_frame_clock();
    if (!clock) return false;
    // The window's own layout handler was connected when the change queued
    // the layout, so this one runs after it.
    int passes = 0;
    sigc::connection counting = clock->signal_layout().connect([&] { ++passes; });
    const bool laidOut = pumpUntil([&] { return passes > 0; });
    counting.disconnect();
    return laidOut;
}

// For asserting that nothing happens: events keep being processed for the whole span. For example,
// 50 ms becomes 50000 µs on the monotonic clock.
void pumpEventsFor(int milliseconds) {
    const gint64 end = g_get_monotonic_time() + gint64(milliseconds) * 1000;
    while (g_get_monotonic_time() < end) {
        pumpEvents();
        g_usleep(2000);
    }
}

namespace {

GdkDevice* pointerOf(GdkWindow* window) {
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
}

}  // namespace

void movePointer(GdkWindow* window, double x, double y) {
    GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
    // The window is referenced because freeing the event releases its window.
    motion->motion.window = GDK_WINDOW(g_object_ref(window));
    motion->motion.send_event = TRUE;
    motion->motion.time = GDK_CURRENT_TIME;
    motion->motion.x = x;
    motion->motion.y = y;
    gdk_event_set_device(motion, pointerOf(window));
    gtk_main_do_event(motion);
    gdk_event_free(motion);
    pumpEvents();
}

void clickAt(GdkWindow* window, double x, double y, guint button) {
    movePointer(window, x, y);
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.send_event = TRUE;
        event->button.time = GDK_CURRENT_TIME;
        event->button.x = x;
        event->button.y = y;
        event->button.button = button;
        // Only the release carries the held button's mask: button 1 gives GDK_BUTTON1_MASK, and 3
        // gives that mask shifted by two, GDK_BUTTON3_MASK.
        if (type == GDK_BUTTON_RELEASE) event->button.state = GDK_BUTTON1_MASK << (button - 1);
        gdk_event_set_device(event, pointerOf(window));
        gtk_main_do_event(event);
        gdk_event_free(event);
        pumpEvents();
    }
}

}  // namespace tallpine::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // GoogleTest strips its own flags first, then GTK takes its own from what remains.
    Gtk::Main kit(argc, argv);
    return RUN_ALL_TESTS();
}
