// Cookies on the real program: what outlives a restart and what does not,
// third-party cookies, and a damaged cookie store at start.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "tests/e2e/harness.h"

namespace tallpine::testing {
namespace {

namespace fs = std::filesystem;

using Cookies = EndToEnd;

// All three pages are on one host, so a cookie set by the login page is first-party on the other
// two.
const std::string kLogin = "http://www.tallpine.example/login";
const std::string kAccount = "http://www.tallpine.example/account";
const std::string kLater = "http://www.tallpine.example/later";

// The proxy serves each address with the title titleFor gives it, so this caption shows that the
// page has loaded.
std::string captionFor(const std::string& url) { return "Tallpine - " + RecordingProxy::titleFor(url); }

// Types the address into the address bar, clicks Surf and waits up to 20 seconds for its caption;
// false at the first step that fails.
bool surfTo(AppUi& ui, const std::string& address) {
    return ui.setText("Location:", address) && ui.clickButton("Surf") &&
           ui.waitUntil([&] { return ui.caption() == captionFor(address); }, std::chrono::seconds(20));
}

// The Cookie header of the last request for an address.
std::string lastCookieSentTo(const RecordingProxy& proxy, const std::string& url) {
    // cookiesSentTo gives one header per request, in order; the placeholder keeps a page never
    // asked for apart from one asked for with no cookie, which reads as an empty string.
    const auto sent = proxy.cookiesSentTo(url);
    return sent.empty() ? "(never asked for)" : sent.back();
}

void serveLogin(RecordingProxy& proxy) {
    // keep has a Max-Age of 86400 seconds, a day, so it is stored beyond the run; session has no
    // lifetime and lasts only for the run.
    proxy.serve(kLogin, {.title = RecordingProxy::titleFor(kLogin),
                         .setCookies = {"keep=signed-in; Max-Age=86400; Path=/", "session=now; Path=/"}});
}

TEST_F(Cookies, ACookieWithALifetimeIsSentAfterARestartASessionCookieIsNot) {
    serveLogin(proxy);
    home.seedSetting("Home", "Address", kLogin);
    AppUi& ui = start();
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(kLogin); }, std::chrono::seconds(20)))
        << ui.caption();
    ASSERT_TRUE(surfTo(ui, kAccount));
    // Within the run both are sent: the proxy sees cookies, and the engine
    // took both.
    EXPECT_EQ(lastCookieSentTo(proxy, kAccount), "keep=signed-in; session=now");
    ASSERT_EQ(closeMainWindow(), 0);
    EXPECT_TRUE(fs::exists(home.dataHome() + "/tallpine/cookies.sqlite"));

    // A new home page, so the second run's first request is kLater and carries only what the store
    // kept.
    home.seedSetting("Home", "Address", kLater);
    AppUi& again = start();
    ASSERT_TRUE(again.waitUntil([&] { return again.caption() == captionFor(kLater); }, std::chrono::seconds(20)))
        << again.caption();
    EXPECT_EQ(lastCookieSentTo(proxy, kLater), "keep=signed-in");
}

// The pixel's host differs from the page's, so its Set-Cookie arrives as a third-party cookie.
TEST_F(Cookies, AThirdPartyCookieIsNeverSent) {
    const std::string page = "http://www.tallpine.example/scores";
    const std::string pixel = "http://tracker.example.test/pixel.gif";
    const std::string trackerPage = "http://tracker.example.test/";
    const std::string trackerLogin = "http://tracker.example.test/login";
    proxy.serve(page, {.body = "<!DOCTYPE html><title>Scores</title><img src=\"" + pixel + "\">"});
    proxy.serve(pixel, {.body = "GIF89a", .contentType = "image/gif",
                        .setCookies = {"track=you; Max-Age=86400; Path=/"}});
    proxy.serve(trackerLogin, {.title = RecordingProxy::titleFor(trackerLogin),
                               .setCookies = {"own=first-party; Max-Age=86400; Path=/"}});
    home.seedSetting("Home", "Address", page);
    AppUi& ui = start();
    ASSERT_TRUE(proxy.waitFor(pixel));
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == "Tallpine - Scores"; }, std::chrono::seconds(20)));

    // The same page again: the picture is asked for without the cookie.
    ASSERT_TRUE(ui.clickButton("Refresh"));
    // Two pixel requests, the first load and the refresh, before any Cookie header is checked.
    ASSERT_TRUE(ui.waitUntil([&] { return proxy.cookiesSentTo(pixel).size() >= 2; }, std::chrono::seconds(20)));
    // Nor does the other site get it when visited itself.
    ASSERT_TRUE(surfTo(ui, trackerPage));
    // An empty header, not the placeholder, means the page was asked for with no cookie: the
    // pixel's cookie was not stored at all, not merely withheld from embedded requests.
    EXPECT_EQ(lastCookieSentTo(proxy, trackerPage), "");
    for (const std::string& cookie : proxy.cookiesSentTo(pixel)) EXPECT_EQ(cookie, "");

    // That site's own cookie, set while it is the page, is sent as usual.
    ASSERT_TRUE(surfTo(ui, trackerLogin));
    ASSERT_TRUE(surfTo(ui, trackerPage));
    // Only own comes back, not track, so first-party cookies still work on that host.
    EXPECT_EQ(lastCookieSentTo(proxy, trackerPage), "own=first-party");
}

// ---- A damaged store at start ----

void execute(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT here returns only from this helper; the test sees the failure through HasFatalFailure
    // after calling make.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

// Used only by the truncated_database case, so that file is a real database holding rows before it
// is cut.
const char* const kJarTable =
    "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, name TEXT, value TEXT, host TEXT, path TEXT, "
    "expiry INTEGER, lastAccessed INTEGER, isSecure INTEGER, isHttpOnly INTEGER, sameSite INTEGER)";

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct DamagedStoreCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};
void PrintTo(const DamagedStoreCase& c, std::ostream* os) { *os << c.name; }

// Each case writes one damaged store at the given path: bytes with no database header, a database
// cut short, one without the table, one with the wrong columns.
const DamagedStoreCase kDamagedStores[] = {
    {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(6000, '#'); }},
    {"truncated_database",
     [](const std::string& p) {
         std::string sql = std::string(kJarTable) + ";";
         for (int i = 0; i < 400; ++i)
             sql += "INSERT INTO moz_cookies VALUES (NULL, 'c" + std::to_string(i) + "', '" + std::string(120, 'v') +
                    "', 'www.tallpine.example', '/', strftime('%s','now') + 86400, NULL, 0, 0, 0);";
         execute(p, sql);
         // 400 rows of 120-byte values, about 48000 bytes of values alone, do not fit in the 12288
         // bytes kept, so the cut falls inside the data.
         fs::resize_file(p, 3 * 4096);
     }},
    {"database_without_the_table", [](const std::string& p) { execute(p, "CREATE TABLE notes (x); INSERT INTO notes VALUES (1)"); }},
    {"wrong_columns", [](const std::string& p) { execute(p, "CREATE TABLE moz_cookies (id INTEGER, cookie TEXT)"); }},
};

class DamagedCookieStore : public EndToEnd, public ::testing::WithParamInterface<DamagedStoreCase> {
protected:
    std::string storePath() const { return home.dataHome() + "/tallpine/cookies.sqlite"; }

    // The labels of every window of the program that mention the store.
    std::vector<std::string> messagesAboutTheStore(AppUi& ui) const {
        std::vector<std::string> out;
        // Searches the labels of every window under the application, so a second message about the
        // store anywhere is counted too.
        for (const Element& label : ui.application().findAll(Role::Label))
            if (label.name().find(storePath()) != std::string::npos) out.push_back(label.name());
        return out;
    }
};

TEST_P(DamagedCookieStore, IsKeptAsABackupTheUserIsToldOnceAndANewStoreWorks) {
    fs::create_directories(home.dataHome() + "/tallpine");
    GetParam().make(storePath());
    // Stops here if make failed, since its ASSERTs could not end the test.
    ASSERT_FALSE(HasFatalFailure());
    const std::string damaged = contentsOf(storePath());
    serveLogin(proxy);
    home.seedSetting("Home", "Address", kLogin);

    AppUi& ui = start();
    const Element ok = ui.waitFind(Role::PushButton, "OK", std::chrono::seconds(20));
    ASSERT_TRUE(ok) << "no message about the store";
    const auto messages = messagesAboutTheStore(ui);
    // Exactly one message, so a store reported twice fails.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("kept as " + storePath() + ".corrupt"), std::string::npos) << messages[0];
    // The message is a modal box, so it is closed with a real click; an accessibility action would
    // keep the program's accessibility side busy until it closed.
    ASSERT_TRUE(AppUi::clickWithPointer(ok));
    ASSERT_TRUE(ui.waitUntil([&] { return !ui.find(Role::PushButton, "OK"); }));

    // Pages load, and the new store takes cookies.
    ASSERT_TRUE(ui.waitUntil([&] { return ui.caption() == captionFor(kLogin); }, std::chrono::seconds(20)))
        << ui.caption();
    ASSERT_TRUE(surfTo(ui, kAccount));
    EXPECT_EQ(lastCookieSentTo(proxy, kAccount), "keep=signed-in; session=now");
    ASSERT_EQ(closeMainWindow(), 0);
    // The backup is byte for byte the file written before the start.
    EXPECT_EQ(contentsOf(storePath() + ".corrupt"), damaged) << "the backup holds the damaged store";

    // The next start says nothing and sends the cookie the new store kept.
    home.seedSetting("Home", "Address", kLater);
    AppUi& again = start();
    ASSERT_TRUE(again.waitUntil([&] { return again.caption() == captionFor(kLater); }, std::chrono::seconds(20)))
        << again.caption();
    EXPECT_EQ(lastCookieSentTo(proxy, kLater), "keep=signed-in");
    // No OK button and no label naming the store: nothing is reported this time, and no second
    // backup appears.
    EXPECT_FALSE(again.find(Role::PushButton, "OK"));
    EXPECT_TRUE(messagesAboutTheStore(again).empty());
    EXPECT_FALSE(fs::exists(storePath() + ".corrupt.1"));
}

// Names each instance after its case, so a failure shows which damaged file caused it.
INSTANTIATE_TEST_SUITE_P(Files, DamagedCookieStore, ::testing::ValuesIn(kDamagedStores),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine::testing
