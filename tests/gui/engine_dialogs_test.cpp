// The questions pages ask, the engine's file chooser and the permission
// questions, over the real engine and pages this test serves on the loopback
// interface. Each dialog is driven the way a user would: found as a window
// over ours, its fields filled in and its buttons clicked (or Escape
// pressed); the page then reports what reached it in its title.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/permissions.h"
#include "platform/engine_start.h"
#include "platform/error_pages.h"
#include "platform/gobject_ptr.h"
#include "platform/webkit_permissions.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/engine_pages.h"
#include "tests/support/pointer.h"
#include "tests/support/recording_events.h"
#include "tests/support/recording_proxy.h"
#include "tests/support/synthetic_keys.h"

namespace tallpine::testing {
namespace {

// Every widget under `root`, internal children included, root first.
void collect(GtkWidget* root, std::vector<GtkWidget*>& out) {
    out.push_back(root);
    if (!GTK_IS_CONTAINER(root)) return;
    gtk_container_forall(
        GTK_CONTAINER(root),
        [](GtkWidget* child, gpointer list) { collect(child, *static_cast<std::vector<GtkWidget*>*>(list)); },
        &out);
}
std::vector<GtkWidget*> descendants(GtkWidget* root) {
    std::vector<GtkWidget*> out;
    collect(root, out);
    return out;
}

// A button's label without its mnemonic mark: "_OK" is "OK".
std::string buttonText(GtkWidget* button) {
    const char* label = gtk_button_get_label(GTK_BUTTON(button));
    std::string text = label ? label : "";
    std::erase(text, '_');
    return text;
}

// The labels of the visible buttons under `root`, for failure messages.
std::string buttonTexts(GtkWidget* root) {
    std::string out;
    for (GtkWidget* w : descendants(root))
        if (GTK_IS_BUTTON(w) && gtk_widget_is_visible(w)) out += "[" + buttonText(w) + "] ";
    return out;
}

// The visible, sensitive button under `root` reading `text`, or nullptr.
GtkWidget* findButton(GtkWidget* root, std::string_view text) {
    for (GtkWidget* w : descendants(root))
        if (GTK_IS_BUTTON(w) && gtk_widget_is_visible(w) && buttonText(w) == text) return w;
    return nullptr;
}

std::vector<GtkWidget*> visibleEntries(GtkWidget* root) {
    std::vector<GtkWidget*> out;
    for (GtkWidget* w : descendants(root))
        if (GTK_IS_ENTRY(w) && gtk_widget_is_visible(w)) out.push_back(w);
    return out;
}

// All the labels' texts under `root`, one after another.
std::string labelTexts(GtkWidget* root) {
    std::string out;
    for (GtkWidget* w : descendants(root))
        if (GTK_IS_LABEL(w) && gtk_widget_is_visible(w)) out += std::string(gtk_label_get_text(GTK_LABEL(w))) + "\n";
    return out;
}

// The visible windows other than `except` whose kind `is` says.
GtkWindow* visibleWindow(GtkWindow* except, const std::function<bool(GtkWindow*)>& is) {
    GList* all = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* l = all; l && !found; l = l->next) {
        auto* w = GTK_WINDOW(l->data);
        if (w != except && gtk_widget_get_visible(GTK_WIDGET(w)) && is(w)) found = w;
    }
    g_list_free(all);
    return found;
}

std::string page(std::string_view title, std::string_view body) { return testPage(title, body); }

class EngineDialogsTest : public ::testing::Test {
protected:
    RecordingProxy server;
    std::unique_ptr<WebView> web = createWebKitWebView(startEngine());
    Gtk::Window window;

    EngineDialogsTest() {
        window.set_default_size(500, 400);
        window.add(web->widget());
        window.show_all();
    }
    ~EngineDialogsTest() override {
        window.remove();
        window.hide();
        pumpEvents();
    }

    WebKitWebView* view() { return static_cast<WebKitWebView*>(web->Application()); }

    std::string title() { return web->LocationName(); }
    bool titleBecomes(const std::string& expected) {
        return pumpUntil([&] { return title() == expected; }, kEngineDeadline);
    }
    // Serves `body` at `path` and opens it; true once its title is `title`.
    bool openPage(std::string_view path, std::string_view pageTitle, std::string_view body) {
        server.servePath(path, {.body = page(pageTitle, body)});
        web->Navigate(server.url(path));
        return titleBecomes(std::string(pageTitle));
    }
    void runScript(const char* script) {
        webkit_web_view_evaluate_javascript(view(), script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    // A click of the first button in the page, as the display would deliver
    // it (the pages put their clickable area in the top-left corner).
    void clickAt(double x, double y) { tallpine::testing::clickAt(web->widget().get_window()->gobj(), x, y); }
};

// ---- The page's questions: our own dialogs over the window ----

// A page's question on screen: a message dialog over the test's window.
bool isPageQuestion(GtkWindow* w, GtkWindow* parent) {
    return GTK_IS_MESSAGE_DIALOG(w) && gtk_window_get_transient_for(w) == parent;
}

// The accessible names of the labels and buttons under `root`, as a screen
// reader gets them.
std::vector<std::string> accessibleNames(GtkWidget* root) {
    std::vector<std::string> out;
    for (GtkWidget* w : descendants(root)) {
        if (!gtk_widget_is_visible(w) || !(GTK_IS_LABEL(w) || GTK_IS_BUTTON(w))) continue;
        const char* name = atk_object_get_name(gtk_widget_get_accessible(w));
        if (name && *name) out.emplace_back(name);
    }
    return out;
}
bool hasAccessibleName(GtkWidget* root, std::string_view name) {
    for (const std::string& n : accessibleNames(root))
        if (n == name) return true;
    return false;
}

class PageQuestionTest : public EngineDialogsTest {
protected:
    GtkWindow* question_ = nullptr;

    ~PageQuestionTest() override { unwatch(); }
    void unwatch() {
        if (question_) g_object_remove_weak_pointer(G_OBJECT(question_), reinterpret_cast<gpointer*>(&question_));
        question_ = nullptr;
    }
    bool questionShowing() {
        return visibleWindow(window.gobj(), [&](GtkWindow* w) { return isPageQuestion(w, window.gobj()); });
    }
    // The question on screen, watched: our dialogs are hidden as they are
    // answered, and destroyed a moment later.
    GtkWindow* question(std::chrono::seconds deadline = std::chrono::seconds(kEngineDeadline)) {
        unwatch();
        GtkWindow* found = nullptr;
        if (!pumpUntil(
                [&] {
                    found = visibleWindow(window.gobj(), [&](GtkWindow* w) { return isPageQuestion(w, window.gobj()); });
                    return found != nullptr;
                },
                deadline))
            return nullptr;  // the caller says what never showed
        question_ = found;
        g_object_add_weak_pointer(G_OBJECT(question_), reinterpret_cast<gpointer*>(&question_));
        return found;
    }
    bool gone(GtkWindow* dialog) {
        return pumpUntil([&] { return question_ != dialog || !gtk_widget_get_visible(GTK_WIDGET(dialog)); },
                         kEngineDeadline);
    }
    void click(GtkWindow* dialog, std::string_view button) {
        GtkWidget* b = findButton(GTK_WIDGET(dialog), button);
        ASSERT_NE(b, nullptr) << "no " << button << " button: " << buttonTexts(GTK_WIDGET(dialog));
        gtk_button_clicked(GTK_BUTTON(b));
    }
    void pressEscape(GtkWindow* dialog) {
        gtk_window_present(dialog);
        Gtk::Window* wrapped = Glib::wrap(dialog);
        sendKey(*wrapped, GDK_KEY_Escape);
    }
    GtkToggleButton* noMoreDialogs(GtkWindow* dialog) {
        for (GtkWidget* w : descendants(GTK_WIDGET(dialog)))
            if (GTK_IS_CHECK_BUTTON(w) && gtk_widget_is_visible(w) &&
                buttonText(w) == "Don't let this page show more dialogs")
                return GTK_TOGGLE_BUTTON(w);
        return nullptr;
    }
    // The page's process ended by the program, as the view reports it.
    int endedByProgram = 0;
    SignalHandler terminated = connectSignal(
        view(), "web-process-terminated",
        G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
            if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) ++static_cast<PageQuestionTest*>(self)->endedByProgram;
        }),
        this);
};

struct ScriptDialogCase {
    const char* name;
    const char* script;   // run after the page has loaded; sets the title with the result
    const char* typed;    // text typed into the prompt's field, or nullptr
    const char* button;   // the button clicked
    const char* message;  // the dialog shows this
    const char* result;   // the title the page then shows
};
void PrintTo(const ScriptDialogCase& c, std::ostream* os) { *os << c.name; }

class ScriptDialog : public PageQuestionTest, public ::testing::WithParamInterface<ScriptDialogCase> {};

TEST_P(ScriptDialog, ShowsOverTheWindowNamingTheHostAndItsAnswerReachesThePage) {
    const ScriptDialogCase& c = GetParam();
    ASSERT_TRUE(openPage("/dialog.html", "Loaded", ""));
    runScript(c.script);
    GtkWindow* dialog = question();
    ASSERT_NE(dialog, nullptr) << "no dialog; title " << title();
    EXPECT_TRUE(gtk_window_get_modal(dialog));
    EXPECT_EQ(std::string(gtk_window_get_title(dialog)), "127.0.0.1");
    const std::string labels = labelTexts(GTK_WIDGET(dialog));
    EXPECT_NE(labels.find("127.0.0.1 says"), std::string::npos) << labels;
    EXPECT_NE(labels.find(c.message), std::string::npos) << labels;
    // A screen reader hears the dialog as an alert, its message and buttons.
    EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(GTK_WIDGET(dialog))), ATK_ROLE_ALERT);
    EXPECT_TRUE(hasAccessibleName(GTK_WIDGET(dialog), c.message)) << ::testing::PrintToString(accessibleNames(GTK_WIDGET(dialog)));
    EXPECT_TRUE(hasAccessibleName(GTK_WIDGET(dialog), c.button)) << ::testing::PrintToString(accessibleNames(GTK_WIDGET(dialog)));
    // The first dialog of a page offers no way to turn them off.
    EXPECT_EQ(noMoreDialogs(dialog), nullptr);
    // The page waits for the answer.
    EXPECT_EQ(title(), "Loaded");
    if (c.typed) {
        const auto entries = visibleEntries(GTK_WIDGET(dialog));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entries[0])), "proposed");
        EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(entries[0])), c.message);
        gtk_entry_set_text(GTK_ENTRY(entries[0]), c.typed);
    }
    click(dialog, c.button);
    EXPECT_TRUE(titleBecomes(c.result)) << "title: " << title();
    EXPECT_TRUE(gone(dialog));
}

INSTANTIATE_TEST_SUITE_P(
    , ScriptDialog,
    ::testing::ValuesIn(std::vector<ScriptDialogCase>{
        // name, script (run after the load), text typed, button clicked, message shown, title after
        {"AlertWaitsForOk", "setTimeout(() => { alert('Slam dunk'); document.title = 'after alert'; })", nullptr,
         "OK", "Slam dunk", "after alert"},
        {"ConfirmOk", "setTimeout(() => { document.title = 'confirm ' + confirm('Go on?'); })", nullptr, "OK",
         "Go on?", "confirm true"},
        {"ConfirmCancel", "setTimeout(() => { document.title = 'confirm ' + confirm('Go on?'); })", nullptr,
         "Cancel", "Go on?", "confirm false"},
        {"PromptOk", "setTimeout(() => { document.title = 'prompt ' + prompt('Your team?', 'proposed'); })",
         "Caveliers", "OK", "Your team?", "prompt Caveliers"},
        {"PromptCancel", "setTimeout(() => { document.title = 'prompt ' + prompt('Your team?', 'proposed'); })",
         "Caveliers", "Cancel", "Your team?", "prompt null"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

// Escape answers every kind of question as its Cancel: OK for an alert, Stay
// for "leave this page?".
struct EscapeCase {
    const char* name;
    const char* script;  // run after a click in the page
    const char* result;  // the title afterwards; nullptr: the page stays as it was
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeOnAQuestion : public PageQuestionTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeOnAQuestion, IsCancel) {
    const EscapeCase& c = GetParam();
    server.servePath("/other.html", {.body = page("Other", "")});
    ASSERT_TRUE(openPage("/dialog.html", "Loaded",
                         "<div class='hit'>page</div><script>onbeforeunload = e => { e.preventDefault();"
                         " e.returnValue = ''; }</script>"));
    // A page may ask before being left only once the user has used it.
    clickAt(50, 50);
    runScript(c.script);
    GtkWindow* dialog = question();
    ASSERT_NE(dialog, nullptr) << "no dialog; title " << title();
    pressEscape(dialog);
    ASSERT_TRUE(gone(dialog));
    if (c.result) {
        EXPECT_TRUE(titleBecomes(c.result)) << "title: " << title();
    } else {
        runScript("document.title = 'stayed'");
        EXPECT_TRUE(titleBecomes("stayed")) << "title: " << title();
        EXPECT_EQ(web->LocationURL(), server.url("/dialog.html"));
        EXPECT_FALSE(server.received(server.url("/other.html"), "GET"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , EscapeOnAQuestion,
    ::testing::ValuesIn(std::vector<EscapeCase>{
        // name, script, title after Escape (nullptr: the page stayed)
        {"Alert", "setTimeout(() => { alert('Slam dunk'); document.title = 'after alert'; })", "after alert"},
        {"Confirm", "setTimeout(() => { document.title = 'confirm ' + confirm('Go on?'); })", "confirm false"},
        {"Prompt", "setTimeout(() => { document.title = 'prompt ' + prompt('Your team?', 'proposed'); })",
         "prompt null"},
        {"LeavePage", "location.href = '/other.html'", nullptr},
    }),
    [](const auto& row) { return std::string(row.param.name); });

// From a page's second dialog on the user may turn its dialogs off; its
// further dialogs are then answered as cancelled, without showing.
TEST_F(PageQuestionTest, FromTheSecondDialogOnThePagesDialogsCanBeTurnedOff) {
    ASSERT_TRUE(openPage("/many.html", "Loaded", ""));
    runScript("setTimeout(() => { alert('one'); alert('two');"
              " document.title = 'done ' + confirm('three') + ' ' + prompt('four', 'x'); })");
    GtkWindow* first = question();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(noMoreDialogs(first), nullptr) << "offered on the first dialog";
    click(first, "OK");
    GtkWindow* second = question();
    ASSERT_NE(second, nullptr) << "no second dialog";
    GtkToggleButton* box = noMoreDialogs(second);
    ASSERT_NE(box, nullptr) << "no check box on the second dialog";
    EXPECT_TRUE(hasAccessibleName(GTK_WIDGET(second), "Don't let this page show more dialogs"));
    EXPECT_FALSE(gtk_toggle_button_get_active(box));
    gtk_toggle_button_set_active(box, TRUE);
    click(second, "OK");
    EXPECT_TRUE(titleBecomes("done false null")) << "title: " << title();
    EXPECT_FALSE(questionShowing());

    // A new page has its dialogs again.
    ASSERT_TRUE(openPage("/again.html", "Again", ""));
    runScript("setTimeout(() => { document.title = 'confirm ' + confirm('Back?'); })");
    GtkWindow* again = question();
    ASSERT_NE(again, nullptr) << "the next page's dialogs stayed off";
    click(again, "OK");
    EXPECT_TRUE(titleBecomes("confirm true"));
}

// A page that asks in a loop: once the user has turned its dialogs off it
// is answered at once and never gets to a new load by itself, so leaving it
// ends its process and the page asked for comes instead (not the page that
// says the page stopped).
enum class WayOut { TypedAddress, Back, Refresh };
struct LoopCase {
    const char* name;
    WayOut way;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class PageAskingInALoop : public PageQuestionTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PageAskingInALoop, IsLeftOnceItsDialogsAreOff) {
    const LoopCase& c = GetParam();
    server.servePath("/other.html", {.body = page("Other", "")});
    ASSERT_TRUE(openPage("/before.html", "Before", ""));
    ASSERT_TRUE(openPage("/loop.html", "Looping", "<script>setTimeout(() => { for (;;) alert('again'); })</script>"));
    GtkWindow* first = question();
    ASSERT_NE(first, nullptr);
    click(first, "OK");
    GtkWindow* second = question();
    ASSERT_NE(second, nullptr);
    GtkToggleButton* box = noMoreDialogs(second);
    ASSERT_NE(box, nullptr);
    gtk_toggle_button_set_active(box, TRUE);
    click(second, "OK");
    ASSERT_TRUE(gone(second));
    EXPECT_FALSE(questionShowing());
    EXPECT_EQ(endedByProgram, 0) << "ticking the box alone ended the page";

    switch (c.way) {
        case WayOut::TypedAddress:
            web->Navigate(server.url("/other.html"));
            EXPECT_TRUE(titleBecomes("Other")) << "title: " << title();
            EXPECT_EQ(web->LocationURL(), server.url("/other.html"));
            break;
        case WayOut::Back:
            ASSERT_TRUE(web->GoBack());
            EXPECT_TRUE(titleBecomes("Before")) << "title: " << title();
            EXPECT_EQ(web->LocationURL(), server.url("/before.html"));
            break;
        case WayOut::Refresh: {
            // The page comes anew, with its dialogs on again.
            web->Refresh();
            GtkWindow* anew = question();
            ASSERT_NE(anew, nullptr) << "title: " << title();
            EXPECT_EQ(noMoreDialogs(anew), nullptr);
            break;
        }
    }
    EXPECT_EQ(endedByProgram, 1);
    // The new page's process has taken over: once it answers (the page
    // asking again cannot, its alert waits), the stopped page, due from the
    // end of the old process, would have come.
    if (c.way == WayOut::Refresh)
        pumpEvents();
    else
        ASSERT_TRUE(pageCaughtUp(*web));
    EXPECT_NE(title(), kStoppedPageTitle);
}

INSTANTIATE_TEST_SUITE_P(, PageAskingInALoop,
                         ::testing::ValuesIn(std::vector<LoopCase>{
                             {"TypedAddress", WayOut::TypedAddress},
                             {"Back", WayOut::Back},
                             {"Refresh", WayOut::Refresh},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

// "Leave this page?" answered Stay keeps the page, and the view's address
// is the page's own, not the one abandoned; Leave goes on.
TEST_F(PageQuestionTest, StayingOnAPageThatAsksKeepsItsAddress) {
    server.servePath("/other.html", {.body = page("Other", "")});
    ASSERT_TRUE(openPage("/form.html", "Form",
                         "<div class='hit'>form</div><script>onbeforeunload = e => { e.preventDefault();"
                         " e.returnValue = ''; }</script>"));
    RecordingEvents events{*web};
    web->setEvents(&events);
    clickAt(50, 50);
    web->Navigate(server.url("/other.html"));
    GtkWindow* dialog = question();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(labelTexts(GTK_WIDGET(dialog)).find("Leave this page?"), std::string::npos);
    EXPECT_TRUE(hasAccessibleName(GTK_WIDGET(dialog), "Stay"));
    const std::size_t before = events.seen.size();
    click(dialog, "Stay");
    ASSERT_TRUE(gone(dialog));
    // The window is told to read the address again, and reads the page's.
    ASSERT_TRUE(pumpUntil([&] { return events.seen.size() > before; }, kEngineDeadline));
    EXPECT_EQ(events.seen.back().event, "CommandStateChange");
    EXPECT_EQ(events.seen.back().url, server.url("/form.html"));
    EXPECT_EQ(web->LocationURL(), server.url("/form.html"));
    EXPECT_EQ(title(), "Form");

    web->Navigate(server.url("/other.html"));
    dialog = question();
    ASSERT_NE(dialog, nullptr) << "not asked the second time";
    click(dialog, "Leave");
    EXPECT_TRUE(titleBecomes("Other"));
    EXPECT_EQ(web->LocationURL(), server.url("/other.html"));
    web->setEvents(nullptr);
}

// A page stuck in its script: after a few seconds the engine says it does
// not respond, and the user may wait for it or stop it; leaving it ends it.
enum class StuckAnswer { StopIt, WaitWithEscape, TypedAddress };
struct StuckCase {
    const char* name;
    StuckAnswer answer;
};
void PrintTo(const StuckCase& c, std::ostream* os) { *os << c.name; }

class PageNotResponding : public PageQuestionTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(PageNotResponding, IsAskedAboutAndCanBeStoppedOrLeft) {
    const StuckCase& c = GetParam();
    server.servePath("/other.html", {.body = page("Other", "")});
    ASSERT_TRUE(openPage("/stuck.html", "Stuck", "<div class='hit'>stuck</div>"));
    runScript("while (true) {}");
    // The engine notices when the page leaves input unanswered for some
    // seconds: the user clicks and types, and nothing happens.
    clickAt(50, 50);
    web->SetFocus();
    sendKey(window, GDK_KEY_a);
    GtkWindow* dialog = question(std::chrono::seconds(40));
    ASSERT_NE(dialog, nullptr) << "never asked";
    EXPECT_NE(labelTexts(GTK_WIDGET(dialog)).find("This page is not responding"), std::string::npos)
        << labelTexts(GTK_WIDGET(dialog));
    EXPECT_TRUE(hasAccessibleName(GTK_WIDGET(dialog), "This page is not responding"));
    EXPECT_TRUE(hasAccessibleName(GTK_WIDGET(dialog), "Wait"));
    EXPECT_TRUE(hasAccessibleName(GTK_WIDGET(dialog), "Stop It"));
    switch (c.answer) {
        case StuckAnswer::StopIt:
            click(dialog, "Stop It");
            EXPECT_TRUE(titleBecomes(std::string(kStoppedPageTitle))) << "title: " << title();
            EXPECT_EQ(web->LocationURL(), server.url("/stuck.html"));
            EXPECT_EQ(endedByProgram, 1);
            break;
        case StuckAnswer::WaitWithEscape:
            pressEscape(dialog);
            ASSERT_TRUE(gone(dialog));
            // Wait is answered in this process as the dialog goes; the page,
            // still stuck, can tell nothing.
            pumpEvents();
            EXPECT_EQ(endedByProgram, 0);
            EXPECT_EQ(title(), "Stuck");
            break;
        case StuckAnswer::TypedAddress:
            web->Navigate(server.url("/other.html"));
            EXPECT_TRUE(titleBecomes("Other")) << "title: " << title();
            EXPECT_TRUE(gone(dialog));
            EXPECT_EQ(endedByProgram, 1);
            ASSERT_TRUE(pageCaughtUp(*web));  // the new page's process has taken over
            EXPECT_EQ(title(), "Other");
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(, PageNotResponding,
                         ::testing::ValuesIn(std::vector<StuckCase>{
                             {"StopIt", StuckAnswer::StopIt},
                             {"WaitWithEscape", StuckAnswer::WaitWithEscape},
                             {"TypedAddress", StuckAnswer::TypedAddress},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PageQuestionTest, TheNotRespondingQuestionGoesWhenThePageRespondsAgain) {
    // Busy for longer than the engine waits before it reports the page.
    ASSERT_TRUE(openPage("/busy.html", "Busy", "<div class='hit'>busy</div>"));
    runScript("const end = Date.now() + 12000; while (Date.now() < end) {} document.title = 'done';");
    clickAt(50, 50);
    web->SetFocus();
    sendKey(window, GDK_KEY_a);
    GtkWindow* dialog = question(std::chrono::seconds(40));
    ASSERT_NE(dialog, nullptr) << "never asked";
    EXPECT_TRUE(titleBecomes("done")) << "title: " << title();
    EXPECT_TRUE(gone(dialog)) << "still asking about a page that responds";
    EXPECT_EQ(endedByProgram, 0);
}

// ---- A site that wants a password ----

std::string basic(const std::string& userAndPassword) {
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(userAndPassword.data()), userAndPassword.size());
    std::string out = std::string("Basic ") + encoded;
    g_free(encoded);
    return out;
}

TEST_F(PageQuestionTest, SignInAsksAgainAfterAWrongPasswordAndOpensThePageWithTheRightOne) {
    server.servePath("/secret.html", {.body = page("Secret page", "members only"), .signIn = "anna:right"});
    const std::string secret = server.url("/secret.html");
    web->Navigate(secret);

    // Twice our sign-in dialog over the window: first a wrong password,
    // then the right one.
    for (const char* password : {"wrong", "right"}) {
        SCOPED_TRACE(password);
        GtkWindow* dialog = question();
        ASSERT_NE(dialog, nullptr) << "no sign-in dialog";
        const std::string labels = labelTexts(GTK_WIDGET(dialog));
        EXPECT_NE(labels.find("Sign in to 127.0.0.1"), std::string::npos) << labels;
        EXPECT_NE(labels.find("Tallpine test"), std::string::npos) << labels;
        EXPECT_EQ(labels.find("not accepted") != std::string::npos, std::string(password) == "right") << labels;
        // The user name in plain text, the password hidden, each named by
        // its label.
        GtkEntry* user = nullptr;
        GtkEntry* hidden = nullptr;
        for (GtkWidget* entry : visibleEntries(GTK_WIDGET(dialog)))
            (gtk_entry_get_visibility(GTK_ENTRY(entry)) ? user : hidden) = GTK_ENTRY(entry);
        ASSERT_NE(user, nullptr);
        ASSERT_NE(hidden, nullptr);
        EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(user))), "User name");
        EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(hidden))), "Password");
        gtk_entry_set_text(user, "anna");
        gtk_entry_set_text(hidden, password);
        const std::size_t before = server.requests().size();
        click(dialog, "Sign In");
        ASSERT_TRUE(pumpUntil([&] { return server.requests().size() > before; }, kEngineDeadline));
    }
    EXPECT_TRUE(titleBecomes("Secret page")) << "title: " << title();
    EXPECT_EQ(web->LocationURL(), secret);
    EXPECT_FALSE(questionShowing());

    std::vector<std::string> sent;
    for (const RecordedRequest& r : server.requests())
        if (r.url == secret) sent.push_back(r.authorization);
    EXPECT_EQ(sent, (std::vector<std::string>{"", basic("anna:wrong"), basic("anna:right")}));
}

class CancellingTheSignIn : public PageQuestionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CancellingTheSignIn, SendsNoPassword) {
    server.servePath("/secret.html", {.body = page("Secret page", "members only"), .signIn = "anna:right"});
    web->Navigate(server.url("/secret.html"));
    GtkWindow* dialog = question();
    ASSERT_NE(dialog, nullptr) << "no sign-in dialog";
    for (GtkWidget* entry : visibleEntries(GTK_WIDGET(dialog))) gtk_entry_set_text(GTK_ENTRY(entry), "typed");
    if (std::string(GetParam()) == "Escape")
        pressEscape(dialog);
    else
        click(dialog, "Cancel");
    ASSERT_TRUE(gone(dialog));
    ASSERT_TRUE(pageCaughtUp(*web));  // the answer has reached the page
    EXPECT_NE(title(), "Secret page");
    for (const RecordedRequest& r : server.requests()) EXPECT_EQ(r.authorization, "") << r.url;
}

INSTANTIATE_TEST_SUITE_P(, CancellingTheSignIn, ::testing::Values("Cancel", "Escape"));

// The engine gives a sign-in up when the user goes elsewhere: its dialog
// goes with it.
TEST_F(PageQuestionTest, TheSignInGoesWhenTheEngineGivesItUp) {
    server.servePath("/secret.html", {.body = page("Secret page", "members only"), .signIn = "anna:right"});
    web->Navigate(server.url("/secret.html"));
    GtkWindow* dialog = question();
    ASSERT_NE(dialog, nullptr) << "no sign-in dialog";
    web->Stop();
    EXPECT_TRUE(gone(dialog));
}

// ---- The file chooser of an upload field ----

class FileChooserTest : public EngineDialogsTest {
protected:
    GtkWindow* chooser_ = nullptr;

    // A page whose upload field fills the top-left corner; the form posts
    // to /upload.
    bool openUploadPage() {
        return openPage("/form.html", "Upload",
                        "<form method='post' enctype='multipart/form-data' action='/upload'>"
                        "<input class='hit' type='file' name='upload'"
                        " onchange=\"document.title = 'chosen ' + this.files.length + ' ' + this.files[0].name\">"
                        "</form>");
    }
    // The chooser on screen, watched: the engine's chooser destroys its
    // window once answered.
    GtkWindow* chooser() {
        if (!pumpUntil(
                [&] {
                    chooser_ = visibleWindow(window.gobj(), [](GtkWindow* w) { return GTK_IS_FILE_CHOOSER(w); });
                    return chooser_ != nullptr;
                },
                kEngineDeadline))
            return nullptr;  // the caller says what never showed
        if (chooser_) g_object_add_weak_pointer(G_OBJECT(chooser_), reinterpret_cast<gpointer*>(&chooser_));
        return chooser_;
    }
    bool gone(GtkWindow* dialog) {
        return chooser_ != dialog || !gtk_widget_get_visible(GTK_WIDGET(dialog));
    }
    ~FileChooserTest() override {
        if (chooser_) g_object_remove_weak_pointer(G_OBJECT(chooser_), reinterpret_cast<gpointer*>(&chooser_));
    }
    // The request the form's submission made, once it arrives.
    std::string postedBody() {
        const std::string target = server.url("/upload");
        // The engine's side of the submission needs this thread's main loop.
        if (!pumpUntil([&] { return server.received(target, "POST"); }, kEngineDeadline)) {
            std::string seen = "(nothing posted; requests:";
            for (const RecordedRequest& r : server.requests()) seen += " " + r.method + " " + r.url;
            return seen + "; title " + title() + ")";
        }
        for (const RecordedRequest& r : server.requests())
            if (r.url == target && r.method == "POST") return r.body;
        return "";
    }
};

TEST_F(FileChooserTest, CancelSendsNoFile) {
    ASSERT_TRUE(openUploadPage());
    clickAt(50, 50);
    GtkWindow* dialog = chooser();
    ASSERT_NE(dialog, nullptr) << "no file chooser";
    EXPECT_EQ(gtk_window_get_transient_for(dialog), window.gobj());
    EXPECT_TRUE(gtk_window_get_modal(dialog));
    GtkWidget* cancel = findButton(GTK_WIDGET(dialog), "Cancel");
    ASSERT_NE(cancel, nullptr);
    gtk_button_clicked(GTK_BUTTON(cancel));
    ASSERT_TRUE(pumpUntil([&] { return gone(dialog); }, kEngineDeadline));

    runScript("document.forms[0].submit()");
    const std::string body = postedBody();
    EXPECT_NE(body.find("name=\"upload\"; filename=\"\""), std::string::npos) << body;
}

TEST_F(FileChooserTest, TheChosenFileIsSent) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "tallpine-upload.txt";
    std::ofstream(file) << "Caveliers upload marker";
    ASSERT_TRUE(openUploadPage());
    clickAt(50, 50);
    GtkWindow* dialog = chooser();
    ASSERT_NE(dialog, nullptr) << "no file chooser";
    EXPECT_EQ(gtk_window_get_transient_for(dialog), window.gobj());
    ASSERT_TRUE(gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(dialog), file.c_str()));
    ASSERT_TRUE(pumpUntil(
        [&] {
            char* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            const bool same = chosen && file == chosen;
            g_free(chosen);
            return same;
        },
        kEngineDeadline));
    GtkWidget* open = findButton(GTK_WIDGET(dialog), "Open");
    ASSERT_NE(open, nullptr) << buttonTexts(GTK_WIDGET(dialog));
    gtk_button_clicked(GTK_BUTTON(open));
    ASSERT_TRUE(pumpUntil([&] { return gone(dialog); }, kEngineDeadline));
    // The page learns of the file a moment later.
    ASSERT_TRUE(titleBecomes("chosen 1 tallpine-upload.txt")) << "title: " << title();

    runScript("document.forms[0].submit()");
    const std::string body = postedBody();
    EXPECT_NE(body.find("filename=\"tallpine-upload.txt\""), std::string::npos) << body;
    EXPECT_NE(body.find("Caveliers upload marker"), std::string::npos) << body;
    std::filesystem::remove(file);
}

// ---- Permissions: the question, and nothing granted without a yes ----

class PermissionTest : public EngineDialogsTest {
protected:
    // The engine's stand-in camera and microphone, so that a page may ask
    // for them on a machine without any. The test turns them on in its own
    // view: the program never does.
    PermissionTest() {
        webkit_settings_set_enable_mock_capture_devices(webkit_web_view_get_settings(view()), TRUE);
    }

    static bool isQuestion(GtkWindow* w) {
        return GTK_IS_MESSAGE_DIALOG(w) && labelTexts(GTK_WIDGET(w)).find(" wants to ") != std::string::npos;
    }
    GtkWindow* question() {
        GtkWindow* found = nullptr;
        if (!pumpUntil([&] { return (found = visibleWindow(window.gobj(), isQuestion)) != nullptr; }, kEngineDeadline))
            return nullptr;  // the caller says what never showed
        return found;
    }
    bool questionShowing() { return visibleWindow(window.gobj(), isQuestion) != nullptr; }

    // Answers the question on screen: "Yes", "No", or "close" (the window
    // closed without an answer).
    void answer(GtkWindow* dialog, const std::string& how) {
        if (how == "close") {
            gtk_window_close(dialog);
            return;
        }
        GtkWidget* button = findButton(GTK_WIDGET(dialog), how);
        ASSERT_NE(button, nullptr) << "no " << how << " button";
        gtk_button_clicked(GTK_BUTTON(button));
    }
};

constexpr const char* kLocate =
    "navigator.geolocation.getCurrentPosition(() => document.title = 'location allowed',"
    " e => document.title = 'location ' + (e.code === e.PERMISSION_DENIED ? 'denied' : 'allowed'),"
    " {timeout: 5000})";

struct PermissionCase {
    const char* name;
    PermissionKind kind;
    const char* body;    // the page; a click in its top-left corner makes the request when it needs one
    const char* script;  // or this script, run once the page has loaded
    const char* answer;  // "Yes", "No", "close"
    const char* result;  // the page's title afterwards
};
void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

class PermissionQuestion : public PermissionTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(PermissionQuestion, NamesThePageAndWhatItWantsAndOnlyYesGrants) {
    const PermissionCase& c = GetParam();
    ASSERT_TRUE(openPage("/ask.html", "Asking", c.body));
    if (c.script)
        runScript(c.script);
    else
        clickAt(50, 50);
    GtkWindow* dialog = question();
    ASSERT_NE(dialog, nullptr) << "no question; title: " << title();
    EXPECT_EQ(gtk_window_get_transient_for(dialog), window.gobj());
    EXPECT_TRUE(gtk_window_get_modal(dialog));
    EXPECT_NE(labelTexts(GTK_WIDGET(dialog)).find(permissionQuestion(server.url("/ask.html"), c.kind)),
              std::string::npos)
        << labelTexts(GTK_WIDGET(dialog));
    // Nothing is decided while the question is open.
    EXPECT_EQ(title(), "Asking");
    answer(dialog, c.answer);
    EXPECT_TRUE(titleBecomes(c.result)) << "title: " << title();
    EXPECT_FALSE(questionShowing());
}

constexpr const char* kCamera =
    "navigator.mediaDevices.getUserMedia({video: true}).then("
    "s => document.title = 'camera ' + s.getVideoTracks().length + ' track',"
    " e => document.title = 'camera ' + e.name)";
constexpr const char* kMicrophone =
    "navigator.mediaDevices.getUserMedia({audio: true}).then("
    "s => document.title = 'microphone ' + s.getAudioTracks().length + ' track',"
    " e => document.title = 'microphone ' + e.name)";
constexpr const char* kNotifyOnClick =
    "<div class='hit' onclick=\"Notification.requestPermission().then("
    "p => document.title = 'notifications ' + p)\">ask</div>";

INSTANTIATE_TEST_SUITE_P(
    , PermissionQuestion,
    ::testing::ValuesIn(std::vector<PermissionCase>{
        // name, kind asked for, page body, script (or a click), answer, title after
        {"LocationYes", PermissionKind::Location, "", kLocate, "Yes", "location allowed"},
        {"LocationNo", PermissionKind::Location, "", kLocate, "No", "location denied"},
        {"LocationClosed", PermissionKind::Location, "", kLocate, "close", "location denied"},
        {"NotificationsAfterAClickYes", PermissionKind::Notifications, kNotifyOnClick, nullptr, "Yes",
         "notifications granted"},
        {"NotificationsAfterAClickNo", PermissionKind::Notifications, kNotifyOnClick, nullptr, "No",
         "notifications denied"},
        {"CameraYes", PermissionKind::Camera, "", kCamera, "Yes", "camera 1 track"},
        {"CameraNo", PermissionKind::Camera, "", kCamera, "No", "camera NotAllowedError"},
        {"MicrophoneYes", PermissionKind::Microphone, "", kMicrophone, "Yes", "microphone 1 track"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PermissionTest, NotificationsAreNotEvenAskedWithoutAClick) {
    // The page asks as it opens, before anybody touched it (so quickly that
    // its first title may never be seen).
    server.servePath("/notify.html", {.body = page("Asking", "<script>setTimeout(() => Notification.requestPermission()"
                                                             ".then(p => document.title = 'notifications ' + p))"
                                                             "</script>")});
    web->Navigate(server.url("/notify.html"));
    EXPECT_TRUE(titleBecomes("notifications denied")) << "title: " << title();
    EXPECT_FALSE(questionShowing());
}

// The engine lets a request through when the program itself runs the
// page's script (it counts that as the user's doing); that is still no
// click in the page.
TEST_F(PermissionTest, NotificationsAreNotAskedForAScriptRunWithoutAClick) {
    ASSERT_TRUE(openPage("/notify.html", "Asking", ""));
    runScript("Notification.requestPermission().then(p => document.title = 'notifications ' + p)");
    EXPECT_TRUE(titleBecomes("notifications denied")) << "title: " << title();
    EXPECT_FALSE(questionShowing());
}

TEST_F(PermissionTest, TheAnswerHoldsForThePageUntilItIsReloaded) {
    ASSERT_TRUE(openPage("/where.html", "Asking", ""));
    runScript(kLocate);
    GtkWindow* dialog = question();
    ASSERT_NE(dialog, nullptr);
    answer(dialog, "No");
    ASSERT_TRUE(titleBecomes("location denied"));

    // Asked again by the same page: the engine answers from what the user
    // said, with no second question.
    runScript("document.title = 'again'");
    ASSERT_TRUE(titleBecomes("again"));
    runScript(kLocate);
    EXPECT_TRUE(titleBecomes("location denied"));
    EXPECT_FALSE(questionShowing());

    // Reloaded, the page is asked about anew.
    web->Refresh();
    ASSERT_TRUE(titleBecomes("Asking"));
    runScript(kLocate);
    dialog = question();
    ASSERT_NE(dialog, nullptr) << "not asked after a reload";
    answer(dialog, "Yes");
    EXPECT_TRUE(titleBecomes("location allowed"));
}

// The program's views always have the real camera and microphone. An
// environment variable once gave the installed program the engine's fake
// ones; nothing in what users run turns them on now, whatever the
// environment says.
TEST_F(PermissionTest, TheProgramNeverUsesStandInCaptureDevices) {
    setenv("TALLPINE_TEST_MOCK_CAPTURE_DEVICES", "1", 1);
    auto plain = createWebKitWebView(startEngine());
    unsetenv("TALLPINE_TEST_MOCK_CAPTURE_DEVICES");
    auto* plainView = static_cast<WebKitWebView*>(plain->Application());
    EXPECT_FALSE(webkit_settings_get_enable_mock_capture_devices(webkit_web_view_get_settings(plainView)));
    // Pages may still ask for a real camera.
    EXPECT_TRUE(webkit_settings_get_enable_media_stream(webkit_web_view_get_settings(plainView)));
}

}  // namespace
}  // namespace tallpine::testing
