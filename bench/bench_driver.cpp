// Runs Tallpine and the bare engine shell, each with the engine's sandbox on
// and off, in turn (a warm-up round, then rounds of the four: Tallpine with
// and without the sandbox, the bare shell with and without) on pages served
// on loopback by this program, under the X display it is given, each run
// with a fresh configuration folder, and prints for each figure the
// min/median/max of the four and the medians of the round-by-round ratios:
// each program with the sandbox against itself without, and Tallpine against
// the bare shell, with and without. The figures:
//   launch     process start until the window caption shows the start page's title
//   pss        PSS of the whole process tree (UI, web and network processes),
//              3 s after the page
//   idle_cpu   CPU used by the tree over 10 s with the page loaded, % of one core
//   ui_wakeups the UI process's wakeups per second over those 10 s (the
//              voluntary context switches of its threads, as the kernel
//              counts them)
//   chain      50 pages that each move on to the next by script, first to last title
// The figures also go to a JSON file. --launch-only measures the launch
// alone, closing each program once its first page is shown: many rounds in
// a minute, for comparing changes to start-up. --heavy does the same with a
// heavy first page (2 MB of HTML and 200 pictures). --product-offline (also
// launch only) compares Tallpine's first start while the product site does
// not answer (no stored home page, a proxy that refuses), which ends on the
// program's own copy of the start page, with a start on the same page
// served on loopback, behind the same proxy. --against OTHER_TALLPINE (also
// launch only) runs another build of Tallpine in the same rounds, sandbox
// on, for a before and after of a change to start-up. --held-bare MS (also
// launch only) runs, in the same rounds, the bare shell that starts its page
// process at once but shows its window and asks for the page MS
// milliseconds later, as Tallpine does after its splash: what that order
// costs the engine, apart from what Tallpine's windows cost; and the same
// shell with its UI thread busy for 70 ms after asking for its page process
// (about the processor time Tallpine's UI thread spends then, by the
// start-up trace): what that much work on the UI side costs the engine.
// --window-manager runs everything under openbox.
//
// --soak N instead runs each program once, with the sandbox on, for N
// navigations over heavier pages (pictures, scripts, 2 MB pages, back and
// forward): Tallpine is driven through its address bar with synthetic keys
// (so its address list grows as a user's does), the bare shell through
// commands on its standard input. Every 50 navigations it takes five
// samples of the whole tree's PSS, the UI process's PSS and open files, and
// Tallpine's counts report (TALLPINE_COUNTS_FILE), and keeps their medians.
//
// --blocking measures what blocking ads and trackers costs: the first
// compile of the real filter lists in the program's helper (time, peak
// memory, size on disk); N pairs of launches with the compiled list and
// without it, the start page as the home page and from the command line;
// M rounds (--rounds, default 7) of the tree's PSS with and without; and
// M rounds of a local "sports page", through the tests' recording proxy,
// with 30 loads from hosts on the lists: how many are blocked, the time to
// its load and the PSS, with blocking, without and in the bare shell (see
// runBlocking for what "without" is).
//
// usage: bench_driver TALLPINE BARE_SHELL [--pairs N] [--json FILE] [--window-manager] [--launch-only | --heavy | --product-offline | --against TALLPINE | --held-bare MS | --soak N | --blocking [--rounds M]]
//   (N rounds of the four runs)
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <libsoup/soup.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "browser/commands/product_pages.h"
#include "tests/support/recording_proxy.h"

namespace {

constexpr int kChainLength = 50;
constexpr int kHeavyPictures = 200;
constexpr std::size_t kBigPageBytes = 2 * 1024 * 1024;
constexpr int kStartToChainMs = 15000;  // the start page moves on to the chain after this

double nowMs() { return g_get_monotonic_time() / 1000.0; }

// ---- Pages ----

// A small 24-bit BMP whose colours follow the name, so that every address
// is a different picture to decode.
std::string picture(const std::string& name) {
    constexpr int side = 48;
    const unsigned seed = static_cast<unsigned>(std::hash<std::string>{}(name));
    std::string bmp(54 + side * side * 3, '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, side);
    put32(22, side);
    bmp[26] = 1;
    bmp[28] = 24;
    for (int i = 0; i < side * side; ++i) {
        bmp[54 + 3 * i] = static_cast<char>(seed + i);
        bmp[54 + 3 * i + 1] = static_cast<char>((seed >> 8) + i / side);
        bmp[54 + 3 * i + 2] = static_cast<char>(seed >> 16);
    }
    return bmp;
}

std::string paragraphs(std::size_t bytes) {
    std::string body;
    body.reserve(bytes + 200);
    for (int n = 0; body.size() < bytes; ++n)
        body += "<p>Paragraph " + std::to_string(n) +
                ": the point guard brings the ball up the floor, calls the play and "
                "finds the open man in the corner for three.</p>\n";
    return body;
}

std::string pictures(const std::string& prefix, int count) {
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "<img src=\"/img/" + prefix + "-" + std::to_string(i) + ".bmp\" width=48 height=48 alt=\"\">";
    return body;
}

// The soak's pages, by kind in turn: pictures, scripts that build a large
// document, a 2 MB page, a plain page.
std::string soakPage(int n) {
    std::string body = "<!DOCTYPE html><html><head><title>Soak " + std::to_string(n) + "</title></head><body><h1>Page " +
                       std::to_string(n) + "</h1>";
    switch (n % 4) {
        case 0:
            body += pictures("soak" + std::to_string(n), 20);
            break;
        case 1:
            body += "<div id=d></div><script>var d=document.getElementById('d'),a=[];"
                    "for(var i=0;i<3000;i++){var e=document.createElement('span');e.textContent='item '+i;"
                    "d.appendChild(e);a.push({i:i,s:'x'+i});}window.kept=a;</script>";
            break;
        case 2:
            static const std::string big = paragraphs(kBigPageBytes);
            body += big;
            break;
        default:
            body += "<p>A plain page.</p>";
    }
    return body + "</body></html>";
}

void servePage(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer) {
    std::string body;
    const char* type = "text/html";
    // Made once: the server's own work should not weigh on the figures.
    static std::map<std::string, std::string> made;
    if (std::strncmp(path, "/img/", 5) == 0) {
        auto& bmp = made[path];
        if (bmp.empty()) bmp = picture(path);
        body = bmp;
        type = "image/bmp";
    } else if (std::strcmp(path, "/heavy") == 0) {
        static const std::string heavy = "<!DOCTYPE html><html><head><title>Heavy</title></head><body><h1>Heavy</h1>" +
                                         pictures("heavy", kHeavyPictures) + paragraphs(kBigPageBytes) +
                                         "</body></html>";
        body = heavy;
    } else if (std::strcmp(path, "/product-copy") == 0) {
        body = tallpine::startPageHtml();
    } else if (std::strncmp(path, "/soak/", 6) == 0) {
        body = soakPage(std::atoi(path + 6));
    } else if (std::strcmp(path, "/start") == 0) {
        body = "<!DOCTYPE html><html><head><title>Start</title></head><body><h1>Start</h1>"
               "<p>Tallpine benchmark start page.</p><script>setTimeout(function(){location.href='/chain/1';}, " +
               std::to_string(kStartToChainMs) + ");</script></body></html>";
    } else if (std::strncmp(path, "/chain/", 7) == 0) {
        const int n = std::atoi(path + 7);
        body = "<!DOCTYPE html><html><head><title>Chain " + std::to_string(n) + "</title></head><body><p>Page " +
               std::to_string(n) + "</p>";
        if (n < kChainLength)
            body += "<script>addEventListener('load', function(){location.href='/chain/" + std::to_string(n + 1) +
                    "';});</script>";
        body += "</body></html>";
    } else {
        soup_server_message_set_status(msg, 404, nullptr);
        return;
    }
    soup_server_message_set_status(msg, 200, nullptr);
    soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, body.data(), body.size());
}

class PageServer {
public:
    PageServer() {
        context_ = g_main_context_new();
        g_main_context_push_thread_default(context_);
        server_ = soup_server_new(nullptr, nullptr);
        soup_server_add_handler(server_, nullptr, servePage, nullptr, nullptr);
        soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr);
        GSList* uris = soup_server_get_uris(server_);
        port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        g_main_context_pop_thread_default(context_);
        loop_ = g_main_loop_new(context_, FALSE);
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
    }
    ~PageServer() {
        g_main_loop_quit(loop_);
        thread_.join();
        g_object_unref(server_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    std::string address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    GMainContext* context_;
    GMainLoop* loop_;
    SoupServer* server_;
    int port_ = 0;
    std::thread thread_;
};

// ---- Window captions ----

class CaptionWatcher {
public:
    CaptionWatcher() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) {
            std::fprintf(stderr, "bench: no X display\n");
            std::exit(2);
        }
        // Windows come and go while they are looked at; a request about one
        // that is already gone is no error of ours.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~CaptionWatcher() { XCloseDisplay(display_); }

    // Waits until a top-level window's caption equals one of the texts;
    // returns the time it was seen, or a negative number after the timeout.
    double waitFor(const std::string& caption, double timeoutMs) {
        const double end = nowMs() + timeoutMs;
        watchExisting();
        while (nowMs() < end) {
            if (seen(caption)) return nowMs();
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == CreateNotify) {
                    XSelectInput(display_, e.xcreatewindow.window, PropertyChangeMask);
                    names_[e.xcreatewindow.window] = nameOf(e.xcreatewindow.window);
                } else if (e.type == PropertyNotify) {
                    names_[e.xproperty.window] = nameOf(e.xproperty.window);
                } else if (e.type == DestroyNotify) {
                    names_.erase(e.xdestroywindow.window);
                }
                if (seen(caption)) return nowMs();
            }
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(display_), &fds);
            timeval tv{0, 2000};
            select(ConnectionNumber(display_) + 1, &fds, nullptr, nullptr, &tv);
        }
        return -1;
    }
    void forget() { names_.clear(); }
    // Every caption on the screen, for saying what was there instead.
    std::string captions() const {
        std::string all;
        for (const auto& [w, name] : names_)
            if (!name.empty()) all += (all.empty() ? "\"" : ", \"") + name + "\"";
        return all;
    }
    // The top-level window whose caption begins so, or None.
    Window windowCaptioned(const std::string& prefix) const {
        for (const auto& [w, name] : names_)
            if (name.rfind(prefix, 0) == 0) return w;
        return None;
    }
    Display* display() const { return display_; }

private:
    bool seen(const std::string& caption) const {
        for (const auto& [w, name] : names_)
            if (name == caption) return true;
        return false;
    }
    void watchExisting() {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XSelectInput(display_, children[i], PropertyChangeMask);
                names_[children[i]] = nameOf(children[i]);
            }
            if (children) XFree(children);
        }
    }
    std::string nameOf(Window w) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        std::string name;
        if (XGetWindowProperty(display_, w, netWmName_, 0, 4096, False, utf8_, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            name.assign(reinterpret_cast<char*>(data), items);
            XFree(data);
        }
        return name;
    }

    Display* display_;
    Atom netWmName_, utf8_;
    std::map<Window, std::string> names_;
};

// ---- A window manager ----

// Openbox on the display, for as long as this lives: a desktop as users
// have one. Without a window manager GTK asks the X server on every frame
// whether one has come (a round trip, so a wakeup for each clock tick that
// draws), which no user's desktop does.
class WindowManager {
public:
    explicit WindowManager(Display* display) {
        pid_ = fork();
        if (pid_ == 0) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        for (int i = 0; i < 500; ++i) {
            Atom type;
            int format;
            unsigned long items = 0, after;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &items, &after, &data);
            if (data) XFree(data);
            if (items) return;
            g_usleep(10000);
        }
        std::fprintf(stderr, "bench: openbox did not start\n");
        std::exit(2);
    }
    ~WindowManager() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    pid_t pid_ = -1;
};

// ---- Processes ----

// The fields of /proc/PID/stat after the command name: state, ppid, ...
// (field 3 of the line onwards); empty when the process is gone.
std::vector<std::string> statFields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 2 > line.size()) return {};
    std::istringstream rest(line.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

std::vector<pid_t> processTree(pid_t root) {
    std::map<pid_t, pid_t> parentOf;
    GDir* proc = g_dir_open("/proc", 0, nullptr);
    while (const char* name = g_dir_read_name(proc)) {
        const pid_t pid = std::atoi(name);
        if (pid <= 0) continue;
        const auto fields = statFields(pid);
        if (fields.size() > 1) parentOf[pid] = std::atoi(fields[1].c_str());
    }
    g_dir_close(proc);
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, ppid] : parentOf)
            if (ppid == tree[i]) tree.push_back(pid);
    return tree;
}

double pssKb(pid_t root) {
    double total = 0;
    for (pid_t pid : processTree(root)) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string key; in >> key;) {
            if (key == "Pss:") {
                double value = 0;
                in >> value;
                total += value;
                break;
            }
            in.ignore(1 << 20, '\n');
        }
    }
    return total;
}

// Processor time of the tree, from the scheduler's own count of each
// thread's time on a processor (nanoseconds; /proc/PID/stat's ticks are
// 10 ms, a tenth of the idle figure's whole range).
double cpuSeconds(pid_t root) {
    double nanoseconds = 0;
    for (pid_t pid : processTree(root)) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(tasks.c_str());
        if (!dir) continue;
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            double onProcessor = 0;
            if (schedstat >> onProcessor) nanoseconds += onProcessor;
        }
        closedir(dir);
    }
    return nanoseconds / 1e9;
}

// Voluntary context switches of all the process's threads: each is a thread
// going to sleep, so over an idle time they count its wakeups. A thread put
// aside while it runs (another process taking the processor, often the X
// server answering what the thread just drew) has not slept and is not
// woken; the kernel counts those apart, and they are left out.
double contextSwitches(pid_t pid) {
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream status(tasks + "/" + entry->d_name + "/status");
        for (std::string key; status >> key;) {
            if (key == "voluntary_ctxt_switches:") {
                double value = 0;
                status >> value;
                total += value;
            }
        }
    }
    closedir(dir);
    return total;
}

double openFiles(pid_t pid) {
    DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (!dir) return -1;
    double count = 0;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

// One process's figures from its smaps_rollup (kB): PSS, and its private
// memory (what it alone uses; PSS also moves when other processes start or
// end sharing its libraries, as when the engine swaps page processes).
double rollupKb(pid_t pid, const std::vector<std::string>& keys) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    double total = 0;
    bool found = false;
    for (std::string key; in >> key;) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            double value = 0;
            in >> value;
            total += value;
            found = true;
        }
        in.ignore(1 << 20, '\n');
    }
    return found ? total : -1;
}
double ownPssKb(pid_t pid) { return rollupKb(pid, {"Pss:"}); }
double privateKb(pid_t pid) { return rollupKb(pid, {"Private_Clean:", "Private_Dirty:"}); }

// ---- Synthetic keys (XTEST), for driving Tallpine's address bar ----

void pressKey(Display* display, KeySym sym, bool shift = false, KeySym modifier = NoSymbol) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode modifierCode = modifier == NoSymbol ? 0 : XKeysymToKeycode(display, modifier);
    if (modifierCode) XTestFakeKeyEvent(display, modifierCode, True, CurrentTime);
    if (shift) XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift) XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
    if (modifierCode) XTestFakeKeyEvent(display, modifierCode, False, CurrentTime);
}

void typeText(Display* display, const std::string& text) {
    for (const char c : text) {
        const char name[2] = {c, 0};
        KeySym sym = c == '/' ? XK_slash : c == ':' ? XK_colon : c == '.' ? XK_period : XStringToKeysym(name);
        const KeyCode code = XKeysymToKeycode(display, sym);
        pressKey(display, sym, XkbKeycodeToKeysym(display, code, 0, 0) != sym);
    }
}

struct Run {
    double launchMs = -1, pssKb = -1, idleCpuPct = -1, uiWakeups = -1, chainMs = -1;
    double blocked = -1;  // the sports page's listed loads that never reached the proxy
};

struct Program {
    std::string name;
    std::string binary;
    bool tallpine;
    bool sandbox;  // Tallpine: TALLPINE_NO_SANDBOX=1 when off; the bare shell: --sandbox when on
    // For comparing Tallpine's own copy of the product's start page with the
    // same page loaded from a server: both run behind a proxy that refuses
    // everything but loopback.
    enum class Product { Ordinary, LocalCopy, Offline };
    Product product = Product::Ordinary;  // Offline: a first start, the product site not answering
    int holdWindowMs = 0;                 // the bare shell: --hold-window
    int busyMs = 0;                       // the bare shell: --busy
    // Tallpine: a compiled filter list put into the fresh cache before the
    // start (hard links to one compiled once for the whole run); without one
    // the program finds no compiled list, and every run here ends long
    // before the compile it would start 30 s after the first page.
    std::string compiledList{};
    bool pageOnCommandLine = false;  // Tallpine: the page is given on the command line, not as the home page
    std::string proxy{};             // http_proxy for the run, when not empty
    std::string caption(const std::string& title) const { return tallpine ? "Tallpine - " + title : title; }
};

// Whether any process of the group has yet to end (one that has ended and
// waits for its parent to collect it does not count).
bool groupRunning(pid_t group) {
    bool running = false;
    if (GDir* proc = g_dir_open("/proc", 0, nullptr)) {
        while (const char* name = g_dir_read_name(proc)) {
            if (!g_ascii_isdigit(name[0])) continue;
            gchar* text = nullptr;
            const std::string path = std::string("/proc/") + name + "/stat";
            if (!g_file_get_contents(path.c_str(), &text, nullptr, nullptr)) continue;
            // pid (comm) state ppid pgrp ...: the name may hold spaces, so
            // the fields are read after its last parenthesis.
            const char* close = std::strrchr(text, ')');
            char state = 0;
            int parent = 0, pgrp = 0;
            if (close && std::sscanf(close + 1, " %c %d %d", &state, &parent, &pgrp) == 3 && pgrp == group &&
                state != 'Z' && state != 'X')
                running = true;
            g_free(text);
            if (running) break;
        }
        g_dir_close(proc);
    }
    return running;
}

// One program started with a fresh configuration folder on the page at
// path; ended (with its whole process group) and its folder removed when
// this goes. With commands, the bare shell reads commands from a pipe.
class Launched {
public:
    Launched(const Program& program, const PageServer& server, const std::string& path, bool commands = false,
             bool titleWhenLoaded = false) {
        home_ = g_dir_make_tmp("tallpine-bench-XXXXXX", nullptr);
        const std::string config = home_ + "/config", data = home_ + "/data", cache = home_ + "/cache";
        countsFile_ = home_ + "/counts";
        g_mkdir_with_parents((config + "/tallpine").c_str(), 0700);
        g_mkdir_with_parents(data.c_str(), 0700);
        g_mkdir_with_parents(cache.c_str(), 0700);
        const std::string start = path.rfind("http", 0) == 0 ? path : server.address(path);
        if (!program.compiledList.empty()) {
            const std::string store = cache + "/tallpine/content-rules";
            g_mkdir_with_parents(store.c_str(), 0700);
            const std::string from = program.compiledList + "/.";
            const gchar* argv[] = {"cp", "-al", from.c_str(), store.c_str(), nullptr};
            g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr);
        }
        if (program.tallpine && program.product != Program::Product::Offline) {
            // The start page is the stored home address.
            const std::string settings = "[Home]\nAddress=" + start + "\n";
            g_file_set_contents((config + "/tallpine/Tallpine.conf").c_str(), settings.c_str(), -1, nullptr);
        }
        int pipeFds[2] = {-1, -1};
        if (commands && pipe(pipeFds) != 0) std::perror("bench: pipe");
        started_ = nowMs();
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            if (pipeFds[0] >= 0) {
                dup2(pipeFds[0], 0);
                close(pipeFds[0]);
                close(pipeFds[1]);
            }
            // The programs' own output would only disturb the figures.
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            if (program.product != Program::Product::Ordinary) {
                // Nothing listens on the discard port of loopback: every request is refused.
                for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
                    setenv(name, "http://127.0.0.1:9/", 1);
                setenv("no_proxy", "127.0.0.1", 1);
            }
            if (!program.proxy.empty()) {
                for (const char* name : {"http_proxy", "HTTP_PROXY"}) setenv(name, program.proxy.c_str(), 1);
                unsetenv("no_proxy");
            }
            const char* binary = program.binary.c_str();
            if (program.tallpine) {
                if (program.sandbox)
                    unsetenv("TALLPINE_NO_SANDBOX");
                else
                    setenv("TALLPINE_NO_SANDBOX", "1", 1);
                if (commands) setenv("TALLPINE_COUNTS_FILE", countsFile_.c_str(), 1);
                if (program.pageOnCommandLine)
                    execl(binary, binary, start.c_str(), static_cast<char*>(nullptr));
                else
                    execl(binary, binary, static_cast<char*>(nullptr));
            } else {
                std::vector<const char*> argv{binary};
                if (program.sandbox) argv.push_back("--sandbox");
                if (commands) argv.push_back("--stdin");
                if (titleWhenLoaded) argv.push_back("--title-when-loaded");
                const std::string hold = std::to_string(program.holdWindowMs), busy = std::to_string(program.busyMs);
                if (program.holdWindowMs > 0) {
                    argv.push_back("--hold-window");
                    argv.push_back(hold.c_str());
                    if (program.busyMs > 0) {
                        argv.push_back("--busy");
                        argv.push_back(busy.c_str());
                    }
                }
                argv.push_back(start.c_str());
                argv.push_back(nullptr);
                execv(binary, const_cast<char* const*>(argv.data()));
            }
            _exit(127);
        }
        if (pipeFds[0] >= 0) {
            close(pipeFds[0]);
            commands_ = pipeFds[1];
        }
    }
    ~Launched() {
        if (commands_ >= 0) close(commands_);
        kill(-pid_, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) g_usleep(20000);
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        // The engine's processes are in the same group; the next launch
        // starts only once they have all ended, not while they still end.
        for (int i = 0; i < 250 && groupRunning(pid_); ++i) g_usleep(2000);
        const gchar* argv[] = {"rm", "-rf", home_.c_str(), nullptr};
        g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    }
    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;

    pid_t pid() const { return pid_; }
    double started() const { return started_; }
    void command(const std::string& line) const {
        const std::string text = line + "\n";
        if (write(commands_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            std::perror("bench: command");
    }
    // Tallpine's counts report, asked for and read back.
    std::map<std::string, double> counts() const {
        std::remove(countsFile_.c_str());
        kill(pid_, SIGUSR1);
        std::map<std::string, double> values;
        for (int i = 0; i < 500 && !g_file_test(countsFile_.c_str(), G_FILE_TEST_EXISTS); ++i) g_usleep(10000);
        std::ifstream in(countsFile_);
        std::string name;
        double value = 0;
        while (in >> name >> value) values[name] = value;
        return values;
    }

private:
    std::string home_;
    std::string countsFile_;
    pid_t pid_ = -1;
    int commands_ = -1;
    double started_ = 0;
};

// With launchOnly the program is closed as soon as its first page is shown:
// the other figures are left out and a pair takes about a second.
Run runOnce(const Program& program, const PageServer& server, CaptionWatcher& watcher, bool launchOnly,
            const std::string& path = "/start", const std::string& title = "Start") {
    watcher.forget();
    Run run;
    // Tallpine's caption takes the page's title when the navigation commits
    // and when the document is complete, not when the title is parsed: on
    // a heavy page the bare shell is told to do the same, so that both
    // figures are the same moment (everything loaded).
    Launched launched(program, server, program.product == Program::Product::LocalCopy ? "/product-copy" : path,
                      false, path == "/heavy");
    const pid_t pid = launched.pid();
    const double shown =
        watcher.waitFor(program.product != Program::Product::Ordinary ? program.caption(std::string(tallpine::kStartPageTitle))
                                                                   : program.caption(title),
                        30000);
    if (shown >= 0) run.launchMs = shown - launched.started();
    if (shown >= 0 && !launchOnly) {
        g_usleep(3 * G_USEC_PER_SEC);
        run.pssKb = pssKb(pid);
        const double cpu0 = cpuSeconds(pid), switches0 = contextSwitches(pid), w0 = nowMs();
        g_usleep(10 * G_USEC_PER_SEC);
        const double cpu1 = cpuSeconds(pid), switches1 = contextSwitches(pid), w1 = nowMs();
        run.idleCpuPct = 100.0 * (cpu1 - cpu0) / ((w1 - w0) / 1000.0);
        run.uiWakeups = (switches1 - switches0) / ((w1 - w0) / 1000.0);
        const double first = watcher.waitFor(program.caption("Chain 1"), kStartToChainMs + 15000);
        const double last = watcher.waitFor(program.caption("Chain " + std::to_string(kChainLength)), 60000);
        if (first >= 0 && last >= 0) run.chainMs = last - first;
    }
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- Figures ----

struct Figure {
    const char* name;
    const char* unit;
    double Run::*field;
};

// Ratios of the round-by-round figures: {name, numerator, denominator}.
struct Ratio {
    const char* name;
    std::size_t over, under;
};

// Prints the min/median/max of each figure for each program and the median
// of each ratio of the round-by-round figures, and returns the same as the
// members of a JSON object, one figure a line.
std::string summary(const std::vector<Program>& programs, const std::vector<std::vector<Run>>& runs,
                    const std::vector<Figure>& figures, const std::vector<Ratio>& ratios) {
    auto minOf = [](const std::vector<double>& v) { return v.empty() ? -1 : *std::min_element(v.begin(), v.end()); };
    auto maxOf = [](const std::vector<double>& v) { return v.empty() ? -1 : *std::max_element(v.begin(), v.end()); };
    std::ostringstream out;
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const Figure& fig = figures[f];
        std::printf("\n%s (%s)\n", fig.name, fig.unit);
        out << "    \"" << fig.name << "\": {\"unit\": \"" << fig.unit << "\", \"programs\": {";
        for (std::size_t p = 0; p < programs.size(); ++p) {
            std::vector<double> values;
            for (const Run& r : runs[p])
                if (r.*fig.field >= 0) values.push_back(r.*fig.field);
            std::printf("  %-28s min/median/max %.2f/%.2f/%.2f\n", programs[p].name.c_str(), minOf(values),
                        median(values), maxOf(values));
            out << (p ? ", " : "") << "\"" << programs[p].name << "\": {\"min\": " << minOf(values)
                << ", \"median\": " << median(values) << ", \"max\": " << maxOf(values) << "}";
        }
        out << "}, \"median_ratios\": {";
        for (std::size_t q = 0; q < ratios.size(); ++q) {
            const Ratio& ratio = ratios[q];
            std::vector<double> values;
            for (std::size_t i = 0; i < runs[ratio.over].size() && i < runs[ratio.under].size(); ++i) {
                const double x = runs[ratio.over][i].*fig.field, y = runs[ratio.under][i].*fig.field;
                // A ratio needs a figure above zero below (idle CPU is often 0).
                if (x >= 0 && y > 0) values.push_back(x / y);
            }
            char text[32] = "n/a";
            if (!values.empty()) std::snprintf(text, sizeof text, "%.3f", median(values));
            std::printf("  ratio %-28s median %s\n", ratio.name, text);
            out << (q ? ", " : "") << "\"" << ratio.name << "\": "
                << (values.empty() ? std::string("null") : std::to_string(median(values)));
        }
        out << "}}" << (f + 1 < figures.size() ? "," : "") << "\n";
    }
    return out.str();
}

// ---- Soak ----

struct Sample {
    int navigations = 0;
    std::map<std::string, double> values;  // medians of the samples taken
};

Sample sampleAt(int navigations, const Launched& launched, bool tallpine) {
    constexpr int kSamples = 5;
    std::map<std::string, std::vector<double>> taken;
    g_usleep(G_USEC_PER_SEC);
    for (int i = 0; i < kSamples; ++i) {
        if (i) g_usleep(300 * 1000);
        taken["tree_pss_kb"].push_back(pssKb(launched.pid()));
        taken["ui_pss_kb"].push_back(ownPssKb(launched.pid()));
        taken["ui_private_kb"].push_back(privateKb(launched.pid()));
        taken["ui_open_files"].push_back(openFiles(launched.pid()));
        if (tallpine)
            for (const auto& [name, value] : launched.counts()) taken[name].push_back(value);
    }
    Sample sample{navigations, {}};
    for (const auto& [name, values] : taken) sample.values[name] = median(values);
    return sample;
}

// Drives one program through the soak's navigations and returns its samples,
// or nothing if a page did not show within the deadline.
std::vector<Sample> soak(const Program& program, const PageServer& server, CaptionWatcher& watcher,
                         int navigations) {
    watcher.forget();
    Launched launched(program, server, "/soak/0", true);
    if (watcher.waitFor(program.caption("Soak 0"), 30000) < 0) {
        std::fprintf(stderr, "bench: %s did not show its first page\n", program.name.c_str());
        return {};
    }
    Display* display = watcher.display();
    const std::string host = server.address("");
    std::vector<int> history{0};  // the pages in the view's history, and where it stands
    std::size_t at = 0;
    std::vector<Sample> samples;
    for (int n = 1; n <= navigations; ++n) {
        std::string action;
        if (n % 25 == 24 && at > 0) {
            action = "back";
            --at;
        } else if (n % 25 == 0 && at + 1 < history.size()) {
            action = "forward";
            ++at;
        } else {
            history.resize(at + 1);
            history.push_back(n);
            at = history.size() - 1;
        }
        const std::string expected = program.caption("Soak " + std::to_string(history[at]));
        if (program.tallpine) {
            const Window window = watcher.windowCaptioned("Tallpine - ");
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            if (action == "back") {
                pressKey(display, XK_Left, false, XK_Alt_L);
            } else if (action == "forward") {
                pressKey(display, XK_Right, false, XK_Alt_L);
            } else {
                pressKey(display, XK_l, false, XK_Control_L);
                typeText(display, host.substr(std::strlen("http://")) + "/soak/" + std::to_string(n));
                pressKey(display, XK_Return);
            }
            XFlush(display);
        } else {
            launched.command(action.empty() ? server.address("/soak/" + std::to_string(n)) : action);
        }
        if (watcher.waitFor(expected, 60000) < 0) {
            std::fprintf(stderr, "bench: %s did not show \"%s\" at navigation %d\n", program.name.c_str(),
                         expected.c_str(), n);
            return samples;
        }
        if (n % 50 == 0) {
            samples.push_back(sampleAt(n, launched, program.tallpine));
            std::printf("  %s %d:", program.name.c_str(), n);
            for (const auto& [name, value] : samples.back().values) std::printf(" %s %.0f", name.c_str(), value);
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return samples;
}

int runSoak(const std::vector<Program>& programs, const PageServer& server, CaptionWatcher& watcher,
            int navigations, const std::string& json) {
    std::ostringstream out;
    out << "{\n  \"navigations\": " << navigations << ",\n  \"programs\": {\n";
    std::map<std::string, std::map<std::string, double>> growth;
    bool complete = true;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%s:\n", programs[p].name.c_str());
        std::fflush(stdout);
        const auto samples = soak(programs[p], server, watcher, navigations);
        complete = complete && !samples.empty() && samples.back().navigations == navigations - navigations % 50;
        out << "    \"" << programs[p].name << "\": {\"samples\": [";
        for (std::size_t i = 0; i < samples.size(); ++i) {
            out << (i ? ", " : "") << "{\"navigations\": " << samples[i].navigations;
            for (const auto& [name, value] : samples[i].values) out << ", \"" << name << "\": " << value;
            out << "}";
        }
        out << "], \"growth\": {";
        if (samples.size() >= 2) {
            // The whole tree's memory rises and falls with the engine's
            // garbage collection: the growth is taken between the medians of
            // the first three and the last three points.
            auto medianOf = [&](const std::string& name, std::size_t from, std::size_t to) {
                std::vector<double> values;
                for (std::size_t i = from; i < to && i < samples.size(); ++i) values.push_back(samples[i].values.at(name));
                return median(values);
            };
            const std::size_t span = std::min<std::size_t>(3, samples.size() / 2);
            bool first = true;
            for (const auto& entry : samples.back().values) {
                const std::string& name = entry.first;
                const double change =
                    medianOf(name, samples.size() - span, samples.size()) - medianOf(name, 0, span);
                growth[programs[p].name][name] = change;
                out << (first ? "" : ", ") << "\"" << name << "\": " << change;
                first = false;
            }
        }
        out << "}}" << (p + 1 < programs.size() ? "," : "") << "\n";
    }
    out << "  }\n}\n";
    std::printf("\ngrowth: the median of the last three samples less the median of the first three\n");
    for (const auto& [program, changes] : growth)
        for (const auto& [name, change] : changes) std::printf("  %-12s %-22s %+.0f\n", program.c_str(), name.c_str(), change);
    if (growth.count("tallpine") && growth.count("bare_shell") && growth["bare_shell"]["tree_pss_kb"] > 0)
        std::printf("  tree PSS growth, tallpine over bare shell: %.3f\n",
                    growth["tallpine"]["tree_pss_kb"] / growth["bare_shell"]["tree_pss_kb"]);
    std::ofstream(json) << out.str();
    std::printf("\nfigures written to %s\n", json.c_str());
    return complete ? 0 : 1;
}


// ---- Content blocking ----

// The filter lists Debian ships, as the program reads them
// (systemContentBlocking in platform/content_blocking.cpp).
const std::vector<std::string> kFilterLists = {
    "/usr/share/chromium/extensions/ublock-origin/assets/thirdparties/easylist/easylist.txt",
    "/usr/share/chromium/extensions/ublock-origin/assets/thirdparties/easylist/easyprivacy.txt",
    "/usr/share/chromium/extensions/ublock-origin/assets/thirdparties/urlhaus-filter/urlhaus-filter-online.txt"};

// The name the program gives the compiled list of these lists with no
// allowed hosts: the start of a SHA-256 of the converter's version, each
// list's path and text, and the hosts, as platform/content_blocking.cpp
// makes it. Should the two part, the runs "with the compiled list" would
// find none and block nothing: the sports page's count of blocked loads
// says so at once. Empty when a list cannot be read.
std::string compiledListName() {
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(sum, reinterpret_cast<const guchar*>("content-rules 1"), -1);
    for (const std::string& list : kFilterLists) {
        gchar* text = nullptr;
        gsize length = 0;
        if (!g_file_get_contents(list.c_str(), &text, &length, nullptr)) {
            g_checksum_free(sum);
            return {};
        }
        g_checksum_update(sum, reinterpret_cast<const guchar*>(list.c_str()), -1);
        g_checksum_update(sum, reinterpret_cast<const guchar*>(text), static_cast<gssize>(length));
        g_free(text);
    }
    const std::string name = std::string("blocking-") + std::string(g_checksum_get_string(sum)).substr(0, 16);
    g_checksum_free(sum);
    return name;
}

double folderBytes(const std::string& folder) {
    double total = 0;
    if (GDir* dir = g_dir_open(folder.c_str(), 0, nullptr)) {
        while (const char* name = g_dir_read_name(dir)) {
            struct stat info{};
            if (stat((folder + "/" + name).c_str(), &info) == 0) total += static_cast<double>(info.st_size);
        }
        g_dir_close(dir);
    }
    return total;
}

struct CompileFigures {
    bool done = false;
    double wallMs = -1, userS = -1, systemS = -1, peakKb = -1, storeBytes = -1, checksumMs = -1;
};

// Compiles the real lists with the program's own helper into storeFolder,
// as the program does on a first start: the helper's wall and processor
// time, its peak of resident memory (the kernel's high-water mark of the
// process, as wait4 reports it) and the size of what it stored. Also the
// time the program takes on each start to make the lists' checksum (on a
// worker thread of its own).
CompileFigures compileLists(const std::string& helper, const std::string& storeFolder, const std::string& name) {
    CompileFigures figures;
    std::fflush(stdout);
    const double started = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<const char*> argv{helper.c_str(), storeFolder.c_str(), name.c_str(), ""};
        for (const std::string& list : kFilterLists) argv.push_back(list.c_str());
        argv.push_back(nullptr);
        execv(helper.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    figures.wallMs = nowMs() - started;
    figures.done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    figures.userS = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
    figures.systemS = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    figures.peakKb = static_cast<double>(usage.ru_maxrss);
    figures.storeBytes = folderBytes(storeFolder);
    std::vector<double> checksums;
    for (int i = 0; i < 5; ++i) {
        const double from = nowMs();
        compiledListName();
        checksums.push_back(nowMs() - from);
    }
    figures.checksumMs = median(checksums);
    return figures;
}

// The "sports page": a page of a site that is on no list, with 30 loads
// from hosts that are, as such sites carry them: scripts, pictures, frames
// and beacons. Each address is matched by a rule of the lists without an
// exception for this site (the rule is named beside it).
constexpr const char* kSportsPage = "http://sports.example.test/match-day";
constexpr const char* kSportsTitle = "Match day";
constexpr const char* kSportsLoadedTitle = "Match day loaded";
constexpr int kSportsOwnPictures = 4;

enum class Load { Script, Picture, Frame, Beacon };
struct ListedLoad {
    Load kind;
    const char* url;
};
const std::vector<ListedLoad> kListedLoads = {
    {Load::Script, "http://pagead2.googlesyndication.com/pagead/js/adsbygoogle.js"},  // ||pagead2.googlesyndication.com^
    {Load::Script, "http://www.googletagmanager.com/gtm.js?id=GTM-SPORTS"},           // ||googletagmanager.com^
    {Load::Script, "http://www.google-analytics.com/analytics.js"},                   // ||google-analytics.com^$script,third-party,xmlhttprequest
    {Load::Script, "http://securepubads.g.doubleclick.net/tag/js/gpt.js"},            // ||g.doubleclick.net^
    {Load::Script, "http://c.amazon-adsystem.com/aax2/apstag.js"},                    // ||amazon-adsystem.com^
    {Load::Script, "http://cdn.taboola.com/libtrc/sports/loader.js"},                 // ||taboola.com^$third-party
    {Load::Script, "http://widgets.outbrain.com/outbrain.js"},                        // ||outbrain.com^$third-party
    {Load::Script, "http://static.chartbeat.com/js/chartbeat.js"},                    // ||chartbeat.com^$third-party
    {Load::Script, "http://secure.quantserve.com/quant.js"},                          // ||quantserve.com^$script,third-party
    {Load::Script, "http://static.hotjar.com/c/hotjar-1.js"},                         // ||hotjar.com^$third-party
    {Load::Picture, "http://ad.doubleclick.net/ddm/ad/sports/banner.bmp"},            // ||ad.doubleclick.net^
    {Load::Picture, "http://sb.scorecardresearch.com/p?c1=2&c2=1"},                   // ||scorecardresearch.com^$third-party
    {Load::Picture, "http://match.adsrvr.org/track/cmf/generic"},                     // ||adsrvr.org^$third-party
    {Load::Picture, "http://ib.adnxs.com/getuid"},                                    // ||adnxs.com^
    {Load::Picture, "http://pixel.rubiconproject.com/tap.php"},                       // ||rubiconproject.com^
    {Load::Picture, "http://image2.pubmatic.com/AdServer/Pug"},                       // ||pubmatic.com^
    {Load::Picture, "http://dpm.demdex.net/ibs"},                                     // ||demdex.net^
    {Load::Picture, "http://tags.bluekai.com/site/1"},                                // ||bluekai.com^
    {Load::Picture, "http://cm.everesttech.net/cm/dd"},                               // ||everesttech.net^
    {Load::Picture, "http://tpc.googlesyndication.com/simgad/1234"},                  // ||tpc.googlesyndication.com^
    {Load::Frame, "http://tpc.googlesyndication.com/safeframe/1-0-40/html/container.html"},  // the same
    {Load::Frame, "http://static.doubleclick.net/ad/frame.html"},                     // ||static.doubleclick.net^
    {Load::Frame, "http://ads.yieldmo.com/frame"},                                    // ||yieldmo.com^$third-party
    {Load::Frame, "http://x.teads.tv/page/1/ad"},                                     // ||teads.tv^
    {Load::Frame, "http://www14.smartadserver.com/ac?siteid=1"},                      // ||smartadserver.com^
    {Load::Beacon, "http://beacon.krxd.net/pixel.gif"},                               // ||krxd.net^
    {Load::Beacon, "http://sports.sc.omtrdc.net/b/ss/sports/1"},                      // ||omtrdc.net^
    {Load::Beacon, "http://px.moatads.com/pixel.gif"},                                // ||moatads.com^
    {Load::Beacon, "http://us-u.openx.net/w/1.0/pd"},                                 // ||openx.net^
    {Load::Beacon, "http://fls.doubleclick.net/activityi"},                           // ||fls.doubleclick.net^
};

std::string sportsOwnPicture(int i) { return "http://sports.example.test/img/player-" + std::to_string(i) + ".bmp"; }

// Registers the sports page and everything it loads with the proxy.
void serveSportsPage(tallpine::testing::RecordingProxy& proxy) {
    std::string head, body;
    for (const ListedLoad& load : kListedLoads) {
        tallpine::testing::ServedPage served;
        switch (load.kind) {
            case Load::Script:
                head += std::string("<script async src=\"") + load.url + "\"></script>";
                served.body = "window.listed = (window.listed || 0) + 1;";
                served.contentType = "application/javascript";
                break;
            case Load::Picture:
                body += std::string("<img src=\"") + load.url + "\" width=48 height=48 alt=\"\">";
                served.body = picture(load.url);
                served.contentType = "image/bmp";
                break;
            case Load::Frame:
                body += std::string("<iframe src=\"") + load.url + "\" width=300 height=250></iframe>";
                served.title = "Advertisement";
                break;
            case Load::Beacon:
                served.body = "ok";
                served.contentType = "text/plain";
                break;
        }
        proxy.serve(load.url, served);
    }
    std::string beacons = "<script>";
    for (const ListedLoad& load : kListedLoads)
        if (load.kind == Load::Beacon)
            beacons += std::string("navigator.sendBeacon('") + load.url + "', 'event=pageview');";
    beacons += "addEventListener('load', function(){document.title='" + std::string(kSportsLoadedTitle) +
               "';});</script>";
    std::string own;
    for (int i = 0; i < kSportsOwnPictures; ++i) {
        own += "<img src=\"" + sportsOwnPicture(i) + "\" width=48 height=48 alt=\"\">";
        proxy.serve(sportsOwnPicture(i), {.body = picture(sportsOwnPicture(i)), .contentType = "image/bmp"});
    }
    proxy.serve(kSportsPage, {.body = "<!DOCTYPE html><html><head><title>" + std::string(kSportsTitle) + "</title>" +
                                      head + "</head><body><h1>Match day</h1>" + own + paragraphs(20 * 1024) + body +
                                      beacons + "</body></html>"});
}

// One start of a program, measured to its first page's caption (the time
// from the process's start) and, with pss, the tree's PSS three seconds
// after. On the sports page, also how many of its listed loads never
// reached the proxy: the proxy's record is cleared before the start and
// read after those three seconds (the beacons are sent while the page loads).
Run blockingRun(const Program& program, const PageServer& server, CaptionWatcher& watcher, const std::string& page,
                const std::string& title, bool pss, tallpine::testing::RecordingProxy* proxy) {
    watcher.forget();
    if (proxy) proxy->clear();
    Run run;
    Launched launched(program, server, page, false, page == kSportsPage);
    const double shown = watcher.waitFor(program.caption(title), 60000);
    if (shown < 0) {
        std::fprintf(stderr, "\nbench: %s did not show \"%s\" (captions: %s)\n", program.name.c_str(),
                     program.caption(title).c_str(), watcher.captions().c_str());
        return run;
    }
    run.launchMs = shown - launched.started();
    if (!pss) return run;
    g_usleep(3 * G_USEC_PER_SEC);
    run.pssKb = pssKb(launched.pid());
    if (proxy) {
        const auto requests = proxy->requests();
        auto reached = [&](const std::string& url) {
            return std::any_of(requests.begin(), requests.end(),
                               [&](const tallpine::testing::RecordedRequest& r) { return r.url == url; });
        };
        int blocked = 0;
        for (const ListedLoad& load : kListedLoads) blocked += reached(load.url) ? 0 : 1;
        run.blocked = blocked;
        int own = reached(kSportsPage) ? 1 : 0;
        for (int i = 0; i < kSportsOwnPictures; ++i) own += reached(sportsOwnPicture(i)) ? 1 : 0;
        if (own != kSportsOwnPictures + 1)
            std::fprintf(stderr, "\nbench: %s: only %d of the sports page's own %d loads reached the proxy\n",
                         program.name.c_str(), own, kSportsOwnPictures + 1);
    }
    return run;
}

// Rounds of the programs in turn, each round starting with the next one,
// after a warm-up round.
std::vector<std::vector<Run>> rounds(const std::vector<Program>& programs, int count,
                                     const std::function<Run(const Program&)>& measure) {
    std::printf("warm-up round...\n");
    std::fflush(stdout);
    for (const Program& program : programs) measure(program);
    std::vector<std::vector<Run>> runs(programs.size());
    for (int i = 1; i <= count; ++i) {
        std::printf("round %d:", i);
        std::fflush(stdout);
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t p = (k + static_cast<std::size_t>(i) - 1) % programs.size();
            runs[p].push_back(measure(programs[p]));
            const Run& r = runs[p].back();
            std::printf("  %s %.0f ms", programs[p].name.c_str(), r.launchMs);
            if (r.pssKb >= 0) std::printf(" %.0f kB", r.pssKb);
            if (r.blocked >= 0) std::printf(" %.0f blocked", r.blocked);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    return runs;
}

// The costs of content blocking: the first compile of the real lists; the
// launch with the compiled list against Tallpine without blocking, with the
// start page as the home page (the list applied once it has loaded) and
// from the command line (its navigation held until the list is in place);
// the tree's PSS with and without on the start page; and the sports page,
// given on the command line, with blocking and without and in the bare
// shell: its listed loads blocked, the time to its load and the PSS.
//
// "Without blocking" is Tallpine with no compiled list in its cache: it
// still makes the lists' checksum on its worker thread and asks the store
// for the list, finds none, and would compile one 30 s after its first page,
// but every run here ends long before that. So it leaves out what the
// compiled list costs (loading it, the engine applying it to every load),
// and not the checksum, which the compile figures give apart.
int runBlocking(const std::string& tallpineBinary, const std::string& bareBinary, int pairs, int roundCount,
                const PageServer& server, CaptionWatcher& watcher, const std::string& json) {
    const std::string name = compiledListName();
    if (name.empty()) {
        std::fprintf(stderr, "bench: the filter lists are not installed (webext-ublock-origin-chromium)\n");
        return 2;
    }
    gchar* folder = g_dir_make_tmp("tallpine-bench-rules-XXXXXX", nullptr);
    const std::string store = folder;
    g_free(folder);
    gchar* binaryFolder = g_path_get_dirname(tallpineBinary.c_str());
    const std::string helper = std::string(binaryFolder) + "/tallpine-content-rules";
    g_free(binaryFolder);

    std::printf("compiling the lists (%s)...\n", helper.c_str());
    const CompileFigures compile = compileLists(helper, store, name);
    if (!compile.done) {
        std::fprintf(stderr, "bench: the lists could not be compiled\n");
        return 1;
    }
    std::printf("first compile: %.1f s wall, %.1f s user + %.1f s system, peak %.0f MB resident in the helper, "
                "store %.1f MB; the lists' checksum %.1f ms\n",
                compile.wallMs / 1000, compile.userS, compile.systemS, compile.peakKb / 1024,
                compile.storeBytes / 1e6, compile.checksumMs);

    tallpine::testing::RecordingProxy proxy;
    serveSportsPage(proxy);
    auto tallpine = [&](const char* label, bool compiled, bool commandLine, bool proxied) {
        Program program{label, tallpineBinary, true, true};
        if (compiled) program.compiledList = store;
        program.pageOnCommandLine = commandLine;
        if (proxied) program.proxy = proxy.address() + "/";
        return program;
    };
    Program bare{"bare_shell", bareBinary, false, true};

    std::printf("\nlaunch, %d pairs\n", pairs);
    const std::vector<Program> launchPrograms = {
        tallpine("tallpine_blocking", true, false, false), tallpine("tallpine_unblocked", false, false, false),
        tallpine("tallpine_blocking_cmdline", true, true, false),
        tallpine("tallpine_unblocked_cmdline", false, true, false), bare};
    const auto launchRuns = rounds(launchPrograms, pairs, [&](const Program& program) {
        return blockingRun(program, server, watcher, "/start", "Start", false, nullptr);
    });

    std::printf("\nPSS after the start page, %d rounds\n", roundCount);
    const std::vector<Program> pssPrograms = {tallpine("tallpine_blocking", true, false, false),
                                              tallpine("tallpine_unblocked", false, false, false), bare};
    const auto pssRuns = rounds(pssPrograms, roundCount, [&](const Program& program) {
        return blockingRun(program, server, watcher, "/start", "Start", true, nullptr);
    });

    std::printf("\nthe sports page (%zu listed loads), %d rounds\n", kListedLoads.size(), roundCount);
    Program bareProxied = bare;
    bareProxied.proxy = proxy.address() + "/";
    const std::vector<Program> sportsPrograms = {tallpine("tallpine_blocking", true, true, true),
                                                 tallpine("tallpine_unblocked", false, true, true), bareProxied};
    const auto sportsRuns = rounds(sportsPrograms, roundCount, [&](const Program& program) {
        return blockingRun(program, server, watcher, kSportsPage, kSportsLoadedTitle, true, &proxy);
    });

    std::ostringstream out;
    out << "{\n  \"compile\": {\"wall_ms\": " << compile.wallMs << ", \"user_s\": " << compile.userS
        << ", \"system_s\": " << compile.systemS << ", \"peak_kb\": " << compile.peakKb
        << ", \"store_bytes\": " << compile.storeBytes << ", \"checksum_ms\": " << compile.checksumMs << "},\n";
    std::printf("\n---- launch (%d pairs)\n", pairs);
    out << "  \"launch\": {\"rounds\": " << pairs << ", \"figures\": {\n"
        << summary(launchPrograms, launchRuns, {{"launch", "ms", &Run::launchMs}},
                   {{"home_blocking_vs_unblocked", 0, 1},
                    {"cmdline_blocking_vs_unblocked", 2, 3},
                    {"unblocked_vs_bare", 1, 4},
                    {"blocking_vs_bare", 0, 4}})
        << "  }},\n";
    std::printf("\n---- PSS after the start page (%d rounds)\n", roundCount);
    out << "  \"start_page\": {\"rounds\": " << roundCount << ", \"figures\": {\n"
        << summary(pssPrograms, pssRuns, {{"pss", "kB", &Run::pssKb}},
                   {{"blocking_vs_unblocked", 0, 1}, {"blocking_vs_bare", 0, 2}, {"unblocked_vs_bare", 1, 2}})
        << "  }},\n";
    std::printf("\n---- the sports page (%d rounds)\n", roundCount);
    out << "  \"sports_page\": {\"rounds\": " << roundCount << ", \"listed_loads\": " << kListedLoads.size()
        << ", \"figures\": {\n"
        << summary(sportsPrograms, sportsRuns,
                   {{"loaded", "ms from the start", &Run::launchMs},
                    {"pss", "kB", &Run::pssKb},
                    {"blocked", "listed loads that never reached the proxy", &Run::blocked}},
                   {{"blocking_vs_unblocked", 0, 1}, {"blocking_vs_bare", 0, 2}, {"unblocked_vs_bare", 1, 2}})
        << "  }}\n}\n";
    std::ofstream(json) << out.str();
    std::printf("\nfigures written to %s\n", json.c_str());

    const gchar* argv[] = {"rm", "-rf", store.c_str(), nullptr};
    g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s TALLPINE BARE_SHELL [--pairs N] [--json FILE] [--window-manager] [--launch-only | --heavy | --product-offline | --against TALLPINE | --held-bare MS | --soak N | --blocking [--rounds M]]\n",
                     argv[0]);
        return 2;
    }
    int pairs = 7;
    std::string json = "bench-results.json";
    bool launchOnly = false;
    std::string startPath = "/start", startTitle = "Start";
    int soakNavigations = 0;
    bool productOffline = false;
    std::string baseline;  // another build of Tallpine to compare with, launch only
    int heldBareMs = 0;
    bool windowManager = false;
    bool blocking = false;
    int roundCount = 7;  // --blocking: the rounds of the PSS and of the sports page
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--product-offline") == 0) {
            productOffline = true;
            launchOnly = true;
        } else if (std::strcmp(argv[i], "--launch-only") == 0) {
            launchOnly = true;
        } else if (std::strcmp(argv[i], "--heavy") == 0) {
            launchOnly = true;
            startPath = "/heavy";
            startTitle = "Heavy";
        } else if (i + 1 < argc && std::strcmp(argv[i], "--soak") == 0) {
            soakNavigations = std::max(50, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--blocking") == 0) {
            blocking = true;
        } else if (i + 1 < argc && std::strcmp(argv[i], "--rounds") == 0) {
            roundCount = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--window-manager") == 0) {
            windowManager = true;
        } else if (i + 1 < argc && std::strcmp(argv[i], "--against") == 0) {
            baseline = argv[++i];
            launchOnly = true;
        } else if (i + 1 < argc && std::strcmp(argv[i], "--held-bare") == 0) {
            heldBareMs = std::max(1, std::atoi(argv[++i]));
            launchOnly = true;
        } else if (i + 1 < argc && std::strcmp(argv[i], "--pairs") == 0) {
            pairs = std::max(1, std::atoi(argv[++i]));
        } else if (i + 1 < argc && std::strcmp(argv[i], "--json") == 0) {
            json = argv[++i];
        } else {
            std::fprintf(stderr, "bench: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::vector<Program> programs = {{"tallpine", argv[1], true, true},
                                     {"tallpine_nosandbox", argv[1], true, false},
                                     {"bare_shell", argv[2], false, true},
                                     {"bare_nosandbox", argv[2], false, false}};
    if (productOffline)
        programs = {{"tallpine_product_local", argv[1], true, true, Program::Product::LocalCopy},
                    {"tallpine_product_offline", argv[1], true, true, Program::Product::Offline}};
    std::vector<Ratio> ratios = {{"tallpine_sandbox_cost", 0, 1},
                                 {"bare_sandbox_cost", 2, 3},
                                 {"tallpine_vs_bare", 0, 2},
                                 {"tallpine_vs_bare_nosandbox", 1, 3}};
    if (productOffline) ratios = {{"product_offline_vs_local", 1, 0}};
    if (!baseline.empty()) {
        programs = {{"tallpine", argv[1], true, true},
                    {"tallpine_baseline", baseline, true, true},
                    {"bare_shell", argv[2], false, true}};
        ratios = {{"tallpine_vs_bare", 0, 2}, {"baseline_vs_bare", 1, 2}, {"tallpine_vs_baseline", 0, 1}};
    }
    if (heldBareMs) {
        constexpr int kTallpineStartWorkMs = 70;
        programs = {{"tallpine", argv[1], true, true},
                    {"bare_held", argv[2], false, true, Program::Product::Ordinary, heldBareMs},
                    {"bare_held_busy", argv[2], false, true, Program::Product::Ordinary, heldBareMs,
                     kTallpineStartWorkMs},
                    {"bare_shell", argv[2], false, true}};
        ratios = {{"tallpine_vs_bare", 0, 3},
                  {"held_vs_bare", 1, 3},
                  {"held_busy_vs_held", 2, 1},
                  {"tallpine_vs_held", 0, 1},
                  {"tallpine_vs_held_busy", 0, 2}};
    }
    PageServer server;
    CaptionWatcher watcher;
    std::unique_ptr<WindowManager> manager;
    if (windowManager) manager = std::make_unique<WindowManager>(watcher.display());
    if (blocking) return runBlocking(argv[1], argv[2], pairs, roundCount, server, watcher, json);
    if (soakNavigations) return runSoak({programs[0], programs[2]}, server, watcher, soakNavigations, json);

    std::printf("warm-up round...\n");
    std::fflush(stdout);
    for (const Program& program : programs) runOnce(program, server, watcher, launchOnly, startPath, startTitle);

    std::vector<std::vector<Run>> runs(programs.size());
    for (int i = 1; i <= pairs; ++i) {
        std::printf("round %d:", i);
        // Flushed before the fork, so that the child's copy of the buffer is empty.
        std::fflush(stdout);
        // Each round starts with the next program, so that none always runs
        // right after the same other one.
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t p = (k + static_cast<std::size_t>(i) - 1) % programs.size();
            runs[p].push_back(runOnce(programs[p], server, watcher, launchOnly, startPath, startTitle));
            const Run& r = runs[p].back();
            if (launchOnly)
                std::printf("  %s %.0f ms", programs[p].name.c_str(), r.launchMs);
            else
                std::printf("\n  %-19s launch %.0f ms  pss %.0f kB  idle %.2f %%  wakeups %.1f/s  chain %.0f ms",
                            programs[p].name.c_str(), r.launchMs, r.pssKb, r.idleCpuPct, r.uiWakeups, r.chainMs);
            std::fflush(stdout);
        }
        std::printf("\n");
    }

    const std::vector<Figure> all = {{"launch", "ms", &Run::launchMs},
                                     {"pss", "kB", &Run::pssKb},
                                     {"idle_cpu", "% of a core", &Run::idleCpuPct},
                                     {"ui_wakeups", "per second", &Run::uiWakeups},
                                     {"chain", "ms", &Run::chainMs}};
    const std::vector<Figure> figures(all.begin(), launchOnly ? all.begin() + 1 : all.end());
    std::ostringstream out;
    out << "{\n  \"rounds\": " << pairs << ",\n  \"figures\": {\n" << summary(programs, runs, figures, ratios) << "  }\n}\n";
    std::ofstream(json) << out.str();
    std::printf("\nfigures written to %s\n", json.c_str());
    return 0;
}
