/*
 * Runs a private Xvfb display with openbox on it and records, from a background thread, how the
 * window manager's client list and active window change, as ManagedWindowEvent entries that tests
 * read or wait for. The constructor must finish in order: read the display number Xvfb writes to a
 * pipe, open two connections, start openbox and wait until it announces itself, select property
 * events, take a first snapshot, then start the thread. After that the watch connection is used
 * only by the thread, and the control connection serves frameOf and typeKey under a mutex. The
 * destructor wakes the thread through a pipe, joins it, closes both connections and ends openbox,
 * then Xvfb.
 */
#include "tests/e2e/window_manager.h"

// GoogleTest before Xlib, whose macros (None, Bool, Status) it would trip on.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tests/e2e/x_properties.h"
#include "tests/support/poll.h"

extern char** environ;

namespace tallpine::testing {

namespace {

// Starts `argv` with DISPLAY set to `display` (unless empty) and its output
// thrown away; `keepFd` stays open in the child.
pid_t spawn(std::vector<std::string> argv, const std::string& display, int keepFd = -1) {
    // The pointers point into this call's own copy of argv, so they stay valid up to exec.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::vector<std::string> env;
    // Any inherited DISPLAY is dropped, so the child sees only the given one, or none when display
    // is empty, as for Xvfb.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Everything is built before fork, so the child does no allocation before exec.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            ::dup2(devnull, STDIN_FILENO);
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        // Clears close-on-exec, which pipe2 set on this end, so the descriptor survives exec and
        // Xvfb can write to it.
        if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// A pid of zero or less means not started or already stopped; setting it to -1 after reaping makes
// a second call do nothing.
void stop(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

}  // namespace

WindowManagerDesktop::WindowManagerDesktop() {
    // Xvfb picks a free display and writes its number to the pipe.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    // Xvfb is handed the number of the write end and writes the display it chose there, ended by a
    // newline: "99\n" gives name_ ":99".
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                     "tcp"},
                    "", pipeFds[1]);
    ::close(pipeFds[1]);
    // The parent's write end is closed by now, so the read sees end of file if Xvfb exits without
    // writing; each byte waits at most 20 s.
    std::string number;
    pollfd p{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 20000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (number.empty()) {
        ADD_FAILURE() << "Xvfb did not start";
        return;
    }
    name_ = ":" + number;
    // The handler is process-wide and covers both connections.
    XSetErrorHandler(ignoreErrors);  // windows may go while they are read
    // The watch connection's queue is drained by the thread, and control serves calls from other
    // threads, so the two never share one connection.
    Display* control = XOpenDisplay(name_.c_str());
    Display* watch = XOpenDisplay(name_.c_str());
    // control_ and watch_ stay unset, so frameOf and typeKey return at once.
    if (!control || !watch) {
        ADD_FAILURE() << "cannot open " << name_;
        return;
    }
    control_ = control;
    screenWidth_ = DisplayWidth(control, DefaultScreen(control));
    screenHeight_ = DisplayHeight(control, DefaultScreen(control));

    windowManager_ = spawn({"openbox", "--sm-disable"}, name_);
    // The window manager is ready once it has announced itself on the root
    // window.
    const Window root = DefaultRootWindow(control);
    if (!pollUntil(
            [&] {
                return !propertyValues(control, root, atom(control, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW).empty();
            },
            std::chrono::seconds(20))) {
        ADD_FAILURE() << "openbox did not start on " << name_;
        // control_ is already set here and is closed by the destructor.
        XCloseDisplay(watch);
        return;
    }
    XSelectInput(watch, DefaultRootWindow(watch), PropertyChangeMask);
    // The event selection reaches the server before the first snapshot, so any later change to the
    // lists produces an event.
    XSync(watch, False);
    watch_ = watch;
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
    // Sets the baseline in listed_ and active_ before the thread starts, so that snapshot never
    // runs on two threads at once.
    snapshot();
    thread_ = std::thread([this] { run(); });
}

WindowManagerDesktop::~WindowManagerDesktop() {
    if (thread_.joinable()) {
        // The byte makes the pipe's read end readable, so run's poll returns and the thread ends;
        // the join comes before the watch connection is closed.
        [[maybe_unused]] auto written = ::write(stopPipe_[1], "x", 1);
        thread_.join();
    }
    for (int fd : stopPipe_)
        if (fd >= 0) ::close(fd);
    if (watch_) XCloseDisplay(dpy(watch_));
    if (control_) XCloseDisplay(dpy(control_));
    stop(windowManager_);
    stop(server_);
}

void WindowManagerDesktop::run() {
    Display* d = dpy(watch_);
    const Atom clientList = atom(d, "_NET_CLIENT_LIST");
    const Atom activeWindow = atom(d, "_NET_ACTIVE_WINDOW");
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    for (;;) {
        // Events Xlib has already read into its queue would not show on the socket, so the queue
        // is drained before poll blocks.
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == PropertyNotify && (e.xproperty.atom == clientList || e.xproperty.atom == activeWindow))
                snapshot();
        }
        // Blocks with no timeout; a poll error ends the thread as the stop byte does.
        if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
    }
}

// Compares the window manager's lists with what was last seen and records
// the differences. Runs on the watching thread (and once before it starts).
void WindowManagerDesktop::snapshot() {
    Display* d = dpy(watch_);
    const Window root = DefaultRootWindow(d);
    const std::vector<unsigned long> now = propertyValues(d, root, atom(d, "_NET_CLIENT_LIST"), XA_WINDOW);
    const std::vector<unsigned long> active = propertyValues(d, root, atom(d, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    // Reads pid, splash type and caption while the window still exists.
    auto describe = [&](unsigned long w) {
        ManagedWindowEvent e;
        e.window = w;
        const auto pid = propertyValues(d, w, atom(d, "_NET_WM_PID"), XA_CARDINAL);
        if (!pid.empty()) e.pid = static_cast<pid_t>(pid.front());
        const auto types = propertyValues(d, w, atom(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM);
        e.splash = std::find(types.begin(), types.end(), atom(d, "_NET_WM_WINDOW_TYPE_SPLASH")) != types.end();
        e.caption = utf8Property(d, w, "_NET_WM_NAME");
        return e;
    };
    record_.change([&](std::vector<ManagedWindowEvent>& events) {
        for (unsigned long w : now)
            if (std::find(listed_.begin(), listed_.end(), w) == listed_.end()) {
                ManagedWindowEvent e = describe(w);
                // The description is cached, so an Unlisted event can still carry pid and caption
                // after the window is gone.
                known_[w] = e;
                events.push_back(e);
            }
        for (unsigned long w : listed_)
            if (std::find(now.begin(), now.end(), w) == now.end()) {
                // A window never described gives an event with only its window and kind.
                ManagedWindowEvent e = known_.count(w) ? known_[w] : ManagedWindowEvent{};
                e.kind = ManagedWindowEvent::Unlisted;
                e.window = w;
                events.push_back(e);
            }
        listed_ = now;
        const unsigned long activeNow = active.empty() ? 0 : active.front();
        // Only a change to a nonzero window is reported, but active_ still follows a change to
        // none: active 0x400001, then 0, then 0x400001 gives two Activated events.
        if (activeNow != active_ && activeNow != 0) {
            // A window not yet seen in the list is described now, without being cached.
            ManagedWindowEvent e = known_.count(activeNow) ? known_[activeNow] : describe(activeNow);
            e.kind = ManagedWindowEvent::Activated;
            e.window = activeNow;
            events.push_back(e);
        }
        active_ = activeNow;
    });
}

std::vector<ManagedWindowEvent> WindowManagerDesktop::events() const { return record_.events(); }

std::optional<ManagedWindowEvent> WindowManagerDesktop::waitFor(
    const std::function<bool(const ManagedWindowEvent&)>& match, std::chrono::milliseconds timeout) const {
    return record_.waitFor(match, timeout);
}

std::optional<FrameRect> WindowManagerDesktop::frameOf(unsigned long window) const {
    if (!control_) return std::nullopt;
    // Serialises use of the control connection between threads.
    std::lock_guard<std::mutex> lock(controlMutex_);
    Display* d = dpy(control_);
    // The frame is the ancestor just below the root window.
    Window w = window;
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // Walks up to the top-level ancestor, the frame the window manager put the window in;
        // parent 0 also ends the walk.
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return std::nullopt;
        if (children) XFree(children);
        if (parent == root || parent == 0) break;
        w = parent;
    }
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth)) return std::nullopt;
    // With the root as parent, x and y are screen positions; width and height include the border
    // on both sides, so 800x600 with border 1 gives 802x602.
    return FrameRect{x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border)};
}

void WindowManagerDesktop::typeKey(const char* keysymName) const {
    if (!control_) return;
    std::lock_guard<std::mutex> lock(controlMutex_);
    Display* d = dpy(control_);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysymName));
    // Press then release, as one keystroke, both flushed to the server at once.
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

}  // namespace tallpine::testing
