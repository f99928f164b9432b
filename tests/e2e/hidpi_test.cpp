// The real program on a high-density screen (GDK_SCALE=2): the main window
// and every control in it are twice the size, at twice the distance, of the
// same window at scale 1. Both runs go to a large virtual screen of the
// test's own (the doubled window does not fit the usual one), and the
// window's pixels are read back from the display: the fifteen toolbar
// pictures and the two white text boxes are found by their colours and
// measured.
// The test framework first: Xlib's macros (None, Bool ...) would break it.
#include "tests/e2e/harness.h"
#include "tests/e2e/x_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace tallpine::testing {
namespace {

// A virtual X screen of the test's own, large enough for the window at
// scale 2.
class LargeScreen {
public:
    LargeScreen() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2600x2000x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display number once it accepts connections.
        char buffer[32] = {};
        std::size_t got = 0;
        ssize_t n = 0;
        while (got < sizeof buffer - 1 && (n = ::read(fds[0], buffer + got, sizeof buffer - 1 - got)) > 0) {
            got += static_cast<std::size_t>(n);
            if (buffer[got - 1] == '\n') break;
        }
        ::close(fds[0]);
        if (got == 0) return;
        name_ = ":" + std::string(buffer, buffer[got - 1] == '\n' ? got - 1 : got);
        display_ = XOpenDisplay(name_.c_str());
    }
    ~LargeScreen() {
        if (display_) XCloseDisplay(display_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LargeScreen(const LargeScreen&) = delete;
    LargeScreen& operator=(const LargeScreen&) = delete;

    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

    // The mapped top-level window of this process whose caption starts with
    // "Tallpine" (the main window, not the splash); 0 when there is none.
    Window mainWindowOf(pid_t pid) const {
        Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return 0;
        const Atom pidAtom = atom(display_, "_NET_WM_PID");
        for (unsigned int i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            const auto owners = propertyValues(display_, children[i], pidAtom, XA_CARDINAL);
            const pid_t owner = owners.size() == 1 ? static_cast<pid_t>(owners.front()) : 0;
            char* caption = nullptr;
            if (owner == pid && XFetchName(display_, children[i], &caption) && caption) {
                if (std::string(caption).rfind("Tallpine", 0) == 0) found = children[i];
                XFree(caption);
            }
        }
        if (children) XFree(children);
        return found;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

struct Rgb {
    int r, g, b;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture capture(Display* display, Window window) {
    Picture p;
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) return p;
    XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return p;
    p.width = a.width;
    p.height = a.height;
    p.pixels.reserve(static_cast<std::size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long v = XGetPixel(image, x, y);
            p.pixels.push_back({static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                                static_cast<int>(v & 0xff)});
        }
    XDestroyImage(image);
    return p;
}

// Keeps a screenshot for a failing test to show (binary PPM).
void save(const Picture& p, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    for (const Rgb& c : p.pixels) out << static_cast<char>(c.r) << static_cast<char>(c.g) << static_cast<char>(c.b);
}

// The basketball orange of the toolbar pictures, and the white of the text
// boxes (the window's own grey and the buttons stay below it).
bool isBall(Rgb c) { return std::abs(c.r - 0xe8) <= 24 && std::abs(c.g - 0x76) <= 24 && std::abs(c.b - 0x1c) <= 30; }
bool isWhite(Rgb c) { return c.r >= 252 && c.g >= 252 && c.b >= 252; }

struct Span {
    int start = 0, end = 0;  // end is one past the last
    int size() const { return end - start; }
};
std::ostream& operator<<(std::ostream& os, const Span& s) { return os << "[" << s.start << "," << s.end << ")"; }

// Runs of columns that hold at least minCount matching pixels in rows
// [top, bottom), at least minWidth wide; gaps up to maxGap columns (a
// picture's seam) do not split a run.
template <typename Match>
std::vector<Span> columnRuns(const Picture& p, int top, int bottom, Match match, int minCount, int minWidth,
                             int maxGap) {
    std::vector<Span> runs;
    int start = -1, last = -1;
    for (int x = 0; x <= p.width; ++x) {
        int count = 0;
        for (int y = top; x < p.width && y < bottom; ++y) count += match(p.at(x, y));
        const bool hit = count >= minCount;
        if (hit) {
            if (start < 0) start = x;
            last = x;
        } else if (start >= 0 && (x - last > maxGap || x == p.width)) {
            if (last + 1 - start >= minWidth) runs.push_back({start, last + 1});
            start = -1;
        }
    }
    return runs;
}

// Where the controls are in one screenshot of the main window.
struct Layout {
    int width = 0, height = 0;
    Span iconRows;                // the rows of the toolbar pictures
    std::vector<Span> icons;      // their columns, left to right
    std::vector<Span> textBoxes;  // the search box and the address bar
};

Layout measure(const Picture& p, int scale) {
    Layout l{p.width, p.height, {}, {}, {}};
    // The toolbar pictures hold the only orange in the top third of the
    // window (their seams cross some rows with hardly any of it).
    auto rowHasBall = [&](int row) {
        int n = 0;
        for (int x = 0; x < p.width; ++x) n += isBall(p.at(x, row));
        return n >= 3 * scale;
    };
    l.iconRows = {-1, -1};
    for (int y = 0; y < p.height / 3; ++y)
        if (rowHasBall(y)) {
            if (l.iconRows.start < 0) l.iconRows.start = y;
            l.iconRows.end = y + 1;
        }
    if (l.iconRows.size() <= 0) return l;
    l.icons = columnRuns(p, l.iconRows.start, l.iconRows.end, isBall, 1, 8 * scale, 3 * scale);
    // The search and address row sits below the toolbar, above the tabs;
    // the text boxes are white from top to bottom (the buttons only have a
    // white edge).
    l.textBoxes =
        columnRuns(p, l.iconRows.end + 2 * scale, l.iconRows.end + 36 * scale, isWhite, 5 * scale, 40 * scale, 0);
    return l;
}

// Twice the place and size of the scale-1 span, give or take the rounding
// of anti-aliased edges.
void expectDoubled(const Span& one, const Span& two, const std::string& what) {
    EXPECT_NEAR(two.start, 2 * one.start, 3) << what << " at scale 1 " << one << ", at scale 2 " << two;
    EXPECT_NEAR(two.size(), 2 * one.size(), 3) << what << " at scale 1 " << one << ", at scale 2 " << two;
}

class HiDpi : public EndToEnd {
protected:
    LargeScreen screen;

    // Runs the program at this scale on the large screen and measures its
    // main window once the start page is in.
    std::optional<Layout> runAt(int scale) {
        app.start(home, proxy, {"DISPLAY=" + screen.name(), "GDK_SCALE=" + std::to_string(scale), "GDK_DPI_SCALE=1"});
        appUi = std::make_unique<AppUi>(app.pid());
        if (!appUi->waitForMainWindow()) {
            ADD_FAILURE() << "no main window at scale " << scale;
            return std::nullopt;
        }
        // Painted once the start page has loaded.
        EXPECT_TRUE(appUi->waitUntil([&] { return appUi->text("Status 1") == "Got it"; }));
        Window window = 0;
        Layout layout;
        Picture shot;
        const bool found = appUi->waitUntil([&] {
            window = screen.mainWindowOf(app.pid());
            if (!window) return false;
            shot = capture(screen.display(), window);
            layout = measure(shot, scale);
            return layout.icons.size() == 15 && layout.textBoxes.size() == 2;
        });
        if (!found) {
            const std::string path = "hidpi-scale" + std::to_string(scale) + ".ppm";  // in the working folder
            save(shot, path);
            ADD_FAILURE() << "at scale " << scale << ": " << layout.icons.size() << " pictures, "
                          << layout.textBoxes.size() << " text boxes; the window is in " << path;
        }
        app.kill();
        return layout;
    }
};

TEST_F(HiDpi, AtScaleTwoTheWindowAndEveryControlAreTwiceTheSizeAtTwiceThePlace) {
    ASSERT_TRUE(screen.display()) << "no virtual screen of our own (Xvfb)";
    const auto one = runAt(1);
    const auto two = runAt(2);
    ASSERT_TRUE(one && two);

    // The design client area is 1144 pixels wide at scale 1.
    EXPECT_EQ(one->width, 1144);
    EXPECT_EQ(two->width, 2 * one->width);
    EXPECT_EQ(two->height, 2 * one->height);

    expectDoubled(one->iconRows, two->iconRows, "toolbar picture rows");
    ASSERT_EQ(one->icons.size(), 15u);
    ASSERT_EQ(two->icons.size(), 15u);
    // A 32 by 32 picture whose ball fills most of it.
    EXPECT_GE(one->icons[0].size(), 24);
    EXPECT_LE(one->icons[0].size(), 32);
    for (std::size_t i = 0; i < one->icons.size(); ++i)
        expectDoubled(one->icons[i], two->icons[i], "toolbar picture " + std::to_string(i + 1));

    ASSERT_EQ(one->textBoxes.size(), 2u);
    ASSERT_EQ(two->textBoxes.size(), 2u);
    expectDoubled(one->textBoxes[0], two->textBoxes[0], "search box");
    expectDoubled(one->textBoxes[1], two->textBoxes[1], "address bar");
}

}  // namespace
}  // namespace tallpine::testing
