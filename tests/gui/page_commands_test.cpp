// Save as and print preview of the real web view, on a page served from a
// local HTTP server. The dialogs are answered by the test; the engine, the
// printing and the PDF reading are the real ones.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <libsoup/soup.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

// Every path serves this page: the save-as-HTML test compares the saved file with it byte for
// byte, its title is the name the save dialog must be offered, and the black-bordered box gives
// the print preview its dark pixels.
constexpr const char* kPage =
    "<!DOCTYPE html><html><head><title>Box score</title></head><body>"
    "<h1>Tallpine page test</h1>"
    "<p>Caveliers 101, Knicks 99.</p>"
    "<div style=\"width:300px;height:200px;border:20px solid black\"></div>"
    "</body></html>";

// What the web view's dialogs were asked, and their scripted answers.
struct PageDialogLog {
    // Answers are taken front first, one for each save dialog; once the queue is empty a dialog
    // answers nullopt, which is how a cancel looks.
    std::deque<std::optional<SaveChoice>> saveAnswers;
    std::vector<std::string> suggestedNames;
    // Each shown preview is kept by shared_ptr, so the test can still render its pages after the
    // engine's call has returned.
    std::vector<std::shared_ptr<const PrintPreviewPages>> previews;
};

class FakePageDialogs final : public PageCommandDialogs {
public:
    explicit FakePageDialogs(PageDialogLog& log) : log_(log) {}
    // The suggested name is logged before the answer is chosen, so a cancelled dialog still shows
    // up in suggestedNames.
    std::optional<SaveChoice> chooseSaveTarget(Gtk::Window*, const std::string& suggestedName) override {
        log_.suggestedNames.push_back(suggestedName);
        if (log_.saveAnswers.empty()) return std::nullopt;
        auto answer = log_.saveAnswers.front();
        log_.saveAnswers.pop_front();
        return answer;
    }
    // The callback argument is dropped and nothing is put on screen; the pages are only recorded
    // for the test to inspect.
    void showPrintPreview(Gtk::Window*, std::shared_ptr<const PrintPreviewPages> pages,
                          std::function<void()>) override {
        log_.previews.push_back(std::move(pages));
    }

private:
    // The fixture declares log before view, so the log is destroyed after the view that holds this
    // fake.
    PageDialogLog& log_;
};

// Counts DocumentComplete events only; loadPage waits on that count, and every other event is
// ignored.
class LoadWatcher final : public WebViewEvents {
public:
    int documentsComplete = 0;
    void WebBrowser1_StatusTextChange(const std::string&) override {}
    void WebBrowser1_CommandStateChange(int, bool) override {}
    void WebBrowser1_DownloadBegin() override {}
    void WebBrowser1_DownloadComplete() override {}
    void WebBrowser1_NavigateComplete2(const std::string&) override {}
    void WebBrowser1_DocumentComplete(const std::string&) override { ++documentsComplete; }
};

// The handler is registered for every path and always answers 200 with kPage; SOUP_MEMORY_STATIC
// fits because kPage is a string literal that lives as long as the program.
void servePage(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
    soup_server_message_set_status(message, 200, nullptr);
    soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, kPage, std::strlen(kPage));
}

// Pages load, print and save in the engine's own processes: a slow machine
// gets a minute.
constexpr std::chrono::seconds kEngineDeadline{60};

// If the file does not exist yet, this returns an empty string, so the polling checks below just
// keep waiting until the engine has written it.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> previewFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // rfind with position 0 can only match at the start, so this keeps names that begin with the
    // preview prefix.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("tallpine-preview-", 0) == 0) names.push_back(entry.path());
    return names;
}

class PageCommandsOnWebKit : public ::testing::Test {
protected:
    PageDialogLog log;
    LoadWatcher watcher;
    Gtk::Window host;
    std::unique_ptr<WebView> view;
    SoupServer* server = nullptr;
    std::string address;
    std::filesystem::path folder;

    void SetUp() override {
        server = soup_server_new(nullptr, nullptr);
        soup_server_add_handler(server, nullptr, servePage, nullptr, nullptr);
        // Port 0 lets the server pick a free loopback port, so parallel runs do not clash.
        ASSERT_TRUE(soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr));
        GSList* uris = soup_server_get_uris(server);
        gchar* text = g_uri_to_string(static_cast<GUri*>(uris->data));
        address = std::string(text) + "boxscore.html";
        g_free(text);
        // Each GUri in the list holds a reference, so the list is freed with g_uri_unref on every
        // element.
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

        // g_dir_make_tmp fills in the XXXXXX and returns a string the caller must free.
        gchar* made = g_dir_make_tmp("tallpine-page-XXXXXX", nullptr);
        ASSERT_NE(made, nullptr);
        folder = made;
        g_free(made);

        // The fake dialogs write into log, so every dialog the engine asks for is answered by the
        // test.
        view = createWebKitWebView(startEngine(), std::make_unique<FakePageDialogs>(log));
        view->setEvents(&watcher);
        host.set_default_size(800, 600);
        host.add(view->widget());
        host.show_all();
    }

    void TearDown() override {
        // The view goes first, and pending events are pumped, so its last callbacks run while the
        // server and the folder still exist.
        view.reset();
        pumpEvents();
        g_object_unref(server);
        std::filesystem::remove_all(folder);
    }

    void loadPage() {
        view->Navigate(address);
        ASSERT_TRUE(pumpUntil([&] { return watcher.documentsComplete > 0; }, kEngineDeadline))
            << "the page never loaded";
    }
};

TEST_F(PageCommandsOnWebKit, PrintPreviewShowsThePagesAsTheyWillPrint) {
    loadPage();
    // A snapshot taken before the preview, compared at the end to show the engine's temporary
    // print file was removed.
    const auto filesBefore = previewFilesIn(g_get_tmp_dir());
    EXPECT_TRUE(view->ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DODEFAULT));
    ASSERT_TRUE(pumpUntil([&] { return !log.previews.empty(); }, kEngineDeadline)) << "no preview was shown";

    const PrintPreviewPages& pages = *log.previews[0];
    ASSERT_GE(pages.count(), 1);
    EXPECT_GT(pages.width(0), 500);   // a sheet of paper, in points
    EXPECT_GT(pages.height(0), 700);
    // The page is not blank: the heading and the black frame print.
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, static_cast<int>(pages.width(0)),
                                               static_cast<int>(pages.height(0)));
    pages.render(0, Cairo::Context::create(surface));
    surface->flush();
    int dark = 0;
    for (int y = 0; y < surface->get_height(); ++y) {
        // In RGB24 each pixel is a 32-bit word with red in bits 16–23, green in 8–15 and blue in
        // 0–7; rows start at the stride, which can be wider than width times four.
        const auto* row = reinterpret_cast<const std::uint32_t*>(surface->get_data() + y * surface->get_stride());
        for (int x = 0; x < surface->get_width(); ++x)
            if ((row[x] & 0xFF) < 128 && ((row[x] >> 8) & 0xFF) < 128 && ((row[x] >> 16) & 0xFF) < 128) ++dark;
    }
    // Before print scaling, the frame alone covers 340×240 − 300×200 = 21600 CSS pixels, so 5000
    // dark pixels rules out a blank sheet.
    EXPECT_GT(dark, 5000);
    // The file the engine printed to is gone.
    EXPECT_EQ(previewFilesIn(g_get_tmp_dir()), filesBefore);
}

TEST_F(PageCommandsOnWebKit, SaveWritesTheCompletePageAsOneFile) {
    loadPage();
    const auto target = folder / "box score.mht";
    // With true as the second field, the page is saved complete; the test expects an MHTML file,
    // shown by "multipart/related".
    log.saveAnswers = {SaveChoice{target.string(), true}};
    EXPECT_TRUE(view->ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT));
    // The suggested name is the page's title, "Box score", taken from kPage.
    ASSERT_EQ(log.suggestedNames, (std::vector<std::string>{"Box score"}));
    // Saving finishes asynchronously, so the file is polled until it holds the heading; on
    // failure, the message shows what the file holds.
    ASSERT_TRUE(
        pumpUntil([&] { return fileText(target).find("Tallpine page test") != std::string::npos; }, kEngineDeadline))
        << fileText(target);
    EXPECT_NE(fileText(target).find("multipart/related"), std::string::npos);
}

TEST_F(PageCommandsOnWebKit, SaveOffersThePageHtmlAlone) {
    loadPage();
    const auto target = folder / "box score.html";
    // With false, the HTML alone is saved, and the file must equal the served text exactly.
    log.saveAnswers = {SaveChoice{target.string(), false}};
    EXPECT_TRUE(view->ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT));
    ASSERT_TRUE(pumpUntil([&] { return fileText(target) == kPage; }, kEngineDeadline)) << fileText(target);
}

TEST_F(PageCommandsOnWebKit, NothingLoadedRefusesEveryCommandAndShowsNothing) {
    // With no page loaded, each command returns false at once and must not open any dialog.
    EXPECT_FALSE(view->ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT));
    EXPECT_FALSE(view->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_DODEFAULT));
    EXPECT_FALSE(view->ExecWB(OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DODEFAULT));
    pumpEventsFor(300);  // proves nothing shows up late: no wait can end on it
    EXPECT_TRUE(log.suggestedNames.empty());
    EXPECT_TRUE(log.previews.empty());
    // No window besides the test's own shows.
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window != &host) {
            // The window title is printed to show which stray window appeared.
            EXPECT_FALSE(window->get_visible()) << window->get_title();
        }
}

}  // namespace
}  // namespace tallpine::testing
