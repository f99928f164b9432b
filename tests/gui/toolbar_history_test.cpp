// Back and forward at both ends of a real history: the WebKit web view, pages
// served by a small HTTP server on the loopback interface, the main window's
// toolbar handler, and scripted dialogs.
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

// Serves "/a", "/b" ... as tiny pages titled after their path.
class PageServer {
public:
    PageServer() {
        server_ = soup_server_new(nullptr, nullptr);
        soup_server_add_handler(server_, nullptr, &PageServer::serve, nullptr, nullptr);
        GError* error = nullptr;
        if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
            ADD_FAILURE() << "cannot listen: " << (error ? error->message : "?");
            g_clear_error(&error);
            return;
        }
        GSList* uris = soup_server_get_uris(server_);
        if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    ~PageServer() {
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }
    std::string address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    static void serve(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer) {
        const std::string body = std::string("<html><head><title>") + path + "</title></head><body>" + path +
                                 "</body></html>";
        soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
        soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_COPY, body.data(), body.size());
    }

    SoupServer* server_ = nullptr;
    int port_ = 0;
};

class ToolbarHistory : public ::testing::Test {
protected:
    PageServer pages;
    FakeSettingsStore settings;
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    FakeDialogs dialogs;
    FakeShell shell;
    std::unique_ptr<frmBrowser> window;

    void SetUp() override {
        window = std::make_unique<frmBrowser>(Services{settings, *web, dialogs, shell, {}, {}});
        window->show();
    }
    void TearDown() override {
        window.reset();
        pumpEvents();
    }

    // Lets the engine work until the page at `path` is shown (its address
    // and its title, which the page names after its path; the history has
    // moved by then) and its load has ended, or gives up after a generous
    // while.
    ::testing::AssertionResult showing(const std::string& path) {
        const std::string address = pages.address(path);
        if (pumpUntil([&] { return isShown(address, path) && !loading(); }, std::chrono::seconds(20)))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "showing " << web->LocationURL() << " titled " << web->LocationName()
                                             << (loading() ? ", still loading" : "") << ", not " << address;
    }
    bool loading() const { return webkit_web_view_is_loading(static_cast<WebKitWebView*>(web->Application())); }
    bool isShown(const std::string& address, const std::string& title) const {
        return web->LocationURL() == address && web->LocationName() == title;
    }
    void open(const std::string& path) {
        web->Navigate(pages.address(path));
        ASSERT_TRUE(showing(path));
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& m : dialogs.messages) texts.push_back(m.title + ": " + m.prompt);
        return texts;
    }
};

const std::string kBackMessage = "Tallpine: You're as back as you're gonna get!";
const std::string kForwardMessage = "Tallpine: You're as foward as you're gonna get!";

TEST_F(ToolbarHistory, WithOnlyTheFirstPageBothDirectionsReportTheEnd) {
    open("/a");
    window->Toolbar1_ButtonClick("back");
    EXPECT_EQ(messages(), (std::vector<std::string>{kBackMessage}));
    window->Toolbar1_ButtonClick("forward");
    EXPECT_EQ(messages(), (std::vector<std::string>{kBackMessage, kForwardMessage}));
    // The page stays.
    EXPECT_TRUE(showing("/a"));
}

TEST_F(ToolbarHistory, BackAndForwardMoveSilentlyInsideTheHistoryAndReportOnlyAtItsEnds) {
    open("/a");
    open("/b");

    // At the newest page: no later page, but an earlier one.
    window->Toolbar1_ButtonClick("forward");
    EXPECT_EQ(messages(), (std::vector<std::string>{kForwardMessage}));
    dialogs.messages.clear();

    window->Toolbar1_ButtonClick("back");
    ASSERT_TRUE(showing("/a"));
    EXPECT_TRUE(dialogs.messages.empty());

    // After going back once, forward returns to the later page without a word.
    window->Toolbar1_ButtonClick("forward");
    ASSERT_TRUE(showing("/b"));
    EXPECT_TRUE(dialogs.messages.empty());

    // And back to the oldest page, where back has nowhere left to go.
    window->Toolbar1_ButtonClick("back");
    ASSERT_TRUE(showing("/a"));
    EXPECT_TRUE(dialogs.messages.empty());
    window->Toolbar1_ButtonClick("back");
    EXPECT_EQ(messages(), (std::vector<std::string>{kBackMessage}));
    EXPECT_TRUE(showing("/a"));
}

}  // namespace
}  // namespace tallpine::testing
