// A page that eats memory over the real engine: its process is ended at the
// limit the engine is given, and the view says the page stopped, while the
// program goes on. The engine is started here with a small limit (the
// program's own is a quarter of the machine's memory), which only the first
// start of the engine in a process can set: this file holds that test alone.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/engine_start.h"
#include "platform/error_pages.h"
#include "platform/webkit_web_view.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/wait.h"

namespace tallpine::testing {
namespace {

constexpr unsigned kSmallLimitMiB = 200;

TEST(PageMemoryLimit, APageThatEatsMemoryIsEndedAndShownAsStopped) {
    prepareEngine({.pageMemoryLimitMiB = kSmallLimitMiB});
    StartedEngine engine = startEngine();
    ASSERT_EQ(engine.pageMemoryLimitMiB, kSmallLimitMiB) << "the engine was started before with another limit";
    auto web = createWebKitWebView(engine);
    Gtk::Window window;
    window.set_default_size(400, 300);
    window.add(web->widget());
    window.show_all();

    WebKitWebProcessTerminationReason reason = WEBKIT_WEB_PROCESS_CRASHED;
    bool ended = false;
    auto* view = static_cast<WebKitWebView*>(web->Application());
    struct Seen {
        WebKitWebProcessTerminationReason* reason;
        bool* ended;
    } seen{&reason, &ended};
    const gulong handler = g_signal_connect(
        view, "web-process-terminated",
        G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason why, gpointer data) {
            auto* s = static_cast<Seen*>(data);
            *s->reason = why;
            *s->ended = true;
        }),
        &seen);

    // Keeps every block it allocates, each written to so that it is really
    // used, a little at a time so the engine sees it grow.
    RecordingProxy server;
    server.servePath("/eat.html",
                     {.body = "<!DOCTYPE html><html><head><title>Eating</title></head><body><script>"
                              "const kept = [];"
                              "function eat() { const block = new Uint8Array(16 * 1024 * 1024);"
                              " for (let i = 0; i < block.length; i += 4096) block[i] = 1;"
                              " kept.push(block); document.title = 'Eating ' + kept.length * 16;"
                              " setTimeout(eat, 20); }"
                              "setTimeout(eat, 100);"
                              "</script></body></html>"});
    web->Navigate(server.url("/eat.html"));
    ASSERT_TRUE(pumpUntil([&] { return ended; }, std::chrono::seconds(60)))
        << "the page was never ended; title " << web->LocationName();
    EXPECT_EQ(reason, WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
    EXPECT_TRUE(pumpUntil([&] { return web->LocationName() == kStoppedPageTitle; }, std::chrono::seconds(20)))
        << "title " << web->LocationName();
    EXPECT_EQ(web->LocationURL(), server.url("/eat.html"));

    g_signal_handler_disconnect(view, handler);
    window.remove();
}

}  // namespace
}  // namespace tallpine::testing
