// The program under a real window manager (openbox on a display of the
// test's own, tests/e2e/window_manager.h): what the other cases, with no
// window manager, cannot see.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "tests/e2e/app_process.h"
#include "tests/e2e/app_ui.h"
#include "tests/e2e/user_home.h"
#include "tests/e2e/window_manager.h"
#include "tests/support/recording_proxy.h"

namespace tallpine::testing {
namespace {

class UnderAWindowManager : public ::testing::Test {
protected:
    WindowManagerDesktop desktop;  // outlives the run on it
    UserHome home;
    RecordingProxy proxy;
    AppProcess app;

    void start() { app.start(home, proxy, {desktop.displayVariable()}); }
    bool ofTheRun(const ManagedWindowEvent& e) const { return e.pid == app.pid(); }
    bool isMain(const ManagedWindowEvent& e) const {
        return ofTheRun(e) && !e.splash && e.caption.rfind("Tallpine", 0) == 0;
    }
    bool isSplash(const ManagedWindowEvent& e) const { return ofTheRun(e) && e.splash; }

    void TearDown() override {
        app.kill();
        if (HasFailure()) std::cerr << "---- output of the program ----\n" << app.output() << "---- end ----\n";
    }
};

// The splash is a splash-screen window, and window managers do not give
// those the keyboard when they appear: "any key closes the splash" never
// fired on a desktop, the key went nowhere and the splash stayed until the
// main window came. The splash asks for the focus now.
TEST_F(UnderAWindowManager, AKeyTypedDuringTheSplashClosesIt) {
    ASSERT_TRUE(desktop.ready());
    start();
    ASSERT_TRUE(desktop.waitFor([&](const ManagedWindowEvent& e) {
        return e.kind == ManagedWindowEvent::Listed && isSplash(e);
    })) << "the splash never appeared";
    // Type as a user would, into whatever has the focus, until the splash
    // goes or the main window comes.
    const auto over = [&](const ManagedWindowEvent& e) {
        return (e.kind == ManagedWindowEvent::Unlisted && isSplash(e)) ||
               (e.kind == ManagedWindowEvent::Listed && isMain(e));
    };
    for (int keys = 0; keys < 2000 && !desktop.waitFor(over, std::chrono::milliseconds(10)); ++keys)
        desktop.typeKey("a");
    ASSERT_TRUE(desktop.waitFor([&](const ManagedWindowEvent& e) {
        return e.kind == ManagedWindowEvent::Listed && isMain(e);
    })) << "the main window never appeared";

    std::vector<std::string> sequence;
    for (const ManagedWindowEvent& e : desktop.events()) {
        if (!ofTheRun(e) || (!isSplash(e) && !isMain(e))) continue;
        const char* kind = e.kind == ManagedWindowEvent::Listed     ? " shown"
                           : e.kind == ManagedWindowEvent::Unlisted ? " gone"
                                                                    : " active";
        sequence.push_back((isSplash(e) ? "splash" : "main") + std::string(kind));
    }
    ASSERT_GE(sequence.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(sequence.begin(), sequence.begin() + 3),
              (std::vector<std::string>{"splash shown", "splash active", "splash gone"}))
        << "the whole sequence: " << ::testing::PrintToString(sequence);
}

// The main window is centred by its outer size, frame and title bar
// included, 85 twips (5.67 pixels) above the middle. Placed by its client
// size it sat half a title bar too low.
TEST_F(UnderAWindowManager, TheMainWindowIsCentredByItsFrame) {
    ASSERT_TRUE(desktop.ready());
    start();
    const auto main = desktop.waitFor([&](const ManagedWindowEvent& e) {
        return e.kind == ManagedWindowEvent::Activated && isMain(e);
    });
    ASSERT_TRUE(main) << "the main window never became active";
    const std::optional<FrameRect> frame = desktop.frameOf(main->window);
    ASSERT_TRUE(frame);
    const double left = (desktop.screenWidth() - frame->width) / 2.0;
    const double top = (desktop.screenHeight() - frame->height) / 2.0 - 85.0 / 15.0;
    // Whole pixels and twips: a pixel and a half either way.
    EXPECT_LE(std::abs(frame->x - left), 1.5) << frame->x << " for " << left;
    EXPECT_LE(std::abs(frame->y - top), 1.5) << frame->y << " for " << top << " (frame " << frame->width << "x"
                                             << frame->height << ")";
}

// The About window is centred by its outer size too, without the 85 twips
// the main window keeps above the middle. Placed by its client size it sat
// half a title bar too low.
TEST_F(UnderAWindowManager, TheAboutWindowIsCentredByItsFrame) {
    ASSERT_TRUE(desktop.ready());
    start();
    ASSERT_TRUE(desktop.waitFor([&](const ManagedWindowEvent& e) {
        return e.kind == ManagedWindowEvent::Activated && isMain(e);
    })) << "the main window never became active";
    AppUi ui(app.pid());
    ASSERT_TRUE(ui.waitForMainWindow()) << "the main window is not on the accessibility bus";
    ASSERT_TRUE(ui.activateMenu({"Help", "About Tallpine"}));
    const auto about = desktop.waitFor([&](const ManagedWindowEvent& e) {
        return e.kind == ManagedWindowEvent::Listed && ofTheRun(e) && e.caption == "About Tallpine";
    });
    ASSERT_TRUE(about) << "the About window never appeared";
    // The window manager frames the window as it maps it; the frame holds
    // the window's place from then on.
    std::optional<FrameRect> frame;
    ASSERT_TRUE(AppUi::waitUntil([&] {
        frame = desktop.frameOf(about->window);
        return frame && frame->width > 0;
    }));
    const double left = (desktop.screenWidth() - frame->width) / 2.0;
    const double top = (desktop.screenHeight() - frame->height) / 2.0;
    EXPECT_LE(std::abs(frame->x - left), 1.5) << frame->x << " for " << left;
    EXPECT_LE(std::abs(frame->y - top), 1.5) << frame->y << " for " << top << " (frame " << frame->width << "x"
                                             << frame->height << ")";
}

}  // namespace
}  // namespace tallpine::testing
