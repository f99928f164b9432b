// The web view over the real engine when things go wrong: the web process
// dies under a page (killed from outside, or ended by the program), a site's
// certificate cannot be trusted, a load fails (no such host, a refused port,
// a server that never answers, a proxy refusing the tunnel, an error answer
// with nothing to show), a page starts a download. Pages come from servers
// this test runs on the loopback interface.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/error_pages.h"
#include "platform/gtk_downloads.h"
#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/fake_downloads.h"
#include "tests/support/loopback_ports.h"
#include "tests/support/recording_events.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/self_signed.h"
#include "tests/support/web_processes.h"

namespace tallpine::testing {
namespace {

namespace fs = std::filesystem;

// Pages load in the engine's own processes: a slow machine gets longer than
// the usual deadline.
constexpr std::chrono::seconds kEngineDeadline{20};

std::string page(std::string_view title, std::string_view body = "") {
    return "<!DOCTYPE html><html><head><title>" + std::string(title) +
           "</title><style>body{margin:0} a{display:block;width:300px;height:150px}</style></head><body>" +
           std::string(body) + "</body></html>";
}

class FaultFixture : public ::testing::Test {
protected:
    RecordingProxy server;  // a plain loopback web server here
    FakeDownloads downloads;
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine(), nullptr, &downloads);
    Gtk::Window window;

public:
    WebView* webView() { return web.get(); }
    RecordingProxy& webServer() { return server; }

protected:

    FaultFixture() {
        window.set_default_size(400, 300);
        window.add(web->widget());
        window.show_all();
    }
    ~FaultFixture() override {
        window.remove();
        window.hide();
        pumpEvents();
    }

    std::string servedPage(std::string_view path, std::string_view title, std::string_view body = "") {
        server.servePath(path, {.title = std::string(title), .body = page(title, body), .contentType = "text/html; charset=utf-8", .status = 200, .location = ""});
        return server.url(path);
    }
    // Opens an address and waits until the view shows the page with this title.
    bool openShowing(const std::string& address, std::string_view title) {
        web->Navigate(address);
        return pumpUntil([&] { return web->LocationName() == title; }, kEngineDeadline);
    }
    // What the page area shows, as text.
    std::string pageText() {
        struct Result {
            bool done = false;
            std::string text;
        } result;
        webkit_web_view_evaluate_javascript(
            WEBKIT_WEB_VIEW(web->Application()), "document.body ? document.body.innerText : ''", -1, nullptr,
            nullptr, nullptr,
            [](GObject* view, GAsyncResult* res, gpointer data) {
                auto* r = static_cast<Result*>(data);
                if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), res, nullptr)) {
                    char* s = jsc_value_to_string(value);
                    r->text = s ? s : "";
                    g_free(s);
                    g_object_unref(value);
                }
                r->done = true;
            },
            &result);
        EXPECT_TRUE(pumpUntil([&] { return result.done; })) << "the script never answered";
        return result.text;
    }
};

// ---- The web process ends under a page ----

struct EndCase {
    const char* name;
    std::function<void(WebView&)> end;  // ends the page's web process
    const char* reason;                 // part of what the page area says
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase kEndCases[] = {
    {"KilledFromOutside", [](WebView&) { ASSERT_GT(killWebProcesses(::getpid()), 0); }, "ended unexpectedly"},
    {"EndedByTheProgram",
     [](WebView& web) { webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(web.Application())); },
     "no longer responded"},
};

class WebProcessEnds : public FaultFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WebProcessEnds, PageAreaSaysSoRefreshReloadsAndTheNextPageOpens) {
    const std::string a = servedPage("/a.html", "Page A", "<p>alpha</p>");
    const std::string b = servedPage("/b.html", "Page B");
    ASSERT_TRUE(openShowing(a, "Page A"));

    GetParam().end(*web);
    ASSERT_TRUE(pumpUntil([&] { return web->LocationName() == kStoppedPageTitle; }, kEngineDeadline));
    EXPECT_EQ(web->LocationURL(), a) << "the page's own address stays, so Refresh can load it again";
    const std::string shown = pageText();
    EXPECT_NE(shown.find(std::string(kStoppedPageTitle)), std::string::npos) << shown;
    EXPECT_NE(shown.find(GetParam().reason), std::string::npos) << shown;
    EXPECT_NE(shown.find(a), std::string::npos) << shown;

    server.clear();
    web->Refresh();
    ASSERT_TRUE(pumpUntil([&] { return web->LocationName() == "Page A"; }, kEngineDeadline));
    EXPECT_TRUE(server.received(a));
    EXPECT_NE(pageText().find("alpha"), std::string::npos);

    ASSERT_TRUE(openShowing(b, "Page B"));
    EXPECT_EQ(web->LocationURL(), b);
}

INSTANTIATE_TEST_SUITE_P(, WebProcessEnds, ::testing::ValuesIn(kEndCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FaultFixture, TenKillsInARowLeaveTheViewWorking) {
    constexpr int kKills = 10;
    int survived = 0;
    for (int round = 1; round <= kKills; ++round) {
        const std::string title = "Round " + std::to_string(round);
        const std::string address = servedPage("/round" + std::to_string(round) + ".html", title);
        ASSERT_TRUE(openShowing(address, title)) << "round " << round;
        ASSERT_GT(killWebProcesses(::getpid()), 0) << "round " << round;
        ASSERT_TRUE(pumpUntil([&] { return web->LocationName() == kStoppedPageTitle; }, kEngineDeadline))
            << "round " << round;
        // Every other round the user reloads; otherwise the next round's
        // navigation is the way out.
        if (round % 2 == 0) {
            web->Refresh();
            ASSERT_TRUE(pumpUntil([&] { return web->LocationName() == title; }, kEngineDeadline)) << "round " << round;
        }
        ++survived;
    }
    EXPECT_EQ(survived, kKills);
    const std::string last = servedPage("/after.html", "After the kills");
    EXPECT_TRUE(openShowing(last, "After the kills"));
    // History survived as well: one step back is a page of the last round.
    EXPECT_TRUE(web->GoBack());
}

// ---- Certificates that cannot be trusted ----

// An HTTPS server on the loopback interface with a certificate made for this
// test and signed by itself; it runs on the test's main loop.
class SelfSignedServer {
public:
    SelfSignedServer() {
        const PemPair pem = makeSelfSignedCertificate("localhost");
        GError* error = nullptr;
        GTlsCertificate* certificate =
            g_tls_certificate_new_from_pem((pem.certificate + pem.privateKey).c_str(), -1, &error);
        if (!certificate) throw std::runtime_error(error ? error->message : "no certificate");
        server_ = soup_server_new("tls-certificate", certificate, nullptr);
        g_object_unref(certificate);
        soup_server_add_handler(
            server_, nullptr,
            [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer self) {
                ++static_cast<SelfSignedServer*>(self)->requests;
                const std::string body = page("Secret page", "<p>SECRET</p>");
                soup_server_message_set_status(message, 200, nullptr);
                soup_server_message_set_response(message, "text/html", SOUP_MEMORY_COPY, body.data(), body.size());
            },
            this, nullptr);
        if (!soup_server_listen_local(server_, 0, SoupServerListenOptions(SOUP_SERVER_LISTEN_HTTPS |
                                                                          SOUP_SERVER_LISTEN_IPV4_ONLY),
                                      &error))
            throw std::runtime_error(error ? error->message : "cannot listen");
        GSList* uris = soup_server_get_uris(server_);
        port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    ~SelfSignedServer() {
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }
    std::string url(std::string_view host, std::string_view path) const {
        return "https://" + std::string(host) + ":" + std::to_string(port_) + std::string(path);
    }
    int requests = 0;

private:
    SoupServer* server_ = nullptr;
    int port_ = 0;
};

struct TlsCase {
    const char* name;
    const char* host;         // the certificate is made for "localhost"
    const char* problemText;  // part of the reason the page area gives
};
void PrintTo(const TlsCase& c, std::ostream* os) { *os << c.name; }

class UntrustedCertificate : public FaultFixture, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(UntrustedCertificate, PageIsNeverShownAndThePageAreaSaysWhy) {
    SelfSignedServer https;
    const std::string address = https.url(GetParam().host, "/secret.html");
    web->Navigate(address);
    ASSERT_TRUE(pumpUntil([&] { return web->LocationName() == kUntrustedPageTitle; }, kEngineDeadline));
    const std::string shown = pageText();
    EXPECT_EQ(shown.find("SECRET"), std::string::npos) << shown;
    EXPECT_NE(shown.find(GetParam().problemText), std::string::npos) << shown;
    EXPECT_NE(shown.find(address), std::string::npos) << shown;
    EXPECT_EQ(web->LocationURL(), address);
    EXPECT_EQ(https.requests, 0) << "no request may reach a site whose certificate failed";

    // The view goes on to the next page as usual.
    const std::string a = servedPage("/a.html", "Page A");
    EXPECT_TRUE(openShowing(a, "Page A"));
}

INSTANTIATE_TEST_SUITE_P(, UntrustedCertificate,
                         ::testing::ValuesIn(std::vector<TlsCase>{
                             {"SelfSignedForThisHost", "localhost", "not issued by an authority"},
                             {"SelfSignedForAnotherHost", "127.0.0.1", "belongs to another site"},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- Loads that fail ----

// The engine's proxy, for this view's whole process, while it lives.
class ProxyFor {
public:
    ProxyFor(WebView& web, const std::string& proxy) : manager_(dataManager(web)) {
        WebKitNetworkProxySettings* settings = webkit_network_proxy_settings_new(proxy.c_str(), nullptr);
        webkit_website_data_manager_set_network_proxy_settings(manager_, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
        webkit_network_proxy_settings_free(settings);
    }
    ~ProxyFor() {
        webkit_website_data_manager_set_network_proxy_settings(manager_, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    }
    ProxyFor(const ProxyFor&) = delete;
    ProxyFor& operator=(const ProxyFor&) = delete;

private:
    static WebKitWebsiteDataManager* dataManager(WebView& web) {
        return webkit_web_view_get_website_data_manager(WEBKIT_WEB_VIEW(web.Application()));
    }
    WebKitWebsiteDataManager* manager_;
};

// How a load fails, and what the page area then says.
struct FailureCase {
    const char* name;
    // Sets the failure up and gives the address that fails; `proxy` is a
    // recording proxy that refuses every tunnel, there for cases that use it.
    std::function<std::string(FaultFixture&, RecordingProxy& proxy, std::unique_ptr<ProxyFor>&)> setUp;
    const char* says;  // part of the reason shown
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailureCases[] = {
    // A name under .invalid never resolves, whether or not the machine has
    // a name server.
    {"UnresolvableHost", [](FaultFixture&, RecordingProxy&, auto&) { return std::string("http://nowhere.invalid/page"); },
     "name could not be"},
    {"RefusedPort",
     [](FaultFixture&, RecordingProxy&, auto&) {
         return "http://127.0.0.1:" + std::to_string(refusedPort()) + "/refused";
     },
     "refused the connection"},
    // A port browsers never connect to (9, discard): the engine refuses the
    // load itself. It once left a blank page under about:blank.
    {"PortBrowsersRefuse", [](FaultFixture&, RecordingProxy&, auto&) { return std::string("http://127.0.0.1:9/"); },
     "does not connect to that port"},
    // A proxy that refuses the tunnel to an https site answers 502 with
    // nothing else: never a file to save.
    {"ProxyRefusesTheTunnel",
     [](FaultFixture& f, RecordingProxy& proxy, std::unique_ptr<ProxyFor>& set) {
         set = std::make_unique<ProxyFor>(*f.webView(), proxy.address());
         return std::string("https://www.paypal.test/xclick/donate.bin");
     },
     "status 502"},
    // The same for an address the engine would take for a page by its
    // name: the empty answer is no blank page either.
    {"ProxyRefusesTheTunnelToAPage",
     [](FaultFixture& f, RecordingProxy& proxy, std::unique_ptr<ProxyFor>& set) {
         set = std::make_unique<ProxyFor>(*f.webView(), proxy.address());
         return std::string("https://www.paypal.test/help/index.htm");
     },
     "status 502"},
    // A server's error answer the engine cannot show (an empty 404 typed as
    // a binary file) is no file to save either.
    {"ErrorAnswerWithNothingToShow",
     [](FaultFixture& f, RecordingProxy&, auto&) {
         f.webServer().servePath("/gone.bin", {.title = "", .body = "x", .contentType = "application/octet-stream",
                                               .status = 404, .location = ""});
         return f.webServer().url("/gone.bin");
     },
     "status 404, Not Found"},
};

class FailedLoad : public FaultFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    RecordingEvents events{*web};
    RecordingProxy proxy;
    std::unique_ptr<ProxyFor> proxySet;

    FailedLoad() { web->setEvents(&events); }
    ~FailedLoad() override { web->setEvents(nullptr); }
};

TEST_P(FailedLoad, OurPageSaysWhyUnderTheFailedAddressAndTheOldPageIsNeverReportedDone) {
    const std::string a = servedPage("/a.html", "Page A");
    ASSERT_TRUE(openShowing(a, "Page A"));
    ASSERT_TRUE(pumpUntil([&] { return events.count("DownloadComplete") == 1; }, kEngineDeadline));
    const std::string address = GetParam().setUp(*this, proxy, proxySet);
    events.seen.clear();

    web->Navigate(address);
    ASSERT_TRUE(pumpUntil([&] { return events.count("DownloadComplete") > 0; }, kEngineDeadline))
        << ::testing::PrintToString(events.loadEvents());
    EXPECT_EQ(web->LocationName(), kFailedPageTitle);
    EXPECT_EQ(web->LocationURL(), address) << "the address bar and Refresh go by it";
    const std::string shown = pageText();
    EXPECT_NE(shown.find(std::string(kFailedPageTitle)), std::string::npos) << shown;
    EXPECT_NE(shown.find(GetParam().says), std::string::npos) << shown;
    EXPECT_NE(shown.find(address), std::string::npos) << shown;
    EXPECT_NE(shown.find(std::string(kTryAgain)), std::string::npos) << shown;

    // One load, begun once and ended once, on our page: nothing told the
    // window that the page before was done.
    EXPECT_EQ(events.loadEvents(),
              (std::vector<std::string>{"DownloadBegin", "NavigateComplete2", "DocumentComplete", "DownloadComplete"}));
    for (const Seen& seen : events.seen) {
        if (seen.event == "DocumentComplete" || seen.event == "DownloadComplete" || seen.event == "NavigateComplete2") {
            EXPECT_EQ(seen.url, address) << seen.event;
            // The title comes with the page, after its address.
            if (seen.event != "NavigateComplete2") {
                EXPECT_EQ(seen.title, kFailedPageTitle) << seen.event;
            }
        }
    }
    EXPECT_TRUE(downloads.asked.empty()) << "a failed load is never offered as a download: "
                                         << ::testing::PrintToString(downloads.asked);

    // Back returns to the page before.
    ASSERT_TRUE(web->GoBack());
    ASSERT_TRUE(pumpUntil([&] { return web->LocationName() == "Page A"; }, kEngineDeadline));
    EXPECT_EQ(web->LocationURL(), a);
    EXPECT_TRUE(downloads.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(, FailedLoad, ::testing::ValuesIn(kFailureCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Refresh and Try Again both ask for the failed address again: here the
// proxy sees the engine ask for the tunnel again, and refuses it again.
TEST_F(FaultFixture, RefreshAndTryAgainLoadTheFailedAddressAgain) {
    RecordingProxy proxy;
    ProxyFor set(*web, proxy.address());
    const std::string address = "https://www.paypal.test/xclick/donate";
    ASSERT_TRUE(openShowing(address, kFailedPageTitle));
    ASSERT_TRUE(proxy.received("www.paypal.test:443", "CONNECT"));

    RecordingEvents events(*web);
    web->setEvents(&events);
    proxy.clear();
    web->Refresh();
    ASSERT_TRUE(proxy.waitFor("www.paypal.test:443", "CONNECT"));
    // The retried load ends on our page again, title and all.
    ASSERT_TRUE(pumpUntil([&] { return events.count("DownloadComplete") == 1; }, kEngineDeadline));
    EXPECT_EQ(events.last("DocumentComplete")->title, kFailedPageTitle);
    EXPECT_EQ(events.last("DocumentComplete")->url, address);
    EXPECT_NE(pageText().find(std::string(kTryAgain)), std::string::npos);
    web->setEvents(nullptr);

    proxy.clear();
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web->Application()), "document.getElementById('retry').click()",
                                        -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(proxy.waitFor("www.paypal.test:443", "CONNECT"));
    ASSERT_TRUE(pumpUntil([&] { return web->LocationName() == kFailedPageTitle; }, kEngineDeadline));
    EXPECT_EQ(web->LocationURL(), address);
    EXPECT_TRUE(downloads.asked.empty());
}

// A server that accepts the connection and never answers: the engine would
// wait for ever; the view stops the load at its limit (short here) and says
// it timed out.
TEST_F(FaultFixture, AServerThatNeverAnswersIsShownAsTimedOut) {
    g_setenv("TALLPINE_LOAD_TIMEOUT_MS", "1500", TRUE);
    auto limited = createWebKitWebView(startEngine(), nullptr, &downloads);
    g_unsetenv("TALLPINE_LOAD_TIMEOUT_MS");
    RecordingEvents events(*limited);
    limited->setEvents(&events);
    Gtk::Window holder;
    holder.set_default_size(400, 300);
    holder.add(limited->widget());
    holder.show_all();

    SilentServer silent;
    const std::string address = "http://127.0.0.1:" + std::to_string(silent.port()) + "/never";
    limited->Navigate(address);
    ASSERT_TRUE(pumpUntil([&] { return limited->LocationName() == kFailedPageTitle; }, std::chrono::seconds(30)));
    EXPECT_EQ(limited->LocationURL(), address);
    ASSERT_TRUE(pumpUntil([&] { return events.count("DownloadComplete") == 1; }, kEngineDeadline));
    EXPECT_EQ(events.count("DownloadBegin"), 1);
    EXPECT_EQ(events.last("DocumentComplete")->url, address);

    std::string shown;
    webkit_web_view_evaluate_javascript(
        WEBKIT_WEB_VIEW(limited->Application()), "document.body.innerText", -1, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* res, gpointer data) {
            if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), res, nullptr)) {
                char* text = jsc_value_to_string(value);
                *static_cast<std::string*>(data) = text ? text : "(null)";
                g_free(text);
                g_object_unref(value);
            }
        },
        &shown);
    ASSERT_TRUE(pumpUntil([&] { return !shown.empty(); }, kEngineDeadline));
    EXPECT_NE(shown.find("took too long"), std::string::npos) << shown;
    limited->setEvents(nullptr);
    holder.remove();
}

// A server's own error page is the page: it is shown as it is.
TEST_F(FaultFixture, AServersOwnErrorPageIsShown) {
    server.servePath("/missing.html", {.title = "", .body = page("No such page here", "<p>server says 404</p>"),
                                       .contentType = "text/html", .status = 404, .location = ""});
    ASSERT_TRUE(openShowing(server.url("/missing.html"), "No such page here"));
    EXPECT_NE(pageText().find("server says 404"), std::string::npos);
    EXPECT_TRUE(downloads.asked.empty());
}

// A successful answer the engine cannot show, opened directly, is still
// offered as a download, and the page before stays.
TEST_F(FaultFixture, ASuccessfulAnswerItCannotShowIsStillOfferedAsADownload) {
    const std::string a = servedPage("/a.html", "Page A");
    ASSERT_TRUE(openShowing(a, "Page A"));
    server.servePath("/stats.bin", {.title = "", .body = "payload", .contentType = "application/octet-stream",
                                    .status = 200, .location = ""});
    web->Navigate(server.url("/stats.bin"));
    ASSERT_TRUE(pumpUntil([&] { return downloads.asked.size() == 1; }, kEngineDeadline));
    EXPECT_EQ(downloads.asked.front(), "stats.bin");
    pumpEventsFor(300);  // proves the page does not change afterwards
    EXPECT_EQ(web->LocationName(), "Page A");
    EXPECT_EQ(web->LocationURL(), a);
}

// ---- Downloads ----

// How a page starts a download.
struct DownloadCase {
    const char* name;
    const char* contentType;
    const char* linkAttributes;
};
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class PageDownload : public FaultFixture, public ::testing::WithParamInterface<DownloadCase> {
protected:
    fs::path folder = fs::temp_directory_path() / ("tallpine-downloads-" + std::to_string(::getpid()));
    std::string body = std::string(256 * 1024, 'd') + "end";

    PageDownload() { fs::create_directories(folder); }
    ~PageDownload() override { fs::remove_all(folder); }

    // A page with a link to the file, followed at once.
    void openPageAndFollowTheLink() {
        server.servePath("/match-stats.bin", {.title = "", .body = body, .contentType = GetParam().contentType,
                                              .status = 200, .location = ""});
        const std::string a = servedPage("/a.html", "Files",
                                         "<a id='l' " + std::string(GetParam().linkAttributes) + " href='" +
                                             server.url("/match-stats.bin") + "'>file</a>");
        ASSERT_TRUE(openShowing(a, "Files"));
        followTheLink();
    }
    void followTheLink() {
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web->Application()),
                                            "document.getElementById('l').click()", -1, nullptr, nullptr, nullptr,
                                            nullptr, nullptr);
    }
    static std::string contentsOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_P(PageDownload, AsksWhereToSaveWritesThereAndReportsProgress) {
    const fs::path target = folder / "chosen name.bin";
    downloads.answers.push_back(target.string());
    openPageAndFollowTheLink();
    ASSERT_TRUE(pumpUntil([&] { return downloads.reported("finished 1"); }, kEngineDeadline))
        << ::testing::PrintToString(downloads.reports);
    EXPECT_EQ(downloads.asked, (std::vector<std::string>{"match-stats.bin"}));
    ASSERT_FALSE(downloads.reports.empty());
    EXPECT_EQ(downloads.reports.front(), "started 1 match-stats.bin " + target.string());
    EXPECT_TRUE(downloads.reported("progress 1"));
    EXPECT_DOUBLE_EQ(downloads.lastFraction, 1.0);
    EXPECT_EQ(contentsOf(target), body);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "nothing but the chosen file is written";
    EXPECT_EQ(web->LocationName(), "Files") << "the page stays";
}

TEST_P(PageDownload, CancelledSaveDialogWritesNothing) {
    const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    const fs::path defaultFolder = special ? special : g_get_home_dir();
    const bool existedBefore = fs::exists(defaultFolder / "match-stats.bin");
    openPageAndFollowTheLink();
    ASSERT_TRUE(pumpUntil([&] { return downloads.asked.size() == 1; }, kEngineDeadline));
    pumpEventsFor(500);  // proves nothing is downloaded after the refusal
    EXPECT_TRUE(downloads.reports.empty()) << ::testing::PrintToString(downloads.reports);
    EXPECT_EQ(fs::exists(defaultFolder / "match-stats.bin"), existedBefore);
    EXPECT_TRUE(fs::is_empty(folder));
    // The next download is asked about afresh.
    downloads.answers.push_back((folder / "second.bin").string());
    followTheLink();
    ASSERT_TRUE(pumpUntil([&] { return downloads.reported("finished 2"); }, kEngineDeadline))
        << ::testing::PrintToString(downloads.reports);
    EXPECT_EQ(contentsOf(folder / "second.bin"), body);
}

INSTANTIATE_TEST_SUITE_P(, PageDownload,
                         ::testing::ValuesIn(std::vector<DownloadCase>{
                             {"FileThePageCannotShow", "application/octet-stream", ""},
                             {"LinkWithDownloadAttribute", "text/plain", "download"},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

// A site names its file; the save dialog proposes that name made safe by
// the program's file-name rule. The engine already replaces separators and
// the like in the names it suggests, but passes a name of any length: a
// name too long for the file system is cut before its extension.
TEST_F(FaultFixture, ATooLongNameASiteSuggestsIsCutBeforeItsExtension) {
    const fs::path folder = fs::temp_directory_path() / ("tallpine-named-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    server.servePath("/f.bin", {.title = "", .body = "payload", .contentType = "text/plain", .status = 200,
                                .location = ""});
    const std::string a = servedPage("/named.html", "Named",
                                     "<a id='l' download='" + std::string(300, 'n') + ".bin' href='" +
                                         server.url("/f.bin") + "'>f</a>");
    ASSERT_TRUE(openShowing(a, "Named"));
    downloads.answers.push_back((folder / "kept.bin").string());
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(web->Application()), "document.getElementById('l').click()",
                                        -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return downloads.reported("finished 1"); }, kEngineDeadline))
        << ::testing::PrintToString(downloads.reports);
    EXPECT_EQ(downloads.asked, (std::vector<std::string>{std::string(196, 'n') + ".bin"}));
    ASSERT_FALSE(downloads.reports.empty());
    EXPECT_EQ(downloads.reports.front(),
              "started 1 " + std::string(196, 'n') + ".bin " + (folder / "kept.bin").string());
    EXPECT_TRUE(fs::exists(folder / "kept.bin"));
    fs::remove_all(folder);
}

// A view made without a place for downloads refuses them all.
TEST_F(FaultFixture, WithoutDownloadsNothingIsEverWritten) {
    auto bare = createWebKitWebView(startEngine());
    Gtk::Window holder;
    holder.add(bare->widget());
    holder.show_all();
    server.servePath("/x.bin", {.title = "", .body = "payload", .contentType = "application/octet-stream",
                                .status = 200, .location = ""});
    const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    const fs::path defaultFolder = special ? special : g_get_home_dir();
    const bool existedBefore = fs::exists(defaultFolder / "x.bin");
    bare->Navigate(server.url("/x.bin"));
    ASSERT_TRUE(pumpUntil([&] { return server.received(server.url("/x.bin")); }, kEngineDeadline));
    pumpEventsFor(500);  // proves nothing is written after the answer came
    EXPECT_EQ(fs::exists(defaultFolder / "x.bin"), existedBefore);
    EXPECT_TRUE(downloads.asked.empty()) << "the other view's downloads are not this one's";
    holder.remove();
}

TEST(DownloadsWindow, ShowsEachFileWithItsProgressAndOutcome) {
    GtkDownloads shown;
    shown.DownloadStarted(1, "stats.bin", "/tmp/stats.bin");
    ASSERT_NE(shown.row(1), nullptr);
    EXPECT_TRUE(shown.window().get_visible());
    EXPECT_EQ(shown.window().get_title(), "Downloads");
    EXPECT_EQ(shown.row(1)->name.get_text(), "stats.bin");
    EXPECT_EQ(shown.row(1)->state.get_text(), "Saving to /tmp/stats.bin");

    shown.DownloadProgress(1, 0.25, 2048);
    EXPECT_DOUBLE_EQ(shown.row(1)->bar.get_fraction(), 0.25);
    EXPECT_NE(std::string(shown.row(1)->state.get_text()).find("received"), std::string::npos);
    shown.DownloadFinished(1);
    EXPECT_DOUBLE_EQ(shown.row(1)->bar.get_fraction(), 1.0);
    EXPECT_EQ(shown.row(1)->state.get_text(), "Done");

    shown.DownloadStarted(2, "roster.pdf", "/tmp/roster.pdf");
    shown.DownloadFailed(2, "disk full");
    EXPECT_EQ(shown.row(2)->state.get_text(), "Failed: disk full");
    EXPECT_EQ(shown.row(1)->state.get_text(), "Done") << "each file keeps its own row";
    shown.window().hide();
}

}  // namespace
}  // namespace tallpine::testing
