// Ads and trackers blocked by the real engine, with a small list of this
// test's own (written to a temporary folder and compiled by the real helper)
// and a page served through the recording proxy: what the list names never
// reaches the proxy while the page's own resources do, hidden elements are
// not shown, an exception lets its load through, an allowed host gets
// everything and keeps it across a restart, missing lists leave pages
// working with one message, and a damaged compiled list is built again.
#include "platform/content_blocking.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "settings/keys.h"
#include "tests/support/fake_settings_store.h"
#include "tests/support/recording_events.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/pointer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_tree.h"
#include "tests/support/wait.h"

namespace tallpine::testing {
namespace {

constexpr std::chrono::seconds kDeadline{60};  // a compile on a busy machine

// Real filter syntax, as EasyList and EasyPrivacy write it.
constexpr const char* kList =
    "[Adblock Plus 2.0]\n"
    "! Title: the test's list\n"
    "||ads.example^\n"
    "||tracker.example^$third-party\n"
    "||frames.example^$subdocument\n"
    "||cdn.example/ads/\n"
    "@@||cdn.example/ads/allowed.js$script\n"
    "##.ad-banner\n"
    "site.test##.sponsor-box\n";

constexpr const char* kSite = "http://site.test";

class ContentBlockingTest : public TempFolderTest {
protected:
    RecordingProxy proxy;
    FakeSettingsStore settings;
    std::unique_ptr<WebView> web;
    std::unique_ptr<ContentBlocking> blocking;
    std::vector<BlockingState> states;
    std::vector<std::string> notices;
    RecordingEvents* events = nullptr;
    std::unique_ptr<RecordingEvents> eventsHolder;
    Gtk::Window window;
    int round = 0;

    void SetUp() override {
        TempFolderTest::SetUp();
        writeFile(root / "list.txt", kList);
        window.set_default_size(400, 300);
        makeView();
        // Every view of the program is made in one context of its own, the
        // later views' too: the proxy set there holds for them all.
        context_ = webkit_web_view_get_context(static_cast<WebKitWebView*>(web->Application()));
        WebKitNetworkProxySettings* proxySettings = webkit_network_proxy_settings_new(proxy.address().c_str(), nullptr);
        webkit_website_data_manager_set_network_proxy_settings(webkit_web_context_get_website_data_manager(context_),
                                                               WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxySettings);
        webkit_network_proxy_settings_free(proxySettings);
    }
    void TearDown() override {
        closeView();
        if (context_)
            webkit_website_data_manager_set_network_proxy_settings(
                webkit_web_context_get_website_data_manager(context_), WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
        TempFolderTest::TearDown();
    }
    WebKitWebContext* context_ = nullptr;

    ContentBlockingSetup setup(std::vector<std::string> lists = {}) {
        if (lists.empty()) lists.push_back((root / "list.txt").string());
        return {lists, (root / "store").string(), TALLPINE_CONTENT_RULES_COMPILER};
    }

    void makeView() {
        web = createWebKitWebView(startEngine());
        eventsHolder = std::make_unique<RecordingEvents>(*web);
        events = eventsHolder.get();
        web->setEvents(events);
        window.add(web->widget());
        window.show_all();
    }
    void closeView() {
        blocking.reset();
        if (web) web->setEvents(nullptr);
        window.remove();
        web.reset();
        eventsHolder.reset();
        pumpEvents();
    }

    // Blocking as the program starts it with the home page first: applied
    // once a first page has loaded.
    void startBlocking(ContentBlockingSetup s) {
        states.clear();
        blocking = startContentBlocking(*web, settings, std::move(s), true,
                                        [this](const std::string& text) { notices.push_back(text); });
        blocking->setStateHandler([this](BlockingState state) { states.push_back(state); });
        ASSERT_TRUE(open(proxy.address() + "/first.html"));
    }
    bool settled(BlockingState wanted) {
        return pumpUntil([&] { return blocking->state() == wanted; }, kDeadline);
    }

    bool open(const std::string& address) {
        const int before = events->count("DownloadComplete");
        web->Navigate(address);
        return pumpUntil([&] { return events->count("DownloadComplete") > before; }, kDeadline);
    }

    // The page: its own picture, an ad script, a tracking pixel, a frame,
    // a listed script and an excepted one, and three boxes whose display
    // its title reports once everything has loaded. Each round uses new
    // addresses, so that nothing comes from the engine's cache.
    std::string servePage() {
        const std::string n = std::to_string(++round);
        const std::string body =
            "<!DOCTYPE html><html><head><title>loading</title></head><body>"
            "<img src='" + own("/own.png?" + n) + "'>"
            "<script src='http://ads.example/ad.js?" + n + "'></script>"
            "<img src='http://tracker.example/pixel.gif?" + n + "'>"
            "<iframe src='http://frames.example/frame.html?" + n + "'></iframe>"
            "<script src='http://cdn.example/ads/banner.js?" + n + "'></script>"
            "<script src='http://cdn.example/ads/allowed.js?" + n + "'></script>"
            "<div class='ad-banner'>ad</div><div class='sponsor-box'>sponsor</div><div class='story'>story</div>"
            "<script>onload = () => { document.title = ['.ad-banner', '.sponsor-box', '.story'].map("
            "s => getComputedStyle(document.querySelector(s)).display).join(' '); };</script>"
            "</body></html>";
        const std::string address = own("/page.html?" + n);
        proxy.serve(address, {.body = body});
        return address;
    }
    static std::string own(const std::string& path) { return std::string(kSite) + path; }

    std::vector<std::string> listedLoads() const {
        const std::string n = std::to_string(round);
        return {"http://ads.example/ad.js?" + n, "http://tracker.example/pixel.gif?" + n,
                "http://frames.example/frame.html?" + n, "http://cdn.example/ads/banner.js?" + n};
    }

    // Opens a new page and waits for its title (the boxes' display).
    std::string showPage() {
        const std::string page = servePage();
        EXPECT_TRUE(open(page));
        EXPECT_TRUE(pumpUntil([&] { return web->LocationName() != "loading" && !web->LocationName().empty(); },
                              kDeadline));
        return web->LocationName();
    }
};

TEST_F(ContentBlockingTest, ListedLoadsNeverLeaveAndListedElementsAreHiddenWhileThePagesOwnLoad) {
    startBlocking(setup());
    ASSERT_TRUE(settled(BlockingState::Applied)) << "the list was not compiled and applied";
    EXPECT_EQ(showPage(), "none none block");
    const std::string n = std::to_string(round);
    EXPECT_TRUE(proxy.waitFor(own("/own.png?" + n)));
    // The exception for one script of a listed folder lets it through.
    EXPECT_TRUE(proxy.waitFor("http://cdn.example/ads/allowed.js?" + n));
    for (const std::string& listed : listedLoads()) EXPECT_FALSE(proxy.received(listed)) << listed;
    EXPECT_TRUE(notices.empty());
}

TEST_F(ContentBlockingTest, AnAllowedHostGetsEverythingAndKeepsItAcrossARestart) {
    startBlocking(setup());
    ASSERT_TRUE(settled(BlockingState::Applied));
    EXPECT_EQ(showPage(), "none none block");

    // The choice is kept at once; the list is compiled again and applied.
    states.clear();
    blocking->setAllowed("site.test", true);
    EXPECT_EQ(settings.Read(keys::kApp, keys::kAllowedHosts.section, keys::kAllowedHosts.key, ""), "site.test");
    ASSERT_TRUE(pumpUntil([&] { return !states.empty() && states.back() == BlockingState::Applied; }, kDeadline));
    EXPECT_EQ(states.front(), BlockingState::Compiling);
    EXPECT_EQ(showPage(), "block block block");
    for (const std::string& listed : listedLoads()) EXPECT_TRUE(proxy.waitFor(listed)) << listed;

    // A restart: a new view and new blocking over the same settings and
    // compiled list, applied without compiling again.
    closeView();
    makeView();
    startBlocking(setup());
    ASSERT_TRUE(settled(BlockingState::Applied));
    EXPECT_EQ(std::count(states.begin(), states.end(), BlockingState::Compiling), 0);
    EXPECT_TRUE(blocking->isAllowed("site.test"));
    EXPECT_EQ(showPage(), "block block block");
    for (const std::string& listed : listedLoads()) EXPECT_TRUE(proxy.waitFor(listed)) << listed;

    // Blocked again: the next page of that host is blocked.
    states.clear();
    blocking->setAllowed("site.test", false);
    EXPECT_EQ(settings.Read(keys::kApp, keys::kAllowedHosts.section, keys::kAllowedHosts.key, "?"), "");
    ASSERT_TRUE(pumpUntil([&] { return !states.empty() && states.back() == BlockingState::Applied; }, kDeadline));
    EXPECT_EQ(showPage(), "none none block");
    for (const std::string& listed : listedLoads()) EXPECT_FALSE(proxy.received(listed)) << listed;
}

// A first page from the command line is not the program's own start page:
// its navigation waits for the compiled list, and is blocked like any other.
TEST_F(ContentBlockingTest, AFirstPageFromTheCommandLineIsBlockedLikeAnyOther) {
    startBlocking(setup());
    ASSERT_TRUE(settled(BlockingState::Applied));
    closeView();
    makeView();
    blocking = startContentBlocking(*web, settings, setup(), false, [](const std::string&) {});
    EXPECT_EQ(showPage(), "none none block");
    for (const std::string& listed : listedLoads()) EXPECT_FALSE(proxy.received(listed)) << listed;
    EXPECT_EQ(blocking->state(), BlockingState::Applied);
}

TEST_F(ContentBlockingTest, MissingListsLeavePagesWorkingAndSaySoOnce) {
    startBlocking(setup({(root / "no-such-list.txt").string()}));
    ASSERT_TRUE(settled(BlockingState::Off));
    EXPECT_EQ(showPage(), "block block block");
    EXPECT_EQ(showPage(), "block block block");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("webext-ublock-origin-chromium"), std::string::npos);
    // Nor does a change of mind bring it up again.
    blocking->setAllowed("site.test", true);
    EXPECT_EQ(showPage(), "block block block");
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(ContentBlockingTest, ADamagedCompiledListIsRemovedAndBuiltAgain) {
    startBlocking(setup());
    ASSERT_TRUE(settled(BlockingState::Applied));
    std::vector<std::filesystem::path> compiled;
    for (const auto& entry : std::filesystem::directory_iterator(root / "store")) compiled.push_back(entry.path());
    ASSERT_EQ(compiled.size(), 1u);
    writeFile(compiled[0], std::string(4096, '\x5a'));

    closeView();
    makeView();
    startBlocking(setup());
    ASSERT_TRUE(settled(BlockingState::Applied));
    EXPECT_EQ(std::count(states.begin(), states.end(), BlockingState::Compiling), 1);
    EXPECT_EQ(showPage(), "none none block");
    for (const std::string& listed : listedLoads()) EXPECT_FALSE(proxy.received(listed)) << listed;
}

// The window a page opens shares the main view's content manager, so its
// loads are blocked already; its page's menu offers the same choice, which
// holds for the host everywhere.
TEST_F(ContentBlockingTest, APageWindowsMenuOffersTheChoiceToo) {
    startBlocking(setup());
    ASSERT_TRUE(settled(BlockingState::Applied));
    auto popup = createWebKitWebView(startEngine());
    Gtk::Window popupWindow;
    popupWindow.set_default_size(400, 300);
    popupWindow.add(popup->widget());
    popupWindow.show_all();
    blocking->attach(*popup);
    const std::string page = std::string(kSite) + "/popup.html";
    proxy.serve(page, {.body = "<!DOCTYPE html><title>Pop-up</title><body style='margin:0'>"
                               "<div style='width:300px;height:150px'>page</div>"});
    popup->Navigate(page);
    ASSERT_TRUE(pumpUntil([&] { return popup->LocationName() == "Pop-up"; }, kDeadline));

    clickAt(popup->widget().get_window()->gobj(), 50, 50, 3);
    GtkWidget* item = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (item = menuItemOnScreen("Allow ads on site.test")) != nullptr; }, kDeadline))
        << "no menu item in the pop-up's page menu";
    chooseMenuItem(item);
    EXPECT_TRUE(blocking->isAllowed("site.test"));
    popupWindow.remove();
}

}  // namespace
}  // namespace tallpine::testing
