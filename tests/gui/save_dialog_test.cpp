// The name the save dialog proposes for a page, over the real engine and
// GTK's own file chooser: the page's whole title made safe by the one
// file-name rule, with the extension of the kind of file picked. The dialog
// once cut the title at its last dot ("ESPN.com - NBA" was proposed as
// "ESPN.mht"). The test reads the chooser's name, picks the other kind, reads
// it again and cancels; nothing is written.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/wait.h"

namespace tallpine::testing {
namespace {

constexpr std::chrono::seconds kEngineDeadline{20};

// The file chooser on screen, or nullptr.
GtkWindow* visibleChooser() {
    GList* all = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* l = all; l && !found; l = l->next)
        if (GTK_IS_FILE_CHOOSER(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) found = GTK_WINDOW(l->data);
    g_list_free(all);
    return found;
}

std::string currentName(GtkWindow* chooser) {
    gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser));
    std::string out = name ? name : "";
    g_free(name);
    return out;
}

struct ProposalCase {
    const char* name;
    const char* title;     // the page's title; "" for a page without one
    const char* complete;  // proposed for the complete page (the first kind)
    const char* htmlOnly;  // after picking "HTML only"
};
void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }

class SaveDialog : public ::testing::TestWithParam<ProposalCase> {
protected:
    RecordingProxy server;
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    Gtk::Window window;

    SaveDialog() {
        window.set_default_size(400, 300);
        window.add(web->widget());
        window.show_all();
    }
    ~SaveDialog() override {
        window.remove();
        window.hide();
        pumpEvents();
    }
};

TEST_P(SaveDialog, ProposesTheWholeTitleMadeSafeWithTheKindsExtension) {
    const ProposalCase& c = GetParam();
    const std::string title = c.title;
    const std::string head = title.empty() ? "" : "<title>" + title + "</title>";
    server.servePath("/page.html", {.body = "<!DOCTYPE html><html><head>" + head +
                                            "</head><body><p id='loaded'>Box score</p></body></html>"});
    web->Navigate(server.url("/page.html"));
    auto* view = static_cast<WebKitWebView*>(web->Application());
    ASSERT_TRUE(pumpUntil(
        [&] {
            return !webkit_web_view_is_loading(view) &&
                   web->LocationURL() == server.url("/page.html") && web->LocationName() == title;
        },
        kEngineDeadline))
        << "the page never loaded; title \"" << web->LocationName() << "\"";

    // The dialog runs modally inside the save command; this looks for it
    // from the main loop the dialog runs, and answers it.
    bool seen = false;
    std::string proposed, asHtml;
    int filters = 0;
    sigc::connection watch = Glib::signal_timeout().connect(
        [&] {
            GtkWindow* chooser = visibleChooser();
            if (!chooser) return true;
            seen = true;
            proposed = currentName(chooser);
            GSList* kinds = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
            filters = static_cast<int>(g_slist_length(kinds));
            if (filters == 2)
                gtk_file_chooser_set_filter(GTK_FILE_CHOOSER(chooser), GTK_FILE_FILTER(g_slist_nth_data(kinds, 1)));
            g_slist_free(kinds);
            asHtml = currentName(chooser);
            gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
            return false;
        },
        20);
    EXPECT_TRUE(web->ExecWB(OLECMDID_SAVEAS, OLECMDEXECOPT_DODEFAULT));
    watch.disconnect();

    ASSERT_TRUE(seen) << "no save dialog";
    EXPECT_EQ(proposed, c.complete);
    ASSERT_EQ(filters, 2) << "the dialog offers the complete page and the HTML alone";
    EXPECT_EQ(asHtml, c.htmlOnly);
}

INSTANTIATE_TEST_SUITE_P(
    , SaveDialog,
    ::testing::ValuesIn(std::vector<ProposalCase>{
        // name, page title, proposed, after picking "HTML only"
        {"DotInTheTitle", "ESPN.com - NBA", "ESPN.com - NBA.mht", "ESPN.com - NBA.html"},
        {"DotAndColon", "NBA.com: Official Site of the NBA", "NBA.com Official Site of the NBA.mht",
         "NBA.com Official Site of the NBA.html"},
        {"ColonBesideABlank", "Q&A: News", "Q&A News.mht", "Q&A News.html"},
        {"PlainTitle", "Box score", "Box score.mht", "Box score.html"},
        {"TitleEndingInAnExtension", "report.html", "report.mht", "report.html"},
        {"PathInTheTitle", "../../etc/passwd", "etc passwd.mht", "etc passwd.html"},
        {"NoTitle", "", "page.mht", "page.html"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tallpine::testing
