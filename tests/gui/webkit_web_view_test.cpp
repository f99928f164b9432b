// The web view over the real engine, against pages this test serves itself
// on the loopback interface: the events of a load and their order, failed
// loads, history at both ends, what LocationURL and LocationName say at the
// moment of each event, and pages that ask for a new window.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/engine_pages.h"
#include "tests/support/loopback_ports.h"
#include "tests/support/pointer.h"
#include "tests/support/recording_events.h"
#include "tests/support/recording_proxy.h"

namespace tallpine::testing {
namespace {

// Pages load in the engine's own processes: a slow machine gets longer than
// the usual deadline.
constexpr std::chrono::seconds kEngineDeadline{20};

std::string page(std::string_view title, std::string_view body = "") {
    return "<!DOCTYPE html><html><head><title>" + std::string(title) +
           "</title><style>body{margin:0} a{display:block;width:300px;height:150px}</style></head><body>" +
           std::string(body) + "</body></html>";
}

class WebKitWebViewTest : public ::testing::Test {
protected:
    RecordingProxy server;  // here a plain loopback web server, no proxy
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    RecordingEvents events{*web};
    Gtk::Window window;

    WebKitWebViewTest() {
        window.set_default_size(400, 300);
        window.add(web->widget());
        window.show_all();
        web->setEvents(&events);
    }
    ~WebKitWebViewTest() override {
        web->setEvents(nullptr);
        window.remove();
        window.hide();
        pumpEvents();
    }

    // Runs an action and waits for the load it starts to complete.
    bool loadCompletes(const std::function<void()>& action) {
        const int before = events.count("DownloadComplete");
        action();
        return pumpUntil([&] { return events.count("DownloadComplete") > before; }, kEngineDeadline);
    }
    bool open(const std::string& address) {
        return loadCompletes([&] { web->Navigate(address); });
    }
    // A page on the server with a title of its own.
    std::string servedPage(std::string_view path, std::string_view title, std::string_view body = "") {
        server.servePath(path, {.title = std::string(title), .body = page(title, body)});
        return server.url(path);
    }

    // Pointer events as the display would deliver them, at a place in the
    // view (the pages put their link in the top-left corner).
    void movePointer(double x, double y) { tallpine::testing::movePointer(web->widget().get_window()->gobj(), x, y); }
    void clickAt(double x, double y) { tallpine::testing::clickAt(web->widget().get_window()->gobj(), x, y); }
};

// The page reports the width it is laid out in as its title: at twice the
// size the page has half the room, also after a reload.
TEST_F(WebKitWebViewTest, ZoomLevelScalesThePageAndHoldsAcrossAReload) {
    server.servePath("/width.html", {.body = "<!DOCTYPE html><html><head><script>"
                                              "document.title = String(window.innerWidth);"
                                              "</script></head><body></body></html>"});
    ASSERT_TRUE(open(server.url("/width.html")));
    EXPECT_DOUBLE_EQ(web->ZoomLevel(), 1.0);
    const int normalWidth = std::stoi(web->LocationName());
    ASSERT_GT(normalWidth, 100);

    web->SetZoomLevel(2.0);
    EXPECT_DOUBLE_EQ(web->ZoomLevel(), 2.0);
    ASSERT_TRUE(loadCompletes([&] { web->Refresh(); }));
    EXPECT_NEAR(std::stoi(web->LocationName()), normalWidth / 2, 1);
}

TEST_F(WebKitWebViewTest, OneLoadRaisesBeginNavigateCompleteDocumentCompleteDownloadCompleteInOrder) {
    const std::string a = servedPage("/a.html", "Page A");
    ASSERT_TRUE(open(a));
    EXPECT_EQ(events.loadEvents(), (std::vector<std::string>{"DownloadBegin", "NavigateComplete2",
                                                             "DocumentComplete", "DownloadComplete"}));
    EXPECT_EQ(events.last("NavigateComplete2")->argument, a);
    EXPECT_EQ(events.last("DocumentComplete")->argument, a);
    EXPECT_EQ(server.urls(), (std::vector<std::string>{a}));
}

TEST_F(WebKitWebViewTest, LocationUrlAndNameDescribeThePageAtTheMomentOfEachEvent) {
    const std::string a = servedPage("/a.html", "Page A");
    const std::string b = servedPage("/b.html", "Page B");
    ASSERT_TRUE(open(a));
    EXPECT_EQ(web->LocationURL(), a);
    EXPECT_EQ(web->LocationName(), "Page A");
    // The window sets its caption at DocumentComplete: the title is known
    // by then.
    EXPECT_EQ(events.last("DocumentComplete")->title, "Page A");
    EXPECT_EQ(events.last("DocumentComplete")->url, a);

    events.seen.clear();
    ASSERT_TRUE(open(b));
    EXPECT_EQ(events.last("NavigateComplete2")->url, b);
    EXPECT_EQ(events.last("DocumentComplete")->title, "Page B");
    EXPECT_EQ(events.last("DownloadComplete")->url, b);
}

// The engine reported the title only after the load had finished, so the
// caption written at DocumentComplete lacked it; the load's last two events
// now wait for the title. A page without one must not wait forever.
TEST_F(WebKitWebViewTest, APageWithoutATitleStillCompletesWithAnEmptyName) {
    server.servePath("/untitled.html", {.body = "<!DOCTYPE html><html><body>no title</body></html>"});
    ASSERT_TRUE(open(server.url("/untitled.html")));
    EXPECT_EQ(events.loadEvents(), (std::vector<std::string>{"DownloadBegin", "NavigateComplete2",
                                                             "DocumentComplete", "DownloadComplete"}));
    EXPECT_EQ(events.last("DocumentComplete")->title, "");
    EXPECT_EQ(events.last("DocumentComplete")->url, server.url("/untitled.html"));
}

TEST_F(WebKitWebViewTest, ALoadStartedBeforeTheLastOneCompletedStillGetsItsEventsInOrder) {
    const std::string a = servedPage("/a.html", "Page A");
    server.servePath("/untitled.html", {.body = "<!DOCTYPE html><html><body>no title</body></html>"});
    web->Navigate(server.url("/untitled.html"));
    // Once the untitled page is in, and most likely while its completion
    // still waits for a title, the next load starts.
    ASSERT_TRUE(pumpUntil([&] { return events.count("NavigateComplete2") == 1; }, kEngineDeadline));
    web->Navigate(a);
    ASSERT_TRUE(pumpUntil([&] { return events.count("DownloadComplete") == 2; }, kEngineDeadline));
    std::vector<std::string> order = events.loadEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"DownloadBegin", "NavigateComplete2", "DocumentComplete",
                                               "DownloadComplete", "DownloadBegin", "NavigateComplete2",
                                               "DocumentComplete", "DownloadComplete"}));
    EXPECT_EQ(events.last("DocumentComplete")->title, "Page A");
}

TEST_F(WebKitWebViewTest, AFreshViewHasNoPageAndNoHistory) {
    EXPECT_EQ(web->LocationURL(), "");
    EXPECT_EQ(web->LocationName(), "");
    EXPECT_FALSE(web->GoBack());
    EXPECT_FALSE(web->GoForward());
    pumpEventsFor(100);  // proves no event comes late
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(web->LocationURL(), "");
}

TEST_F(WebKitWebViewTest, GoBackAndGoForwardFailAndChangeNothingAtTheEndsOfTheHistory) {
    const std::string a = servedPage("/a.html", "Page A");
    const std::string b = servedPage("/b.html", "Page B");
    ASSERT_TRUE(open(a));
    // One page: nothing either way.
    EXPECT_FALSE(web->GoBack());
    EXPECT_FALSE(web->GoForward());
    ASSERT_TRUE(open(b));

    // At the newest page: nothing forward; the view stays where it is.
    events.seen.clear();
    EXPECT_FALSE(web->GoForward());
    pumpEventsFor(100);  // proves no load starts late
    EXPECT_TRUE(events.loadEvents().empty());
    EXPECT_EQ(web->LocationURL(), b);

    bool wentBack = false;
    ASSERT_TRUE(loadCompletes([&] { wentBack = web->GoBack(); }));
    EXPECT_TRUE(wentBack);
    EXPECT_EQ(web->LocationURL(), a);
    EXPECT_EQ(web->LocationName(), "Page A");

    // At the oldest page: nothing back.
    events.seen.clear();
    EXPECT_FALSE(web->GoBack());
    pumpEventsFor(100);  // proves no load starts late
    EXPECT_TRUE(events.loadEvents().empty());
    EXPECT_EQ(web->LocationURL(), a);

    bool wentForward = false;
    ASSERT_TRUE(loadCompletes([&] { wentForward = web->GoForward(); }));
    EXPECT_TRUE(wentForward);
    EXPECT_EQ(web->LocationURL(), b);
    EXPECT_FALSE(web->GoForward());
}

TEST_F(WebKitWebViewTest, AFailedLoadStillRaisesDocumentCompleteThenDownloadComplete) {
    // Nothing listens on this port of the loopback interface: the
    // connection is refused.
    ASSERT_TRUE(open("http://127.0.0.1:" + std::to_string(refusedPort()) + "/refused"));
    const std::vector<std::string> seen = events.loadEvents();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "DownloadBegin");
    EXPECT_EQ(std::vector<std::string>(seen.end() - 2, seen.end()),
              (std::vector<std::string>{"DocumentComplete", "DownloadComplete"}));
    // The view goes on working afterwards.
    const std::string a = servedPage("/a.html", "Page A");
    ASSERT_TRUE(open(a));
    EXPECT_EQ(web->LocationURL(), a);
}

// The failed load ends on our page under the failed address; the engine's
// own report of the end, which names the page before, reaches no one.
TEST_F(WebKitWebViewTest, AFailedLoadAfterAPageShowsTheFailedAddressAndBackReturnsToThePage) {
    const std::string a = servedPage("/a.html", "Page A");
    ASSERT_TRUE(open(a));
    events.seen.clear();
    const std::string refused = "http://127.0.0.1:" + std::to_string(refusedPort()) + "/refused";
    ASSERT_TRUE(open(refused));
    EXPECT_EQ(web->LocationURL(), refused);
    EXPECT_EQ(events.last("DocumentComplete")->url, refused);
    for (const Seen& s : events.seen) {
        if (s.event == "DocumentComplete" || s.event == "DownloadComplete") {
            EXPECT_NE(s.url, a) << s.event;
        }
    }
    EXPECT_EQ(events.count("DownloadBegin"), 1);
    EXPECT_EQ(events.count("DownloadComplete"), 1);
    EXPECT_FALSE(web->GoForward());
    ASSERT_TRUE(loadCompletes([&] { EXPECT_TRUE(web->GoBack()); }));
    EXPECT_EQ(web->LocationURL(), a);
    EXPECT_EQ(web->LocationName(), "Page A");
}

struct AddressCase {
    const char* name;
    std::string typed;     // with PORT standing for the server's port
    std::string received;  // the address the server is asked for
};
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class NavigateAddress : public WebKitWebViewTest, public ::testing::WithParamInterface<AddressCase> {
protected:
    std::string withPort(std::string text) {
        const auto at = text.find("PORT");
        if (at != std::string::npos) text.replace(at, 4, std::to_string(server.port()));
        return text;
    }
};

TEST_P(NavigateAddress, ReachesTheEngineAsGiven) {
    const std::string received = withPort(GetParam().received);
    ASSERT_TRUE(open(withPort(GetParam().typed)));
    EXPECT_EQ(server.urls(), (std::vector<std::string>{received}));
    EXPECT_EQ(web->LocationURL(), received);
}

INSTANTIATE_TEST_SUITE_P(
    , NavigateAddress,
    ::testing::ValuesIn(std::vector<AddressCase>{
        {"FullAddressWithQuery", "http://127.0.0.1:PORT/search?q=slam%20dunk&team=Caveliers&x=",
         "http://127.0.0.1:PORT/search?q=slam%20dunk&team=Caveliers&x="},
        {"PathWithEncodedCharacters", "http://127.0.0.1:PORT/a%2Fb/c%3Fd.html",
         "http://127.0.0.1:PORT/a%2Fb/c%3Fd.html"},
        {"HostAndPortWithoutScheme", "127.0.0.1:PORT/plain", "http://127.0.0.1:PORT/plain"},
        {"LocalhostWithoutScheme", "localhost:PORT/plain", "http://localhost:PORT/plain"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(WebKitWebViewTest, CommandStateChangeFollowsTheHistoryAndTheAddress) {
    const std::string a = servedPage("/a.html", "Page A");
    const std::string b = servedPage("/b.html", "Page B");
    ASSERT_TRUE(open(a));
    EXPECT_GE(events.count("CommandStateChange"), 1);

    events.seen.clear();
    ASSERT_TRUE(open(b));
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (const Seen& s : events.seen)
                if (s.event == "CommandStateChange" && s.argument == std::to_string(CSC_NAVIGATEBACK) + " on")
                    return true;
            return false;
        },
        kEngineDeadline));

    events.seen.clear();
    ASSERT_TRUE(loadCompletes([&] { web->GoBack(); }));
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (const Seen& s : events.seen)
                if (s.event == "CommandStateChange" && s.argument == std::to_string(CSC_NAVIGATEFORWARD) + " on")
                    return true;
            return false;
        },
        kEngineDeadline));
    // Whatever the command, the view's address is the page's at that moment.
    EXPECT_EQ(events.seen.back().url, web->LocationURL());
}

TEST_F(WebKitWebViewTest, StatusTextShowsTheLinkUnderThePointerAndEmptiesWhenItLeaves) {
    const std::string target = server.url("/target.html");
    const std::string a = servedPage("/a.html", "Links", "<a id='l' href='" + target + "'>link</a>");
    ASSERT_TRUE(open(a));
    movePointer(50, 50);
    ASSERT_TRUE(pumpUntil([&] { return events.count("StatusTextChange") >= 1; }, std::chrono::seconds(5)));
    EXPECT_EQ(events.last("StatusTextChange")->argument, target);
    movePointer(350, 250);  // off the link
    ASSERT_TRUE(pumpUntil([&] { return events.count("StatusTextChange") >= 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(events.last("StatusTextChange")->argument, "");
}

// A long page with a player's name three times, far apart and in three
// spellings of case, and a near miss that is not a match.
std::string rosterBody() {
    std::string body = "<p>Dennis RODMAN</p>";
    for (int i = 0; i < 200; ++i) body += "<p>Filler line " + std::to_string(i) + " about the game</p>";
    body += "<p>Rodman rebounds</p>";
    for (int i = 0; i < 200; ++i) body += "<p>More filler " + std::to_string(i) + "</p>";
    body += "<p>rodman again</p><p>Rodma n</p>";
    return body;
}

TEST_F(WebKitWebViewTest, FindCountsTheMatchesWhateverTheirCaseAndSaysWhenThereIsNone) {
    std::vector<unsigned> results;
    web->setFindHandler([&](unsigned matches) { results.push_back(matches); });
    ASSERT_TRUE(open(servedPage("/roster.html", "Roster", rosterBody())));

    web->Find("Rodman", true);
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }, kEngineDeadline)) << "no answer to the search";
    EXPECT_EQ(results.back(), 3u);
    // Moving through the matches keeps the search; a search for a text that
    // is not on the page answers 0.
    web->FindNext();
    web->FindPrevious();
    results.clear();
    web->Find("Jordan", false);
    ASSERT_TRUE(pumpUntil([&] { return !results.empty(); }, kEngineDeadline)) << "no answer to the search";
    for (unsigned matches : results) EXPECT_EQ(matches, 0u);

    // After the search has ended, a new one counts again.
    web->FindFinish();
    results.clear();
    web->Find("filler line 1", true);
    ASSERT_TRUE(pumpUntil([&] { return !results.empty() && results.back() != 0; }, kEngineDeadline));
    EXPECT_EQ(results.back(), 111u);  // 1, 10 to 19, 100 to 199
    web->setFindHandler({});
}

struct NewWindowCase {
    const char* name;
    const char* body;  // TARGET stands for the address the page opens
};
void PrintTo(const NewWindowCase& c, std::ostream* os) { *os << c.name; }

class NewWindow : public WebKitWebViewTest, public ::testing::WithParamInterface<NewWindowCase> {};

// A view with nobody to host its pages' windows (no window requests set)
// opens none, and its page stays: a page's address is never loaded in its
// place. (The windows themselves: page_windows_test.cpp.)
TEST_P(NewWindow, WithNobodyToHostItThePageStays) {
    const std::string target = servedPage("/target.html", "Target");
    std::string body = GetParam().body;
    body.replace(body.find("TARGET"), 6, target);
    const std::string a = servedPage("/a.html", "Opener", body + "<script>document.title = 'Opener'</script>");
    ASSERT_TRUE(open(a));
    clickAt(50, 50);
    ASSERT_TRUE(pageCaughtUp(*web));  // the click has been handled
    EXPECT_EQ(web->LocationURL(), a);
    EXPECT_EQ(web->LocationName(), "Opener");
    EXPECT_FALSE(server.received(target));
}

INSTANTIATE_TEST_SUITE_P(, NewWindow,
                         ::testing::ValuesIn(std::vector<NewWindowCase>{
                             {"LinkWithTargetBlank", "<a href='TARGET' target='_blank'>open</a>"},
                             {"ScriptWindowOpen", "<a href='#' onclick=\"window.open('TARGET'); return false\">open</a>"},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine::testing
