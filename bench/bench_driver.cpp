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
//   chain      50 pages that each move on to the next by script, first to last title
// The figures also go to a JSON file. --launch-only measures the launch
// alone, closing each program once its first page is shown: many rounds in
// a minute, for comparing changes to start-up. --product-offline (implies
// --launch-only) compares Tallpine's launch to the local start page with its
// first start while the product site does not answer (no stored home page,
// the proxy's port refusing), which ends on the program's own start page.
//
// usage: bench_driver TALLPINE BARE_SHELL [--pairs N] [--json FILE] [--launch-only] [--product-offline]
//   (N rounds of the four runs)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <libsoup/soup.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kChainLength = 50;
constexpr int kStartToChainMs = 15000;  // the start page moves on to the chain after this

double nowMs() { return g_get_monotonic_time() / 1000.0; }

// ---- Pages ----

void servePage(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer) {
    std::string body;
    if (std::strcmp(path, "/start") == 0) {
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
    soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_COPY, body.data(), body.size());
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

double cpuSeconds(pid_t root) {
    double ticks = 0;
    for (pid_t pid : processTree(root)) {
        // utime and stime are fields 14 and 15 of the line.
        const auto fields = statFields(pid);
        if (fields.size() > 12) ticks += std::stod(fields[11]) + std::stod(fields[12]);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Run {
    double launchMs = -1, pssKb = -1, idleCpuPct = -1, chainMs = -1;
};

struct Program {
    std::string name;
    std::string binary;
    bool tallpine;
    bool sandbox;  // Tallpine: TALLPINE_NO_SANDBOX=1 when off; the bare shell: --sandbox when on
    bool productOffline = false;  // Tallpine's first start, the product site not answering
    std::string caption(const std::string& title) const { return tallpine ? "Tallpine - " + title : title; }
};

// With launchOnly the program is closed as soon as its first page is shown:
// the other figures are left out and a pair takes about a second.
Run runOnce(const Program& program, const PageServer& server, CaptionWatcher& watcher, bool launchOnly) {
    char* home = g_dir_make_tmp("tallpine-bench-XXXXXX", nullptr);
    const std::string config = std::string(home) + "/config", data = std::string(home) + "/data",
                      cache = std::string(home) + "/cache";
    g_mkdir_with_parents((config + "/tallpine").c_str(), 0700);
    g_mkdir_with_parents(data.c_str(), 0700);
    g_mkdir_with_parents(cache.c_str(), 0700);
    const std::string start = server.address("/start");
    if (program.tallpine && !program.productOffline) {
        // The start page is the stored home address.
        const std::string settings = "[Home]\nAddress=" + start + "\n";
        g_file_set_contents((config + "/tallpine/Tallpine.conf").c_str(), settings.c_str(), -1, nullptr);
    }
    watcher.forget();
    Run run;
    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        // The programs' own output would only disturb the figures.
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        if (program.productOffline) {
            // Nothing listens on the discard port of loopback: every request is refused.
            for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
                setenv(name, "http://127.0.0.1:9/", 1);
        }
        if (program.tallpine) {
            if (program.sandbox)
                unsetenv("TALLPINE_NO_SANDBOX");
            else
                setenv("TALLPINE_NO_SANDBOX", "1", 1);
            execl(program.binary.c_str(), program.binary.c_str(), static_cast<char*>(nullptr));
        } else if (program.sandbox) {
            execl(program.binary.c_str(), program.binary.c_str(), "--sandbox", start.c_str(),
                  static_cast<char*>(nullptr));
        } else {
            execl(program.binary.c_str(), program.binary.c_str(), start.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    const double shown =
        watcher.waitFor(program.caption(program.productOffline ? "Basketball Start Page" : "Start"), 30000);
    if (shown >= 0) run.launchMs = shown - t0;
    if (shown >= 0 && !launchOnly) {
        g_usleep(3 * G_USEC_PER_SEC);
        run.pssKb = pssKb(pid);
        const double cpu0 = cpuSeconds(pid), w0 = nowMs();
        g_usleep(10 * G_USEC_PER_SEC);
        const double cpu1 = cpuSeconds(pid), w1 = nowMs();
        run.idleCpuPct = 100.0 * (cpu1 - cpu0) / ((w1 - w0) / 1000.0);
        const double first = watcher.waitFor(program.caption("Chain 1"), kStartToChainMs + 15000);
        const double last = watcher.waitFor(program.caption("Chain " + std::to_string(kChainLength)), 60000);
        if (first >= 0 && last >= 0) run.chainMs = last - first;
    }
    kill(-pid, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) g_usleep(20000);
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    gchar* argv[] = {const_cast<gchar*>("rm"), const_cast<gchar*>("-rf"), home, nullptr};
    g_spawn_sync(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    g_free(home);
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TALLPINE BARE_SHELL [--pairs N] [--json FILE] [--launch-only] [--product-offline]\n", argv[0]);
        return 2;
    }
    int pairs = 7;
    std::string json = "bench-results.json";
    bool launchOnly = false;
    bool productOffline = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--product-offline") == 0) {
            productOffline = true;
            launchOnly = true;
        } else if (std::strcmp(argv[i], "--launch-only") == 0) {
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
    if (productOffline) programs = {{"tallpine", argv[1], true, true}, {"tallpine_product_offline", argv[1], true, true, true}};
    // Ratios of the round-by-round figures: {name, numerator, denominator}.
    struct Ratio {
        const char* name;
        std::size_t over, under;
    };
    std::vector<Ratio> ratios = {{"tallpine_sandbox_cost", 0, 1},
                                 {"bare_sandbox_cost", 2, 3},
                                 {"tallpine_vs_bare", 0, 2},
                                 {"tallpine_vs_bare_nosandbox", 1, 3}};
    if (productOffline) ratios = {{"product_offline_vs_local", 1, 0}};
    PageServer server;
    CaptionWatcher watcher;

    std::printf("warm-up round...\n");
    std::fflush(stdout);
    for (const Program& program : programs) runOnce(program, server, watcher, launchOnly);

    std::vector<std::vector<Run>> runs(programs.size());
    for (int i = 1; i <= pairs; ++i) {
        std::printf("round %d:", i);
        // Flushed before the fork, so that the child's copy of the buffer is empty.
        std::fflush(stdout);
        for (std::size_t p = 0; p < programs.size(); ++p) {
            runs[p].push_back(runOnce(programs[p], server, watcher, launchOnly));
            const Run& r = runs[p].back();
            if (launchOnly)
                std::printf("  %s %.0f ms", programs[p].name.c_str(), r.launchMs);
            else
                std::printf("\n  %-19s launch %.0f ms  pss %.0f kB  idle %.2f %%  chain %.0f ms",
                            programs[p].name.c_str(), r.launchMs, r.pssKb, r.idleCpuPct, r.chainMs);
            std::fflush(stdout);
        }
        std::printf("\n");
    }

    struct Figure {
        const char* name;
        const char* unit;
        double Run::*field;
    };
    const std::vector<Figure> all = {{"launch", "ms", &Run::launchMs},
                                     {"pss", "kB", &Run::pssKb},
                                     {"idle_cpu", "% of a core", &Run::idleCpuPct},
                                     {"chain", "ms", &Run::chainMs}};
    const std::vector<Figure> figures(all.begin(), launchOnly ? all.begin() + 1 : all.end());
    auto minOf = [](const std::vector<double>& v) { return v.empty() ? -1 : *std::min_element(v.begin(), v.end()); };
    auto maxOf = [](const std::vector<double>& v) { return v.empty() ? -1 : *std::max_element(v.begin(), v.end()); };
    std::ostringstream out;
    out << "{\n  \"rounds\": " << pairs << ",\n  \"figures\": {\n";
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
            for (int i = 0; i < pairs; ++i) {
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
    out << "  }\n}\n";
    std::ofstream(json) << out.str();
    std::printf("\nfigures written to %s\n", json.c_str());
    return 0;
}
