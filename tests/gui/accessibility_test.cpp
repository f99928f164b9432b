// What a screen reader finds in each window: every control of the main
// window, the splash, the About window and the message and input boxes has a
// role and a name (its caption where it has one, else its tooltip or its
// purpose). The checks walk the accessibility tree GTK builds for each
// window, the same tree the desktop's assistive technologies read.
#include <gtest/gtest.h>

#include <atk/atk.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "about/frm_about.h"
#include "app/frm_splash.h"
#include "platform/gtk_dialogs.h"
#include "tests/support/browser_fixture.h"

namespace tallpine::testing {
namespace {

struct Accessible {
    std::string path;  // roles from the window down, for messages
    AtkRole role;
    std::string name;
    bool visible;    // hidden controls (an unused second text) are not checked
    bool listEntry;  // an entry of a drop-down list, named by its text
};

std::string roleName(AtkRole role) { return atk_role_get_name(role); }

// Every object below (and including) `object`, depth first.
void walk(AtkObject* object, const std::string& path, bool inList, std::vector<Accessible>& out) {
    const AtkRole role = atk_object_get_role(object);
    const char* name = atk_object_get_name(object);
    AtkStateSet* states = atk_object_ref_state_set(object);
    const bool visible = atk_state_set_contains_state(states, ATK_STATE_VISIBLE);
    g_object_unref(states);
    const std::string here = path + "/" + roleName(role) + (name && *name ? "[" + std::string(name) + "]" : "");
    const bool listEntry = inList && (role == ATK_ROLE_MENU_ITEM || role == ATK_ROLE_TABLE_CELL);
    out.push_back({here, role, name ? name : "", visible, listEntry});
    const int n = atk_object_get_n_accessible_children(object);
    for (int i = 0; i < n; ++i) {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        if (!child) continue;
        walk(child, here, inList || role == ATK_ROLE_COMBO_BOX, out);
        g_object_unref(child);
    }
}

std::vector<Accessible> treeOf(Gtk::Widget& widget) {
    std::vector<Accessible> out;
    walk(widget.get_accessible()->gobj(), "", false, out);
    return out;
}

// Objects that only group or space other objects and that no user acts on
// or reads: they need no name. Everything else is a control.
bool isStructural(AtkRole role) {
    switch (role) {
        case ATK_ROLE_FILLER:
        case ATK_ROLE_PANEL:
        case ATK_ROLE_SEPARATOR:
        case ATK_ROLE_SCROLL_PANE:
        case ATK_ROLE_VIEWPORT:
        case ATK_ROLE_LAYERED_PANE:
            return true;
        default:
            return false;
    }
}

// The controls without a usable role or name, as paths; empty when all is
// well. The entries of the address bar's list are the addresses surfed to,
// and an empty address is an empty entry: they are read by their text.
std::vector<std::string> unnamedControls(const std::vector<Accessible>& tree) {
    std::vector<std::string> bad;
    for (const Accessible& a : tree) {
        if (!a.visible || a.listEntry) continue;
        if (a.role == ATK_ROLE_INVALID || a.role == ATK_ROLE_UNKNOWN) bad.push_back(a.path + " has no role");
        else if (!isStructural(a.role) && a.name.find_first_not_of(' ') == std::string::npos)
            bad.push_back(a.path + " has no name");
    }
    return bad;
}

// The first object with this role and name; nullptr when there is none.
const Accessible* findIn(const std::vector<Accessible>& tree, AtkRole role, const std::string& name) {
    for (const Accessible& a : tree)
        if (a.role == role && a.name == name) return &a;
    return nullptr;
}

class MainWindowAccessibility : public BrowserFixture {};

TEST_F(MainWindowAccessibility, EveryControlHasARoleAndAName) {
    show();
    const auto tree = treeOf(*window);
    EXPECT_EQ(unnamedControls(tree), std::vector<std::string>{});
    // Everything the window shows is in the tree, menus and their items
    // included (a walk that stopped early would find nothing wrong).
    EXPECT_TRUE(findIn(tree, ATK_ROLE_MENU_ITEM, "Change Background Color"));
    EXPECT_TRUE(findIn(tree, ATK_ROLE_PAGE_TAB, "Home Page"));
    EXPECT_TRUE(findIn(tree, ATK_ROLE_PUSH_BUTTON, "My 10th favorite site"));
    EXPECT_TRUE(findIn(tree, ATK_ROLE_TABLE, "Recent addresses"));
}

// Each design control by its role and name.
struct ControlCase {
    const char* control;
    std::function<Gtk::Widget&(frmBrowser&)> widget;
    AtkRole role;
    const char* name;
};
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.control; }

Gtk::Widget& toolButton(frmBrowser& w, const char* key) { return *w.toolbarEntry(key)->get_child(); }

const ControlCase kControls[] = {
    {"Window", [](frmBrowser& w) -> Gtk::Widget& { return w; }, ATK_ROLE_FRAME, "Tallpine"},
    {"Toolbar1", [](frmBrowser& w) -> Gtk::Widget& { return w.Toolbar1; }, ATK_ROLE_TOOL_BAR, "Navigation"},
    {"BackButton", [](frmBrowser& w) -> Gtk::Widget& { return toolButton(w, "back"); }, ATK_ROLE_PUSH_BUTTON,
     "Back"},
    {"ForwardButton", [](frmBrowser& w) -> Gtk::Widget& { return toolButton(w, "forward"); }, ATK_ROLE_PUSH_BUTTON,
     "Forward"},
    {"HomeButton", [](frmBrowser& w) -> Gtk::Widget& { return toolButton(w, "home"); }, ATK_ROLE_PUSH_BUTTON,
     "Home"},
    {"FavoriteButton3", [](frmBrowser& w) -> Gtk::Widget& { return toolButton(w, "three"); }, ATK_ROLE_PUSH_BUTTON,
     "My 3rd favorite site"},
    {"Label1", [](frmBrowser& w) -> Gtk::Widget& { return w.Label1; }, ATK_ROLE_LABEL, "Search the Internet:"},
    {"Text1", [](frmBrowser& w) -> Gtk::Widget& { return w.Text1; }, ATK_ROLE_TEXT, "Search the Internet:"},
    {"Command1", [](frmBrowser& w) -> Gtk::Widget& { return w.Command1; }, ATK_ROLE_PUSH_BUTTON, "Search"},
    {"Label2", [](frmBrowser& w) -> Gtk::Widget& { return w.Label2; }, ATK_ROLE_LABEL, "Location:"},
    {"Combo1", [](frmBrowser& w) -> Gtk::Widget& { return w.Combo1; }, ATK_ROLE_COMBO_BOX, "Location:"},
    {"Combo1Entry", [](frmBrowser& w) -> Gtk::Widget& { return *w.Combo1.get_entry(); }, ATK_ROLE_TEXT,
     "Location:"},
    {"Command2", [](frmBrowser& w) -> Gtk::Widget& { return w.Command2; }, ATK_ROLE_PUSH_BUTTON, "Surf"},
    {"TabStrip1", [](frmBrowser& w) -> Gtk::Widget& { return w.TabStrip1; }, ATK_ROLE_PAGE_TAB_LIST, "Site tabs"},
    {"UCmoreToolbar", [](frmBrowser& w) -> Gtk::Widget& { return w.UCmoreToolbarInner; }, ATK_ROLE_TOOL_BAR,
     "More tools"},
    {"Picture1", [](frmBrowser& w) -> Gtk::Widget& { return w.Picture1; }, ATK_ROLE_PANEL, "Page"},
    {"StatusBar1", [](frmBrowser& w) -> Gtk::Widget& { return w.StatusBar1; }, ATK_ROLE_STATUSBAR, "Status"},
    {"Panel1", [](frmBrowser& w) -> Gtk::Widget& { return w.panel(1); }, ATK_ROLE_LABEL, "Status 1"},
    {"Panel2", [](frmBrowser& w) -> Gtk::Widget& { return w.panel(2); }, ATK_ROLE_LABEL, "Status 2"},
    {"Panel3", [](frmBrowser& w) -> Gtk::Widget& { return w.panel(3); }, ATK_ROLE_LABEL, "Status 3"},
    {"MenuBar", [](frmBrowser& w) -> Gtk::Widget& { return w.menuBar; }, ATK_ROLE_MENU_BAR, "Main menu"},
    {"FileMenu", [](frmBrowser& w) -> Gtk::Widget& { return *w.menuItem("mnufile"); }, ATK_ROLE_MENU, "File"},
    {"ExitItem", [](frmBrowser& w) -> Gtk::Widget& { return *w.menuItem("mnuexit"); }, ATK_ROLE_MENU_ITEM, "Exit"},
    {"PrintItem", [](frmBrowser& w) -> Gtk::Widget& { return *w.menuItem("mnuprint"); }, ATK_ROLE_MENU_ITEM,
     "Print "},
    {"EngineItem", [](frmBrowser& w) -> Gtk::Widget& { return *w.menuItem("mnugoogle"); }, ATK_ROLE_CHECK_MENU_ITEM,
     "Google"},
};

class MainWindowControls : public BrowserFixture, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(MainWindowControls, HaveTheirRoleAndName) {
    show();
    AtkObject* object = GetParam().widget(*window).get_accessible()->gobj();
    EXPECT_EQ(roleName(atk_object_get_role(object)), roleName(GetParam().role));
    const char* name = atk_object_get_name(object);
    EXPECT_EQ(std::string(name ? name : ""), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(, MainWindowControls, ::testing::ValuesIn(kControls),
                         [](const auto& row) { return std::string(row.param.control); });

// The favourite buttons keep the name of their purpose while their tooltip,
// which changes with the stored favourite, is read as their description.
TEST_F(MainWindowAccessibility, FavoriteButtonsTellTheirTooltipAsTheirDescription) {
    show();
    AtkObject* one = toolButton(*window, "one").get_accessible()->gobj();
    EXPECT_STREQ(atk_object_get_name(one), "My favorite site");
    EXPECT_EQ(std::string(atk_object_get_description(one) ? atk_object_get_description(one) : ""),
              window->toolbarTooltip(14));
    EXPECT_FALSE(window->toolbarTooltip(14).empty());
}

TEST(SplashAccessibility, EveryControlHasARoleAndAName) {
    frmSplash splash([] {}, [] {});
    splash.show();
    const auto tree = treeOf(splash);
    EXPECT_EQ(unnamedControls(tree), std::vector<std::string>{});
    EXPECT_TRUE(findIn(tree, ATK_ROLE_LABEL, "Developed by Norvale"));
    EXPECT_EQ(std::string(atk_object_get_name(splash.get_accessible()->gobj())), "Tallpine splash");
    EXPECT_EQ(std::string(atk_object_get_name(splash.Image1.get_accessible()->gobj())), "Tallpine icon");
    splash.hide();
    pumpEvents();
}

TEST(AboutAccessibility, EveryControlHasARoleAndAName) {
    FakeWebView web;
    FakeShell shell;
    frmAbout about(web, shell, [] {});
    about.Show();
    pumpEvents();
    const auto tree = treeOf(about);
    EXPECT_EQ(unnamedControls(tree), std::vector<std::string>{});
    EXPECT_TRUE(findIn(tree, ATK_ROLE_PUSH_BUTTON, "OK"));
    EXPECT_TRUE(findIn(tree, ATK_ROLE_LABEL, "Norvale"));
    about.hide();
    pumpEvents();
}

// The message and input boxes are modal: their tree is read while they are
// open, then they are answered.
class DialogAccessibility : public ::testing::Test {
protected:
    GtkDialogs dialogs;
    std::vector<Accessible> tree;

    // Runs `open`, reads the tree of the box it opens, then closes the box.
    void whileOpen(const std::function<void()>& open) {
        Glib::signal_timeout().connect(
            [this] {
                for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
                    auto* box = dynamic_cast<Gtk::Dialog*>(w);
                    if (!box || !box->get_visible()) continue;
                    tree = treeOf(*box);
                    box->response(Gtk::RESPONSE_CANCEL);
                    return false;
                }
                return true;
            },
            20);
        open();
        pumpEvents();
    }
};

TEST_F(DialogAccessibility, MessageBoxHasItsTitleTextAndButtonNamed) {
    whileOpen([&] { dialogs.MsgBox("You're as back as you're gonna get!", "Tallpine"); });
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(unnamedControls(tree), std::vector<std::string>{});
    EXPECT_EQ(tree.front().name, "Tallpine");
    EXPECT_TRUE(findIn(tree, ATK_ROLE_LABEL, "You're as back as you're gonna get!"));
    EXPECT_TRUE(findIn(tree, ATK_ROLE_PUSH_BUTTON, "OK"));
}

TEST_F(DialogAccessibility, InputBoxNamesItsTextBoxAfterThePrompt) {
    whileOpen([&] { dialogs.InputBox("Enter the address of favorite #1", "Tallpine", "http://x.example/"); });
    ASSERT_FALSE(tree.empty());
    EXPECT_EQ(unnamedControls(tree), std::vector<std::string>{});
    EXPECT_TRUE(findIn(tree, ATK_ROLE_TEXT, "Enter the address of favorite #1"));
    EXPECT_TRUE(findIn(tree, ATK_ROLE_PUSH_BUTTON, "Cancel"));
}

}  // namespace
}  // namespace tallpine::testing
