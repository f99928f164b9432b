// Watches the X display from outside the program: which top-level windows
// are mapped and unmapped, in what order, with their size, caption and
// decorations as they were at that moment. Start it before the program
// starts; it keeps its own connection and thread, so short-lived windows (the
// splash) are seen even while the test is busy elsewhere. There is no window
// manager under Xvfb, so top-level windows are children of the root window
// and their map events arrive there.
//
// Also closes a window the way a close box does: WM_DELETE_WINDOW.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/event_record.h"

namespace tallpine::testing {

struct WindowEvent {
    enum Kind { Mapped, Unmapped, Destroyed };
    Kind kind = Mapped;
    unsigned long window = 0;  // the X window id
    // As read when the event arrived (for Mapped; for the others as last
    // seen mapped).
    int x = 0, y = 0, width = 0, height = 0;
    bool overrideRedirect = false;  // menus, tooltips, drag icons
    bool undecorated = false;       // asks for no title bar or border
    pid_t pid = 0;                  // _NET_WM_PID, 0 when unset
    std::string caption;            // _NET_WM_NAME (or WM_NAME)
};

class DisplayWatch {
public:
    // Opens its own connection to $DISPLAY and starts recording.
    DisplayWatch();
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Every event so far, oldest first.
    std::vector<WindowEvent> events() const;
    // Only the events of ordinary windows (not menus or tooltips) of one
    // process.
    std::vector<WindowEvent> windowEventsOf(pid_t pid) const;
    // Waits until an event matching `match` has been recorded; returns it.
    std::optional<WindowEvent> waitFor(const std::function<bool(const WindowEvent&)>& match,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // The caption of a window now; empty when it has none or is gone.
    std::string captionOf(unsigned long window) const;
    bool isMapped(unsigned long window) const;
    // Asks the window to close as its close box does (a WM_DELETE_WINDOW
    // client message, which is what a window manager sends).
    void requestClose(unsigned long window) const;

private:
    void run();
    void record(WindowEvent event);

    void* display_ = nullptr;   // the watching thread's connection
    void* control_ = nullptr;   // the test thread's connection
    int screenWidth_ = 0, screenHeight_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    EventRecord<WindowEvent> record_;
    mutable std::mutex controlMutex_;
};

}  // namespace tallpine::testing
