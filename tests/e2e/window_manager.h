// A desktop of the test's own with a real window manager on it: a private
// Xvfb server and openbox, the small window manager Debian ships, started for
// one test and ended with it. The other end-to-end cases run on the shared
// display without a window manager (display_watch.h knows their windows as
// children of the root window); what only shows under a window manager (who
// gets the keyboard, how big the frame is) is tested here.
//
// With a window manager the program's windows are reparented into frames,
// so they are known here the way a pager knows them: by the window
// manager's list of managed windows (_NET_CLIENT_LIST) and its active window
// (_NET_ACTIVE_WINDOW), both watched from a thread of their own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/event_record.h"

namespace tallpine::testing {

struct ManagedWindowEvent {
    enum Kind { Listed, Unlisted, Activated };
    Kind kind = Listed;
    unsigned long window = 0;  // the program's own X window (not the frame)
    pid_t pid = 0;             // _NET_WM_PID
    bool splash = false;       // _NET_WM_WINDOW_TYPE is SPLASH
    std::string caption;       // _NET_WM_NAME, as first seen
};

// The outer rectangle of a managed window: its frame, title bar included.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class WindowManagerDesktop {
public:
    // Starts Xvfb (1280 by 1024) on a free display and openbox on it; fails
    // the test when either does not come up.
    WindowManagerDesktop();
    ~WindowManagerDesktop();
    WindowManagerDesktop(const WindowManagerDesktop&) = delete;
    WindowManagerDesktop& operator=(const WindowManagerDesktop&) = delete;

    bool ready() const { return watch_ != nullptr; }
    // "DISPLAY=:N", for the program's environment.
    std::string displayVariable() const { return "DISPLAY=" + name_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Every change of the managed windows and the active window so far.
    std::vector<ManagedWindowEvent> events() const;
    std::optional<ManagedWindowEvent> waitFor(const std::function<bool(const ManagedWindowEvent&)>& match,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // The frame of a managed window now; nothing when it is gone.
    std::optional<FrameRect> frameOf(unsigned long window) const;
    // A key typed on the keyboard (press and release, XTEST): it goes to
    // whichever window has the focus, as a real key does.
    void typeKey(const char* keysymName) const;

private:
    void run();
    void snapshot();

    std::string name_;
    pid_t server_ = -1, windowManager_ = -1;
    void* watch_ = nullptr;    // the watching thread's connection
    void* control_ = nullptr;  // the test thread's connection
    int screenWidth_ = 0, screenHeight_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
    EventRecord<ManagedWindowEvent> record_;
    std::vector<unsigned long> listed_;
    std::map<unsigned long, ManagedWindowEvent> known_;  // as each window was first seen
    unsigned long active_ = 0;
    mutable std::mutex controlMutex_;
};

}  // namespace tallpine::testing
