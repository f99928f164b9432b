// The main window. Start reading at Form_Load (frm_browser.cpp): it restores
// every subsystem in a fixed order. The window owns every control; the
// handlers of each subsystem are defined in that subsystem's folder
// (browser/navigation, browser/search, ...), all as members of this class so
// that they keep the names the controls give them.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/commands/find_bar.h"
#include "platform/widgets/address_combo.h"
#include "browser/shell/common_dialog.h"
#include "browser/shell/layout.h"
#include "browser/shell/services.h"
#include "browser/shell/start_request.h"
#include "settings/keys.h"

namespace tallpine {

struct EngineItem;
class PageWindows;
struct DirectoryEntry;
class frmAbout;

// One panel of the status bar.
struct StatusPanel {
    Gtk::Frame frame;
    Gtk::Label label;
};

class frmBrowser : public Gtk::Window, private WebViewEvents, private PageWindowRequests {
    // First, so that every control that keeps a service (the find bar keeps
    // the web view) is made after it and goes before it.
    Services services_;

public:
    explicit frmBrowser(Services services);
    ~frmBrowser() override;

    // Loads the window if needed (running Form_Load), then shows and
    // activates it.
    void Show();
    bool loaded() const { return loaded_; }

    // ---- Window handlers (browser/shell) ----
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();

    // ---- Address bar (browser/navigation) ----
    void Combo1_GotFocus();
    void Combo1_KeyPress(int keyAscii);
    void Combo1_Click();
    void Command2_Click();
    void restoreRecentAddress();  // load step 14

    // ---- Navigation toolbar (browser/navigation) ----
    void Toolbar1_ButtonClick(std::string_view key);

    // ---- Page progress, title and status (browser/navigation) ----
    void WebBrowser1_StatusTextChange(const std::string& text) override;
    void WebBrowser1_CommandStateChange(int command, bool enabled) override;
    void WebBrowser1_DownloadBegin() override;
    void WebBrowser1_DownloadComplete() override;
    void WebBrowser1_NavigateComplete2(const std::string& address) override;
    void WebBrowser1_DocumentComplete(const std::string& address) override;
    void Timer3_Timer();

    // ---- Search (browser/search) ----
    void Command1_Click();
    void Text1_GotFocus();
    void Text1_KeyPress(int keyAscii);
    // Every engine item's Click: the item's row names its key.
    void mnuengine_Click(const EngineItem& item);
    void restoreEngine();  // load step 5

    // ---- Favourite buttons and home page (browser/favorites) ----
    // Use and edit actions of slot n; the menu entries mnuf1 ... mnuf10 and
    // mnu1 ... mnu10 and the toolbar's favourite buttons all call these.
    void mnuf_Click(int slot);
    void mnu_Click(int slot);
    void applyFavoriteTooltips();  // load step 6
    void applySearchTooltip();     // load step 7
    void mnusetmypage_Click();
    void mnuiefavorites_Click();
    void mnuaddtoiefavorites_Click();

    // ---- Site directory and tabs (browser/directory) ----
    void mnusite_Click(const DirectoryEntry& entry);
    void TabStrip1_Click();
    void setupTabs();  // load step 12

    // ---- Colour scheme (browser/appearance) ----
    void mnuchangefontcoloraddressbar_Click();
    void mnuchangebackgroundcoloraddressbar_Click();
    void mnuchangefontcolorsearchbox_Click();
    void mnuchangebackgroundcolorsearchbox_Click();
    void restoreColours();  // load step 9

    // ---- Page and file commands, Help (browser/commands) ----
    void mnuopen_Click();
    void mnusave_Click();
    void mnuprintpreview_Click();
    void mnuprint_Click();
    void mnuinternetproperties_Click();
    void mnuexit_Click();
    void mnudonate_Click();
    void mnumattrunehelp_Click();
    void mnuaboutqeldor_Click();

    // ---- Find in page (browser/commands) ----
    // Opens the find bar (or, open, takes the focus back to it) with its
    // text selected; a text left from before is searched again.
    void showFindBar();
    // Ends the search, closes the bar and gives the focus back to the page.
    void closeFindBar();
    // The next (forward) or previous match of the bar's text.
    void findAgain(bool forward);
    void findBar_Change();
    void findBar_Result(unsigned matches);
    bool findBarOpen() const { return findBar.box.get_visible(); }
    // Whether the keyboard focus is in the find bar.
    bool findBarHasFocus();

    // The toolbar extension (window-level state). Declared before the
    // controls so that it outlives them: an extension may leave buttons and
    // handlers of its own code in UCmoreToolbar after Detach, and the bar
    // must be destroyed while that code is still loaded.
    std::unique_ptr<ToolbarExtension> toolbarExtension;

    // ---- Controls, with their design names ----
    Gtk::Box root{Gtk::ORIENTATION_VERTICAL};
    Gtk::MenuBar menuBar;
    Gtk::Layout client;  // the client area; children sit at design places
    Gtk::Toolbar Toolbar1;
    Gtk::Label Label1;
    Gtk::Entry Text1;
    Gtk::Button Command1;
    Gtk::Label Label2;
    AddressCombo Combo1;
    Gtk::Button Command2;
    Gtk::Notebook TabStrip1;
    std::vector<std::string> tabTargets;  // each tab's Tag
    Gtk::Box UCmoreToolbar;
    Gtk::Toolbar UCmoreToolbarInner;  // the first child of UCmoreToolbar
    Gtk::Layout Picture1;
    FindBar findBar{services_.web, [this] { Form_Resize(); }};  // inside Picture1, below the web view
    Gtk::Box StatusBar1;
    StatusPanel panels[3];
    sigc::connection Timer3;
    std::map<std::string, Glib::RefPtr<Gdk::Pixbuf>, std::less<>> ImageList1;

    // ---- Window-level state ----
    bool firstActivation = false;
    // What the command line asked for; set before Show. The first
    // activation opens its address instead of the home page, or tells the
    // user why it could not.
    StartRequest startWith;
    std::unique_ptr<ShellUIHelper> shellHelper;
    // toolbarExtension is declared above the controls, which it outlives.

    // ---- Windows the pages open, and full screen (browser/shell) ----
    // The windows the pages opened, while they are open.
    std::unique_ptr<PageWindows> pageWindows;
    // Whether the page fills the screen, the window's bars hidden.
    bool pageIsFullScreen() const { return fullScreen_; }

    // ---- Helpers for handlers and tests ----
    WebView& WebBrowser1() { return services_.web; }
    Settings settings() const { return Settings(services_.settings); }
    Dialogs& dialogs() { return services_.dialogs; }
    Shell& shell() { return services_.shell; }

    // Menu items by control name; nullptr when there is no such item.
    Gtk::MenuItem* menuItem(std::string_view name) const;
    // A menu tick set by the program, without running the item's Click.
    void setChecked(std::string_view name, bool checked);
    bool isChecked(std::string_view name) const;
    // Toolbar1 entry by position (counted from 1) or by key.
    Gtk::ToolItem* toolbarEntry(int position) const;
    Gtk::ToolItem* toolbarEntry(std::string_view key) const;
    // The tooltip entry n shows. Gtk::ToolItem::set_tooltip_text puts it on
    // the entry's inner button, so it is read from there.
    std::string toolbarTooltip(int position) const;
    // The window's default button (Command1 or Command2).
    Gtk::Widget* defaultButton() { return get_default_widget(); }
    // Status bar panel n (1 to 3).
    Gtk::Label& panel(int n) { return panels[n - 1].label; }
    // The sizes last applied by the layout, in twips.
    const FollowingSizes& followingSizes() const { return sizes_; }
    // Tabs: select tab n (1 based) as the user would, raising Click.
    void selectTab(int n);

    // Adds a menu item with its control name and caption ("-" for a
    // separator, "&" marking the mnemonic) to a menu.
    Gtk::MenuItem& addMenuItem(Gtk::MenuShell& menu, std::string_view name, std::string_view caption,
                               std::function<void()> onClick, bool visible = true, bool checkable = false);
    // The submenu of a top-level or nested item created with addMenuItem.
    Gtk::Menu& submenuOf(std::string_view name);

    // Load-step order, for tests: each step's number as it runs.
    std::vector<int> loadStepsRun;
    // For tests: runs as each load step starts, with the step's number; a
    // test makes step n fail by throwing from it.
    std::function<void(int step)> beforeLoadStep;
    // For tests: the layout has yet to run for the client area's latest
    // size.
    bool layoutPending() const { return pendingResize_.connected(); }

private:
    // Each subsystem connects the signals of the controls it owns; the
    // constructor calls these once, after the controls and menus exist.
    void wireNavigation();   // browser/navigation
    void wireSearch();       // browser/search
    void wireFavorites();    // browser/favorites
    void wireDirectory();    // browser/directory
    void wireAppearance();   // browser/appearance
    void wireCommands();     // browser/commands
    void wireShortcuts();    // browser/commands/shortcuts_ui.cpp: the keyboard accelerators

    void createControls();
    void createMenus();
    // Menus filled by their subsystems.
    void createFileMenu(Gtk::Menu& menu);  // browser/shell (items of several subsystems)
    void createDirectoryMenus();           // browser/directory: nflcom ... Fan Forums
    void createEngineMenu(Gtk::Menu& menu);  // browser/search
    void createFavoriteMenus(Gtk::Menu& edit, Gtk::Menu& use);  // browser/favorites
    void createHelpMenu(Gtk::Menu& menu);  // browser/commands
    void createFindBar();                  // browser/commands: inside Picture1
    void createToolbar();
    void createStatusBar();
    void nameForAssistiveTechnology();
    void placeAt(Gtk::Widget& w, int left, int top, int width, int height);
    void startStep(int step);
    void applyToolbarPictures();  // load step 10
    void placeOnScreen();         // load step 13
    void runGuarded(int step, const std::function<void()>& action);
    void onClientAllocate(Gtk::Allocation& allocation);
    bool onDeleteEvent(GdkEventAny* event);
    void closeOtherWindows();
    // The page's requests (PageWindowRequests).
    void openPageWindow(std::unique_ptr<WebView>& view) override;
    bool pageFullScreen(bool full) override;

    bool loaded_ = false;
    bool unloading_ = false;
    bool updatingTicks_ = false;
    bool settingUpTabs_ = false;  // the tab set-up selects tabs without opening them
    sigc::connection tabSwitch_;  // TabStrip1's switch-page, cut before the tabs go
    FollowingSizes sizes_;
    int lastClientWidth_ = -1;
    int lastClientHeight_ = -1;
    sigc::connection pendingResize_;
    sigc::connection startProblem_;
    bool fullScreen_ = false;
    // The bars and boxes full screen hid, to be shown again as they were.
    std::vector<Gtk::Widget*> hiddenForFullScreen_;  // the message about a malformed command line
    std::map<std::string, Gtk::MenuItem*, std::less<>> menuItems_;
    std::vector<Gtk::ToolItem*> toolItems_;
    std::vector<std::string> toolKeys_;

public:
    std::unique_ptr<frmAbout> about;  // the About window, while it is open
    // The window's dialog control (colours and Open); declared after
    // services_, whose dialog host it uses.
    CommonDialog CommonDialog1{services_.commonDialogs};
};

}  // namespace tallpine
