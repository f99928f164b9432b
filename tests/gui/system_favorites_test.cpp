// The File menu's "IE Favorites" and "Add to IE Favorites", and the shell
// layer behind them: the favourites folder as item lists, shortcut files and
// the pages that show a folder.
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <fstream>
#include <sstream>

#include "platform/favorites_folder.h"
#include "platform/favorites_helper.h"
#include "platform/core/module1.h"
#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

// Reads the whole file in binary mode, so the "\r\n" line ends of a shortcut reach the comparisons
// unchanged; a file that cannot be opened yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates a new, uniquely named folder under the system's temporary directory by filling in the
// XXXXXX, copying the name before handing GLib's buffer back to g_free.
std::string tempFolder() {
    char* dir = g_dir_make_tmp("tallpine-favs-XXXXXX", nullptr);
    std::string out(dir);
    g_free(dir);
    return out;
}

// ---- The menu commands over the fake shell ----

using SystemFavorites = BrowserFixture;

// The fake shell hands out the folder's item list; the menu command must navigate once with
// exactly those bytes, then make the view visible, and free the list once.
TEST_F(SystemFavorites, ShowsTheFolderGivenByItsExactListAndFreesIt) {
    shell.folderList = itemListFromPath("/home/ann/favorites");
    load().mnuiefavorites_Click();
    ASSERT_EQ(web.navigations2.size(), 1u);
    EXPECT_EQ(web.navigations2[0], shell.folderList);
    EXPECT_EQ(web.calls, (std::vector<std::string>{"Navigate2", "Visible true"}));
    EXPECT_EQ(shell.freed, 1);
}

// With no item list from the fake shell the folder counts as not found: no call reaches the view,
// and since nothing was allocated nothing is freed.
TEST_F(SystemFavorites, FolderNotFoundDoesNothing) {
    load().mnuiefavorites_Click();
    EXPECT_TRUE(web.calls.empty());
    EXPECT_EQ(shell.freed, 0);
}

// The item starts with its little-endian size, 0xfe 0x7f = 32766, which counts the size field
// itself, so resizing to 32766 fills the item exactly; two zero bytes then end the list, 32768
// bytes in all.
TEST_F(SystemFavorites, ListTooLargeToMeasureShowsNothingButIsFreed) {
    std::vector<std::uint8_t> big{0xfe, 0x7f};  // one item of 32766 bytes
    big.resize(32766, 'x');
    big.push_back(0);
    big.push_back(0);
    shell.folderList = big;
    load().mnuiefavorites_Click();
    EXPECT_TRUE(web.calls.empty());
    EXPECT_EQ(shell.freed, 1);
}

// The address comes from the address bar's text, not from the loaded page's url, while the title
// is the page's; filing it must not navigate anywhere.
TEST_F(SystemFavorites, OffersTheTypedAddressWithThePageTitle) {
    frmBrowser& w = load();
    web.title = "Hawks news";
    web.url = "http://www.nba.com/hawks/";
    w.Combo1.get_entry()->set_text("typed.example/not-visited");
    w.mnuaddtoiefavorites_Click();
    ASSERT_EQ(shell.favorites.size(), 1u);
    EXPECT_EQ(shell.favorites[0].url, "typed.example/not-visited");
    EXPECT_EQ(shell.favorites[0].title, "Hawks news");
    EXPECT_TRUE(web.navigations.empty());
}

TEST_F(SystemFavorites, WithNoPageOffersTheAddressBarTextAndAnEmptyTitle) {
    frmBrowser& w = load();
    w.Combo1.get_entry()->set_text("http://a.example/");
    w.mnuaddtoiefavorites_Click();
    ASSERT_EQ(shell.favorites.size(), 1u);
    EXPECT_EQ(shell.favorites[0].url, "http://a.example/");
    EXPECT_EQ(shell.favorites[0].title, "");
}

// ---- Filing a favourite through the shell's own dialog ----

class ScriptedFavoriteDialog final : public FavoriteDialog {
public:
    // One record per call of ask, holding the arguments it received, so tests can check what the
    // dialog was shown each time.
    struct Asked {
        std::string proposal, url, error;
        std::vector<std::string> folders;
    };
    // The log belongs to the test, because the helper takes ownership of the dialog and may
    // destroy it before the checks run.
    std::vector<Asked>& asked;
    // Answers are handed out first to last; once they run out, every further question is answered
    // with nothing, which the helper treats as Cancel.
    std::vector<std::optional<FavoriteChoice>> answers;
    explicit ScriptedFavoriteDialog(std::vector<Asked>& log) : asked(log) {}
    std::optional<FavoriteChoice> ask(const std::string& proposal, const std::string& url,
                                      const std::vector<std::string>& folders, const std::string& error) override {
        // Recorded before answering, so questions that end in Cancel are logged too.
        asked.push_back({proposal, url, error, folders});
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
};

// Each test gets its own fresh temporary folder as the favourites root.
class AddFavorite : public ::testing::Test {
protected:
    std::string root = tempFolder();
    std::vector<ScriptedFavoriteDialog::Asked> asked;

    // Builds a new helper and dialog for each call, but every dialog appends to the same `asked`
    // log, so repeated calls can be inspected together.
    void add(const std::string& url, const std::string& title, std::vector<std::optional<FavoriteChoice>> answers) {
        auto dialog = std::make_unique<ScriptedFavoriteDialog>(asked);
        dialog->answers = std::move(answers);
        FavoritesHelper helper(root, std::move(dialog));
        helper.AddFavorite(url, title);
    }
    std::string file(const std::string& name) { return root + "/" + name; }
};

// The shortcut is the [InternetShortcut] section with CRLF line ends, and the typed address is
// stored as given, with no scheme added; the root is the first folder offered.
TEST_F(AddFavorite, WritesOneShortcutForATypedAddress) {
    add("typed.example/page", "Hawks", {FavoriteChoice{"Hawks", root}});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].proposal, "Hawks");
    EXPECT_EQ(asked[0].folders.front(), root);
    EXPECT_EQ(readFile(file("Hawks.url")), "[InternetShortcut]\r\nURL=typed.example/page\r\n");
    EXPECT_EQ(listFavorites(root).size(), 1u);
}

TEST_F(AddFavorite, EmptyTitleProposesTheAddress) {
    add("http://a.example/x", "", {FavoriteChoice{"http://a.example/x", root}});
    EXPECT_EQ(asked.at(0).proposal, "http://a.example/x");
    // The slashes of the address cannot stand in a file name, nor can its
    // colon on the file systems other systems use; the run ":/" is one blank.
    const auto entries = listFavorites(root);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "http a.example x");
    EXPECT_EQ(entries[0].url, "http://a.example/x");
}

TEST_F(AddFavorite, CancelWritesNothing) {
    add("http://a.example/", "A", {std::nullopt});
    EXPECT_TRUE(listFavorites(root).empty());
}

// The second "Team" with another address becomes "Team (2)"; the third carries the first one's
// address again, so it rewrites Team.url, leaving two files.
TEST_F(AddFavorite, NeverOverwritesAnotherFavoriteOfTheSameName) {
    add("http://one.example/", "Team", {FavoriteChoice{"Team", root}});
    add("http://two.example/", "Team", {FavoriteChoice{"Team", root}});
    add("http://one.example/", "Team", {FavoriteChoice{"Team", root}});  // same again: rewritten, not duplicated
    EXPECT_EQ(shortcutUrl(readFile(file("Team.url"))), "http://one.example/");
    EXPECT_EQ(shortcutUrl(readFile(file("Team (2).url"))), "http://two.example/");
    EXPECT_EQ(listFavorites(root).size(), 2u);
}

// The chosen folder must be one of those the dialog offered; "/tmp" is not, and the test shows the
// favourite lands in the root instead.
TEST_F(AddFavorite, FilesIntoAChosenSubFolderOnly) {
    g_mkdir(file("Teams").c_str(), 0700);
    add("http://a.example/", "A", {FavoriteChoice{"A", file("Teams")}});
    EXPECT_TRUE(g_file_test(file("Teams/A.url").c_str(), G_FILE_TEST_EXISTS));
    // A folder that was not offered is not written to.
    add("http://b.example/", "B", {FavoriteChoice{"B", "/tmp"}});
    EXPECT_TRUE(g_file_test(file("B.url").c_str(), G_FILE_TEST_EXISTS));
}

// The helper's root is a regular file, so the save fails. The dialog is asked again with an error
// and the same proposal; that second question finds no answers left, so it returns nothing and the
// loop ends after two questions.
TEST_F(AddFavorite, AFailedWriteIsToldInTheDialogWhichAsksAgain) {
    // A folder entry that is a file cannot hold favourites.
    g_file_set_contents(file("Teams").c_str(), "not a folder", -1, nullptr);
    auto dialog = std::make_unique<ScriptedFavoriteDialog>(asked);
    dialog->answers = {FavoriteChoice{"A", root}};
    // Make the root itself unusable by pointing the helper at the file.
    FavoritesHelper helper(file("Teams"), std::move(dialog));
    helper.AddFavorite("http://a.example/", "A");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].error, "");
    EXPECT_NE(asked[1].error.find("could not be saved"), std::string::npos);
    EXPECT_EQ(asked[1].proposal, "A");
}

// `name` only labels the generated test; it must be a valid test name, hence underscores.
struct NameCase {
    const char* name;
    std::string input;
    std::string expected;
};

// The 200-byte bound, traced: 300 n's keep 200; 101 two-byte letters (202 bytes) keep 100 (200
// bytes); 199 n's + ".more" (204 bytes) keep the 5-byte extension and cut the stem to 195, giving
// 200.
const NameCase kNames[] = {
    {"plain", "Atlanta Hawks", "Atlanta Hawks"},
    {"path_separators", "../../etc/passwd", "etc passwd"},
    {"backslash", "a\\b", "a b"},
    {"leading_dot_hidden", ".hidden", "hidden"},
    {"control_characters", std::string("a\nb\tc\x01", 6), "a b c"},
    {"only_dots", "...", "Favorite"},
    {"empty", "", "Favorite"},
    {"trailing_blanks_and_dots", "Name. . ", "Name"},
    {"long_is_bounded", std::string(300, 'n'), std::string(200, 'n')},
    // 100 two-byte letters and one more: cut on a whole letter, not inside one.
    {"long_utf8_whole_letters", [] { std::string s; for (int i = 0; i < 101; ++i) s += "\xc3\xa9"; return s; }(),
     [] { std::string s; for (int i = 0; i < 100; ++i) s += "\xc3\xa9"; return s; }()},
    // Found by fuzzing: the 200-byte cut fell just after a blank, and the
    // name ended in it.
    {"cut_lands_after_a_blank", std::string(199, 'n') + " more", std::string(199, 'n')},
    // ".more" is taken for an extension, and a long name keeps its
    // extension: the cut falls before it.
    {"cut_lands_after_a_dot", std::string(199, 'n') + ".more", std::string(195, 'n') + ".more"},
};

class SafeName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeName, IsAHarmlessFileName) { EXPECT_EQ(safeFavoriteName(GetParam().input), GetParam().expected); }

// Names each instance after its row, as in Favorites/SafeName.plain.
INSTANTIATE_TEST_SUITE_P(Favorites, SafeName, ::testing::ValuesIn(kNames),
                         [](const auto& row) { return std::string(row.param.name); });

// shortcutText percent-encodes the line breaks, so text after them cannot start a section or a
// URL= line of its own.
TEST(ShortcutFile, KeepsTheAddressOnItsOwnLine) {
    const std::string text = shortcutText("http://a.example/\n[Evil]\nURL=http://b.example/");
    EXPECT_EQ(shortcutUrl(text), "http://a.example/%0A[Evil]%0AURL=http://b.example/");
    // Only a URL= line inside [InternetShortcut] counts; one in another section or another key in
    // the right section is skipped, and a trailing "\r" is not part of the address.
    EXPECT_EQ(shortcutUrl("[Other]\nURL=no\n[InternetShortcut]\r\nIconIndex=0\r\nURL=http://x.example/\r\n"),
              "http://x.example/");
}

// ---- The folder page in the real engine ----

class FolderPage : public ::testing::Test {
protected:
    // A local server on any free port; its single handler, registered with a null path, answers
    // every path with the same page titled "Linked page".
    void SetUp() override {
        server_ = soup_server_new(nullptr, nullptr);
        soup_server_add_handler(
            server_, nullptr,
            [](SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer) {
                const char* body = "<html><head><title>Linked page</title></head><body>ok</body></html>";
                soup_server_message_set_status(msg, 200, nullptr);
                soup_server_message_set_response(msg, "text/html", SOUP_MEMORY_STATIC, body, strlen(body));
            },
            nullptr, nullptr);
        ASSERT_TRUE(soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr));
        // The first URI the server listens on, turned into text, is the base the tests join
        // "linked" to.
        GSList* uris = soup_server_get_uris(server_);
        char* s = g_uri_to_string(static_cast<GUri*>(uris->data));
        base_ = s;
        g_free(s);
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));

        // A folder of our own inside the user's favourites folder.
        char* dir = g_build_filename(favoritesFolder().c_str(), "test-XXXXXX", nullptr);
        // g_mkdtemp fills in the template in place and returns it; the name is copied into folder_
        // before the buffer is freed.
        folder_ = g_mkdtemp(dir);
        g_free(dir);
        // The real engine's view, shown in a window so the pages really load and render.
        view_ = createWebKitWebView(startEngine());
        window_.add(view_->widget());
        window_.set_default_size(600, 400);
        window_.show_all();
    }
    // The widget is taken out of the window before the view that owns it is destroyed.
    void TearDown() override {
        window_.remove();
        view_.reset();
        g_object_unref(server_);
    }

    // Runs the script asynchronously and pumps events until the callback has stored its result as
    // a string; a script that fails yields an empty string.
    std::string evaluate(const std::string& script) {
        struct State {
            bool done = false;
            std::string value;
        } state;
        webkit_web_view_evaluate_javascript(
            static_cast<WebKitWebView*>(view_->Application()), script.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* st = static_cast<State*>(data);
                // A failed script gives no value here, so `value` stays empty while `done` is
                // still set below.
                JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
                if (v) {
                    char* text = jsc_value_to_string(v);
                    st->value = text ? text : "";
                    g_free(text);
                    g_object_unref(v);
                }
                st->done = true;
            },
            &state);
        EXPECT_TRUE(pumpUntil([&] { return state.done; })) << "the script never answered: " << script;
        return state.value;
    }
    // A view that has finished loading, or never started, counts as loaded.
    bool loaded() { return !webkit_web_view_is_loading(static_cast<WebKitWebView*>(view_->Application())); }

    SoupServer* server_ = nullptr;
    std::string base_;
    std::string folder_;
    Gtk::Window window_;
    std::unique_ptr<WebView> view_;
};

TEST_F(FolderPage, ListsSubFoldersAndShortcutsAndItsLinksOpenTheStoredAddresses) {
    g_mkdir((folder_ + "/Teams").c_str(), 0700);
    ASSERT_TRUE(writeFavorite(folder_, "Local page", base_ + "linked").ok);
    ASSERT_TRUE(writeFavorite(folder_, "Script", "javascript:alert(1)").ok);

    view_->Navigate2(itemListFromPath(folder_));
    // The listing's title starts with "Favorites"; also waiting for the load to end keeps the
    // scripts below from running against an earlier page.
    ASSERT_TRUE(pumpUntil([&] { return view_->LocationName().find("Favorites") == 0 && loaded(); }));
    const std::string links = evaluate("Array.from(document.links).map(a => a.textContent + '=' + a.href).join('\\n')");
    EXPECT_NE(links.find("Teams=tallpine-favorites://"), std::string::npos) << links;
    EXPECT_NE(links.find("Local page=" + base_ + "linked"), std::string::npos) << links;
    // An address that is not a web or file address is shown, never linked.
    EXPECT_EQ(links.find("javascript:"), std::string::npos) << links;
    EXPECT_NE(evaluate("document.body.textContent").find("javascript:alert(1)"), std::string::npos);

    // click() yields undefined, so the trailing 1 gives the script a value to return.
    evaluate("Array.from(document.links).find(a => a.textContent == 'Local page').click(); 1");
    EXPECT_TRUE(pumpUntil([&] {
        return view_->LocationURL() == base_ + "linked" && view_->LocationName() == "Linked page";
    })) << view_->LocationURL()
        << " " << view_->LocationName();
}

TEST_F(FolderPage, SubFolderLinkOpensTheSubFolder) {
    g_mkdir((folder_ + "/Teams").c_str(), 0700);
    ASSERT_TRUE(writeFavorite(folder_ + "/Teams", "Hawks", "http://www.nba.com/hawks/").ok);
    view_->Navigate2(itemListFromPath(folder_));
    ASSERT_TRUE(pumpUntil([&] { return view_->LocationName().find("Favorites") == 0 && loaded(); }));
    evaluate("Array.from(document.links).find(a => a.textContent == 'Teams').click(); 1");
    // A sub-folder's title is "Favorites - " followed by the folder's name.
    ASSERT_TRUE(pumpUntil([&] { return view_->LocationName() == "Favorites - Teams" && loaded(); }))
        << view_->LocationURL() << " " << view_->LocationName();
    EXPECT_NE(evaluate("document.body.textContent").find("Hawks"), std::string::npos);
}

// /etc lies outside the favourites folder: its load must still end, yet no listing appears and the
// title does not start with "Favorites".
TEST_F(FolderPage, AFolderOutsideTheFavoritesIsNotListed) {
    view_->Navigate2(itemListFromPath("/etc"));
    ASSERT_TRUE(pumpUntil([&] { return loaded() && !view_->LocationURL().empty(); }))
        << "the refused folder's load never ended";
    pumpEventsFor(300);  // proves no listing of the folder comes later
    EXPECT_EQ(evaluate("document.body ? document.body.textContent : ''").find("passwd"), std::string::npos);
    EXPECT_NE(view_->LocationName().find("Favorites"), 0u);
}

}  // namespace
}  // namespace tallpine::testing
