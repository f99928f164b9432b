/*
 * Watches the X display for windows being mapped, unmapped and destroyed, and answers questions
 * about single windows. A background thread reads one connection's root-window substructure
 * events, turns each into a WindowEvent with its geometry, pid, caption and decoration, and
 * records it in record_, which events, windowEventsOf and waitFor read from the test thread. A
 * second connection, guarded by controlMutex_, serves captionOf, isMapped and requestClose. The
 * destructor stops the thread through a pipe before closing both connections.
 */
#include "tests/e2e/display_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <utility>

#include "tests/e2e/x_properties.h"

namespace tallpine::testing {

namespace {

std::string caption(Display* d, Window w) {
    // The UTF-8 _NET_WM_NAME first; the older WM_NAME only when that is empty.
    std::string text = utf8Property(d, w, "_NET_WM_NAME");
    if (!text.empty()) return text;
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        text = name;
        XFree(name);
    }
    return text;
}
// The Motif hints are how a program asks for a window without title bar and
// border: flags bit 1 says the decorations field counts, and 0 there means
// none.
bool undecorated(Display* d, Window w) {
    const Atom hints = atom(d, "_MOTIF_WM_HINTS");
    const std::vector<unsigned long> v = propertyValues(d, w, hints, hints);
    // For example flags 2 with decorations 0 is undecorated; flags 0, or decorations 1, is not.
    return v.size() >= 3 && (v[0] & (1UL << 1)) && v[2] == 0;
}
}  // namespace

DisplayWatch::DisplayWatch() {
    // Called before any other Xlib call, as the connections are used from two threads.
    XInitThreads();
    XSetErrorHandler(ignoreErrors);
    display_ = XOpenDisplay(nullptr);
    control_ = XOpenDisplay(nullptr);
    if (!display_ || !control_) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    Display* d = dpy(display_);
    screenWidth_ = DisplayWidth(d, DefaultScreen(d));
    screenHeight_ = DisplayHeight(d, DefaultScreen(d));
    // SubstructureNotify on the root reports the map, unmap and destroy of its children, the
    // top-level windows.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);  // selected before the constructor returns
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("cannot make a pipe");
    thread_ = std::thread([this] { run(); });
}

DisplayWatch::~DisplayWatch() {
    const char stop = 0;
    (void)!::write(stopPipe_[1], &stop, 1);
    thread_.join();
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    XCloseDisplay(dpy(display_));
    XCloseDisplay(dpy(control_));
}

void DisplayWatch::run() {
    Display* d = dpy(display_);
    // Keeps each window's Mapped event, so a later unmap or destroy reports the pid and caption
    // read while the window still existed.
    std::map<Window, WindowEvent> lastMapped;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify) {
                WindowEvent w;
                w.kind = WindowEvent::Mapped;
                w.window = e.xmap.window;
                w.overrideRedirect = e.xmap.override_redirect;
                XWindowAttributes a;
                if (XGetWindowAttributes(d, w.window, &a)) {
                    w.x = a.x;
                    w.y = a.y;
                    w.width = a.width;
                    w.height = a.height;
                }
                const auto pid = propertyValues(d, w.window, atom(d, "_NET_WM_PID"), XA_CARDINAL);
                // Anything other than a single CARDINAL gives pid 0.
                w.pid = pid.size() == 1 ? static_cast<pid_t>(pid.front()) : 0;
                w.caption = caption(d, w.window);
                w.undecorated = undecorated(d, w.window);
                lastMapped[w.window] = w;
                record(w);
            } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
                // Withdrawing a window also sends the root a synthetic copy of
                // its UnmapNotify (for window managers); one is enough.
                if (e.xany.send_event) continue;
                const Window window = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
                auto it = lastMapped.find(window);
                if (it == lastMapped.end()) continue;  // never seen on screen
                WindowEvent w = it->second;
                w.kind = e.type == UnmapNotify ? WindowEvent::Unmapped : WindowEvent::Destroyed;
                // Unmapped windows stay in the map, since they may be mapped again; a destroyed
                // one cannot.
                if (e.type == DestroyNotify) lastMapped.erase(it);
                record(w);
            }
        }
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        ::poll(fds, 2, 100);
        // The stop byte written by the destructor ends the thread.
        if (fds[1].revents & POLLIN) return;
    }
}

void DisplayWatch::record(WindowEvent event) { record_.record(std::move(event)); }

std::vector<WindowEvent> DisplayWatch::events() const { return record_.events(); }

std::vector<WindowEvent> DisplayWatch::windowEventsOf(pid_t pid) const {
    std::vector<WindowEvent> out;
    for (const auto& e : events())
        if (e.pid == pid && !e.overrideRedirect) out.push_back(e);
    return out;
}

std::optional<WindowEvent> DisplayWatch::waitFor(const std::function<bool(const WindowEvent&)>& match,
                                                 std::chrono::milliseconds timeout) const {
    return record_.waitFor(match, timeout);
}

std::string DisplayWatch::captionOf(unsigned long window) const {
    std::lock_guard lock(controlMutex_);
    return caption(dpy(control_), window);
}

bool DisplayWatch::isMapped(unsigned long window) const {
    std::lock_guard lock(controlMutex_);
    XWindowAttributes a;
    // IsViewable needs the window and all its ancestors mapped; a failed query counts as not
    // mapped.
    return XGetWindowAttributes(dpy(control_), window, &a) && a.map_state == IsViewable;
}

void DisplayWatch::requestClose(unsigned long window) const {
    std::lock_guard lock(controlMutex_);
    Display* d = dpy(control_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // WM_DELETE_WINDOW is the close request a window manager would pass on; here it goes straight
    // to the window, and NoEventMask delivers it to the client that made it.
    XSendEvent(d, window, False, NoEventMask, &e);
    // Flushed so the message leaves now rather than with a later request.
    XFlush(d);
}

}  // namespace tallpine::testing
