// The engine's own dialogs and the permission questions, over the real
// engine and pages this test serves on the loopback interface. Each dialog
// is driven the way a user would: found in the widget tree (the script and
// sign-in dialogs inside the page area, the file chooser and the
// permission question as windows over ours), its fields filled in and its
// buttons clicked; the page then reports what reached it in its title.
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
#include "platform/webkit_permissions.h"
#include "platform/webkit_web_view.h"
#include "tests/support/browser_fixture.h"
#include "tests/support/pointer.h"
#include "tests/support/recording_proxy.h"

namespace tallpine::testing {
namespace {

// Pages load and dialogs come from the engine's own processes: a slow
// machine gets longer than the usual deadline.
constexpr std::chrono::seconds kEngineDeadline{20};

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

std::string page(std::string_view title, std::string_view body) {
    return "<!DOCTYPE html><html><head><title>" + std::string(title) +
           "</title><style>body{margin:0} .hit{display:block;width:300px;height:150px}</style></head><body>" +
           std::string(body) + "</body></html>";
}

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
    GtkWidget* viewWidget() { return GTK_WIDGET(view()); }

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

    // The engine's dialog inside the page area, once its button `text`
    // shows.
    GtkWidget* buttonInPage(std::string_view text) {
        GtkWidget* button = nullptr;
        if (!pumpUntil([&] { return (button = findButton(viewWidget(), text)) != nullptr; }, kEngineDeadline))
            return nullptr;  // the caller says what never showed
        return button;
    }
};

// ---- Script dialogs: alert, confirm, prompt ----

struct ScriptDialogCase {
    const char* name;
    const char* script;   // run after the page has loaded; sets the title with the result
    const char* typed;    // text typed into the prompt's field, or nullptr
    const char* button;   // the button clicked
    const char* message;  // the dialog shows this
    const char* result;   // the title the page then shows
};
void PrintTo(const ScriptDialogCase& c, std::ostream* os) { *os << c.name; }

class ScriptDialog : public EngineDialogsTest, public ::testing::WithParamInterface<ScriptDialogCase> {};

TEST_P(ScriptDialog, ShowsInThePageAndItsAnswerReachesThePage) {
    const ScriptDialogCase& c = GetParam();
    ASSERT_TRUE(openPage("/dialog.html", "Loaded", ""));
    runScript(c.script);
    GtkWidget* button = buttonInPage(c.button);
    ASSERT_NE(button, nullptr) << "no " << c.button << " button in the page area: " << buttonTexts(viewWidget());
    EXPECT_NE(labelTexts(viewWidget()).find(c.message), std::string::npos) << labelTexts(viewWidget());
    // The page waits for the answer.
    EXPECT_EQ(title(), "Loaded");
    if (c.typed) {
        const auto entries = visibleEntries(viewWidget());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entries[0])), "proposed");
        gtk_entry_set_text(GTK_ENTRY(entries[0]), c.typed);
    }
    gtk_button_clicked(GTK_BUTTON(button));
    EXPECT_TRUE(titleBecomes(c.result)) << "title: " << title();
    // The dialog is gone from the page area.
    EXPECT_TRUE(pumpUntil([&] { return findButton(viewWidget(), c.button) == nullptr; }, kEngineDeadline));
}

INSTANTIATE_TEST_SUITE_P(
    , ScriptDialog,
    ::testing::ValuesIn(std::vector<ScriptDialogCase>{
        // name, script (run after the load), text typed, button clicked, message shown, title after
        {"AlertWaitsForClose", "setTimeout(() => { alert('Slam dunk'); document.title = 'after alert'; })", nullptr,
         "Close", "Slam dunk", "after alert"},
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

// ---- A site that wants a password ----

std::string basic(const std::string& userAndPassword) {
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(userAndPassword.data()), userAndPassword.size());
    std::string out = std::string("Basic ") + encoded;
    g_free(encoded);
    return out;
}

TEST_F(EngineDialogsTest, SignInAsksAgainAfterAWrongPasswordAndOpensThePageWithTheRightOne) {
    server.servePath("/secret.html", {.body = page("Secret page", "members only"), .signIn = "anna:right"});
    const std::string secret = server.url("/secret.html");
    web->Navigate(secret);

    // Twice the engine's sign-in dialog in the page area: first a wrong
    // password, then the right one.
    for (const char* password : {"wrong", "right"}) {
        SCOPED_TRACE(password);
        GtkWidget* signIn = buttonInPage("Authenticate");
        ASSERT_NE(signIn, nullptr) << "no sign-in dialog";
        EXPECT_NE(labelTexts(viewWidget()).find("Tallpine test"), std::string::npos) << labelTexts(viewWidget());
        // The user name in plain text, the password hidden.
        GtkEntry* user = nullptr;
        GtkEntry* hidden = nullptr;
        for (GtkWidget* entry : visibleEntries(viewWidget()))
            (gtk_entry_get_visibility(GTK_ENTRY(entry)) ? user : hidden) = GTK_ENTRY(entry);
        ASSERT_NE(user, nullptr);
        ASSERT_NE(hidden, nullptr);
        gtk_entry_set_text(user, "anna");
        gtk_entry_set_text(hidden, password);
        const std::size_t before = server.requests().size();
        gtk_button_clicked(GTK_BUTTON(signIn));
        ASSERT_TRUE(pumpUntil([&] { return server.requests().size() > before; }, kEngineDeadline));
        ASSERT_TRUE(pumpUntil([&] { return findButton(viewWidget(), "Authenticate") != signIn; }, kEngineDeadline));
    }
    EXPECT_TRUE(titleBecomes("Secret page")) << "title: " << title();
    EXPECT_EQ(web->LocationURL(), secret);

    std::vector<std::string> sent;
    for (const RecordedRequest& r : server.requests())
        if (r.url == secret) sent.push_back(r.authorization);
    EXPECT_EQ(sent, (std::vector<std::string>{"", basic("anna:wrong"), basic("anna:right")}));
}

TEST_F(EngineDialogsTest, CancellingTheSignInSendsNoPassword) {
    server.servePath("/secret.html", {.body = page("Secret page", "members only"), .signIn = "anna:right"});
    const std::string secret = server.url("/secret.html");
    web->Navigate(secret);
    GtkWidget* cancel = buttonInPage("Cancel");
    ASSERT_NE(cancel, nullptr) << "no sign-in dialog";
    ASSERT_NE(findButton(viewWidget(), "Authenticate"), nullptr);
    gtk_button_clicked(GTK_BUTTON(cancel));
    ASSERT_TRUE(pumpUntil([&] { return findButton(viewWidget(), "Authenticate") == nullptr; }, kEngineDeadline));
    pumpEventsFor(300);  // proves the page does not come after all
    EXPECT_NE(title(), "Secret page");
    for (const RecordedRequest& r : server.requests()) EXPECT_EQ(r.authorization, "") << r.url;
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
