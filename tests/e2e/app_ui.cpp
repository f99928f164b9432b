/*
 * Drives and reads the running program through the accessibility bus. AppUi finds the program's
 * application node among the desktop's children by process id, and Element wraps one accessible
 * object with a reference it owns, answering names, text, states and actions. Lookups walk the
 * tree depth first, matching role and name with mnemonic ampersands removed. They skip menus and
 * web documents unless those are wanted. Queries that go through application() first drain the
 * GLib main context, so the cached tree reflects the program's latest change events. Keys and
 * pointer clicks are sent as synthetic screen-level events rather than as actions on an object.
 */
#include "tests/e2e/app_ui.h"

#include <X11/Xlib.h>
#include <atspi/atspi.h>

#include "tests/support/poll.h"

namespace tallpine::testing {

namespace {

// Atspi is set up once per test process, before the first question.
void ensureInit() {
    // A function-local static's initialiser runs only on the first call, so atspi_init runs once
    // however many AppUis and key presses ask for it.
    static const bool done = [] {
        atspi_init();
        return true;
    }();
    (void)done;
}

// Takes ownership of a string libatspi allocated: copies it, frees it, and turns null into the
// empty text, so callers never test for null.
std::string takeString(gchar* s) {
    std::string out = s ? s : "";
    g_free(s);
    return out;
}

// Role::Any maps to ATSPI_ROLE_INVALID, which no real node carries; roleMatches deals with Any
// before reaching this. The final return covers values outside the listed enumerators.
AtspiRole atspiRole(Role role) {
    switch (role) {
        case Role::Any: return ATSPI_ROLE_INVALID;
        case Role::Application: return ATSPI_ROLE_APPLICATION;
        case Role::Frame: return ATSPI_ROLE_FRAME;
        case Role::Window: return ATSPI_ROLE_WINDOW;
        case Role::PushButton: return ATSPI_ROLE_PUSH_BUTTON;
        case Role::Label: return ATSPI_ROLE_LABEL;
        case Role::Text: return ATSPI_ROLE_TEXT;
        case Role::ComboBox: return ATSPI_ROLE_COMBO_BOX;
        case Role::Menu: return ATSPI_ROLE_MENU;
        case Role::MenuItem: return ATSPI_ROLE_MENU_ITEM;
        case Role::CheckMenuItem: return ATSPI_ROLE_CHECK_MENU_ITEM;
        case Role::PageTab: return ATSPI_ROLE_PAGE_TAB;
        case Role::ToolBar: return ATSPI_ROLE_TOOL_BAR;
        case Role::TableCell: return ATSPI_ROLE_TABLE_CELL;
        case Role::Link: return ATSPI_ROLE_LINK;
    }
    return ATSPI_ROLE_INVALID;
}

bool roleMatches(AtspiRole actual, Role wanted) {
    if (wanted == Role::Any) return true;
    // GTK reports an entry as "text" or "entry" depending on its version.
    if (wanted == Role::Text) return actual == ATSPI_ROLE_TEXT || actual == ATSPI_ROLE_ENTRY;
    return actual == atspiRole(wanted);
}

bool isMenuRole(Role r) { return r == Role::Menu || r == Role::MenuItem || r == Role::CheckMenuItem; }

// "&Set My Home Page" names the item "Set My Home Page".
std::string withoutMnemonic(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // A single & is dropped and a doubled && keeps one &: "Fish && &Chips" becomes "Fish &
        // Chips"; a trailing lone & is dropped too.
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Depth-first search. Menus are only entered when a menu is wanted, and the
// page's own content (a web document) only when a link is: both are large
// and slow to walk.
template <typename Match>
void walk(AtspiAccessible* node, Role wanted, const Match& match, bool& stop, int depth = 0) {
    // The depth limit of 40 ends the search on a tree deeper than that, or one that loops back on
    // itself; nodes below it are never matched.
    if (stop || depth > 40) return;
    const int n = atspi_accessible_get_child_count(node, nullptr);
    for (int i = 0; i < n && !stop; ++i) {
        // Each child comes with a reference this loop owns and drops at the end of the iteration;
        // a match that keeps the node must take its own reference.
        AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, nullptr);
        if (!child) continue;
        const AtspiRole role = atspi_accessible_get_role(child, nullptr);
        // A match sets stop, so the remaining siblings and every enclosing loop end at their next
        // check: the first match in depth-first order wins, and a matched node's children are not
        // searched.
        if (match(child, role)) {
            stop = true;
        } else {
            const bool menu = role == ATSPI_ROLE_MENU_BAR || role == ATSPI_ROLE_MENU;
            const bool document = role == ATSPI_ROLE_DOCUMENT_WEB || role == ATSPI_ROLE_DOCUMENT_FRAME;
            // For example, with wanted PushButton a menu bar is not entered; with Any everything
            // is entered except web documents.
            if ((!menu || isMenuRole(wanted) || wanted == Role::Any) && (!document || wanted == Role::Link))
                walk(child, wanted, match, stop, depth + 1);
        }
        g_object_unref(child);
    }
}

// Searches below root, excluding root itself. It compares the name, or the description when
// byDescription is set, with text; mnemonics are stripped only for names. It returns an empty
// Element when nothing matches.
Element findIn(AtspiAccessible* root, Role wanted, std::string_view text, bool byDescription) {
    Element found;
    if (!root) return found;
    const std::string target = byDescription ? std::string(text) : withoutMnemonic(text);
    bool stop = false;
    walk(root, wanted, [&](AtspiAccessible* a, AtspiRole role) {
        if (!roleMatches(role, wanted)) return false;
        const std::string value = takeString(byDescription ? atspi_accessible_get_description(a, nullptr)
                                                           : atspi_accessible_get_name(a, nullptr));
        if (value != target) return false;
        // Element takes its own reference here, because walk unrefs the child right after the
        // match returns.
        found = Element(a);
        return true;
    }, stop);
    return found;
}

// Dispatches every pending event on the default context without blocking; this is how libatspi's
// cache receives the program's change events.
void processEvents() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

}  // namespace

// ---- Element ----

Element::Element(AtspiAccessible* object) : object_(object) {
    // An Element holds one reference for its lifetime. A null object makes an empty element, whose
    // queries return empty text or false.
    if (object_) g_object_ref(object_);
}
Element::Element(const Element& other) : Element(other.object_) {}
Element& Element::operator=(const Element& other) {
    if (this != &other) {
        // Referencing the new object before releasing the old keeps it alive when both wrap the
        // same object.
        if (other.object_) g_object_ref(other.object_);
        if (object_) g_object_unref(object_);
        object_ = other.object_;
    }
    return *this;
}
Element::~Element() {
    if (object_) g_object_unref(object_);
}

std::string Element::name() const { return object_ ? takeString(atspi_accessible_get_name(object_, nullptr)) : ""; }
std::string Element::description() const {
    return object_ ? takeString(atspi_accessible_get_description(object_, nullptr)) : "";
}
std::string Element::roleName() const {
    return object_ ? takeString(atspi_accessible_get_role_name(object_, nullptr)) : "";
}

// Candidates are tried in order and the first match wins; since Text also accepts ENTRY, an entry
// reports Role::Text. Unlisted roles give Any.
Role Element::role() const {
    if (!object_) return Role::Any;
    const AtspiRole r = atspi_accessible_get_role(object_, nullptr);
    for (Role candidate : {Role::Application, Role::Frame, Role::Window, Role::PushButton, Role::Label, Role::Text,
                           Role::ComboBox, Role::Menu, Role::MenuItem, Role::CheckMenuItem, Role::PageTab,
                           Role::ToolBar, Role::TableCell, Role::Link})
        if (roleMatches(r, candidate)) return candidate;
    return Role::Any;
}

std::string Element::text() const {
    if (!object_) return "";
    AtspiText* t = atspi_accessible_get_text_iface(object_);
    // Objects without a text interface answer with their name, so a label or button reads as its
    // caption.
    if (!t) return name();
    const int n = atspi_text_get_character_count(t, nullptr);
    std::string out = takeString(atspi_text_get_text(t, 0, n, nullptr));
    g_object_unref(t);
    return out;
}

namespace {
// The state set is a fresh object per call and is released here; a null object or a failed call
// reads as lacking the state.
bool hasState(AtspiAccessible* a, AtspiStateType state) {
    if (!a) return false;
    AtspiStateSet* set = atspi_accessible_get_state_set(a);
    const bool has = set && atspi_state_set_contains(set, state);
    if (set) g_object_unref(set);
    return has;
}
}  // namespace

bool Element::isShowing() const { return hasState(object_, ATSPI_STATE_SHOWING); }
bool Element::isSensitive() const { return hasState(object_, ATSPI_STATE_SENSITIVE); }
bool Element::isChecked() const { return hasState(object_, ATSPI_STATE_CHECKED); }
bool Element::isSelected() const { return hasState(object_, ATSPI_STATE_SELECTED); }

bool Element::setText(std::string_view text) const {
    if (!object_) return false;
    AtspiEditableText* e = atspi_accessible_get_editable_text_iface(object_);
    if (!e) return false;
    const bool ok = atspi_editable_text_set_text_contents(e, std::string(text).c_str(), nullptr);
    g_object_unref(e);
    return ok;
}

bool Element::doAction(std::string_view action) const {
    if (!object_) return false;
    AtspiAction* a = atspi_accessible_get_action_iface(object_);
    if (!a) return false;
    bool ok = false;
    const int n = atspi_action_get_n_actions(a, nullptr);
    // With an empty name each action is tried in order until one succeeds; with a name, only
    // actions of exactly that name are tried.
    for (int i = 0; i < n && !ok; ++i)
        if (action.empty() || takeString(atspi_action_get_action_name(a, i, nullptr)) == action)
            ok = atspi_action_do_action(a, i, nullptr);
    g_object_unref(a);
    return ok;
}

bool Element::click() const { return doAction(""); }

bool Element::focus() const {
    if (!object_) return false;
    AtspiComponent* c = atspi_accessible_get_component_iface(object_);
    if (!c) return false;
    const bool ok = atspi_component_grab_focus(c, nullptr);
    g_object_unref(c);
    return ok;
}

std::vector<Element> Element::children() const {
    std::vector<Element> out;
    if (!object_) return out;
    const int n = atspi_accessible_get_child_count(object_, nullptr);
    for (int i = 0; i < n; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(object_, i, nullptr);
        if (!child) continue;
        // The vector's Element takes its own reference before the loop's reference is dropped.
        out.emplace_back(child);
        g_object_unref(child);
    }
    return out;
}

Element Element::find(Role role, std::string_view name) const { return findIn(object_, role, name, false); }
Element Element::findByDescription(Role role, std::string_view description) const {
    return findIn(object_, role, description, true);
}

std::vector<Element> Element::findAll(Role role) const {
    std::vector<Element> out;
    if (!object_) return out;
    bool stop = false;
    // The match always returns false, so the walk visits every node it may enter, and matches
    // nested inside other matches are collected too.
    walk(object_, role, [&](AtspiAccessible* a, AtspiRole r) {
        if (roleMatches(r, role)) out.emplace_back(a);
        return false;
    }, stop);
    return out;
}

// ---- AppUi ----

AppUi::AppUi(pid_t pid) : pid_(pid) { ensureInit(); }

Element AppUi::application() const {
    // Names, states and children are cached in this process and kept up to
    // date by the program's change events, which arrive here only while
    // events are processed. (Turning the cache off is no way out: libatspi
    // then deadlocks handling an event that arrives during a call.)
    processEvents();
    // Desktop 0 is the only one libatspi offers.
    AtspiAccessible* desktop = atspi_get_desktop(0);
    Element found;
    const int n = atspi_accessible_get_child_count(desktop, nullptr);
    for (int i = 0; i < n && !found; ++i) {
        AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
        if (!app) continue;
        // The first application whose process id equals the run's pid is taken. An empty Element
        // means the program has not yet registered with the bus.
        if (static_cast<pid_t>(atspi_accessible_get_process_id(app, nullptr)) == pid_) found = Element(app);
        g_object_unref(app);
    }
    g_object_unref(desktop);
    return found;
}

Element AppUi::mainWindow() const {
    for (const Element& window : application().children()) {
        if (window.role() != Role::Frame) continue;
        const std::string name = window.name();
        // Only a frame named exactly "Tallpine" or starting with "Tallpine - " counts, so frames
        // such as the About window are passed over.
        if (name == "Tallpine" || name.rfind("Tallpine - ", 0) == 0) return window;
    }
    return {};
}

bool AppUi::waitForMainWindow(std::chrono::milliseconds timeout) {
    return waitUntil([&] { return static_cast<bool>(mainWindow()); }, timeout);
}

std::string AppUi::caption() const { return mainWindow().name(); }

Element AppUi::find(Role role, std::string_view name) const { return application().find(role, name); }
Element AppUi::findByDescription(Role role, std::string_view description) const {
    return application().findByDescription(role, description);
}

Element AppUi::waitFind(Role role, std::string_view name, std::chrono::milliseconds timeout) const {
    Element found;
    // The assignment inside the condition keeps the last lookup, so on timeout an empty Element
    // comes back.
    waitUntil([&] { return static_cast<bool>(found = find(role, name)); }, timeout);
    return found;
}

Element AppUi::menuItem(const std::vector<std::string>& path) const {
    Element level;
    bool stop = false;
    const Element window = mainWindow();
    // Searching with Role::Menu lets the walk enter menus; the match takes the first menu bar
    // under the main window.
    walk(window.get(), Role::Menu, [&](AtspiAccessible* a, AtspiRole r) {
        if (r != ATSPI_ROLE_MENU_BAR) return false;
        level = Element(a);
        return true;
    }, stop);
    // Each caption selects a direct child by name, mnemonic removed. A caption with no such child
    // empties level, and the next step returns an empty Element.
    for (const std::string& caption : path) {
        if (!level) return {};
        const std::string wanted = withoutMnemonic(caption);
        Element next;
        for (const Element& child : level.children())
            if (child.name() == wanted) {
                next = child;
                break;
            }
        level = next;
    }
    return level;
}

bool AppUi::activateMenu(const std::vector<std::string>& path) const {
    const Element item = menuItem(path);
    return item && item.click();
}

bool AppUi::clickButton(std::string_view captionOrTooltip) const {
    Element button = find(Role::PushButton, captionOrTooltip);
    // A caption is tried first, then the tooltip, which the toolbar buttons carry as their
    // description.
    if (!button) button = findByDescription(Role::PushButton, captionOrTooltip);
    return button && button.click();
}

bool AppUi::clickWithPointer(const Element& control) {
    if (!control) return false;
    AtspiComponent* component = atspi_accessible_get_component_iface(control.get());
    if (!component) return false;
    AtspiRect* box = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
    g_object_unref(component);
    if (!box) return false;
    // Centre of the on-screen box: x 100 with width 51 gives 100 + 25 = 125. "b1c" clicks button 1
    // there.
    const glong x = box->x + box->width / 2;
    const glong y = box->y + box->height / 2;
    g_free(box);
    return atspi_generate_mouse_event(x, y, "b1c", nullptr);
}

bool AppUi::setText(std::string_view entryName, std::string_view text) const {
    const Element entry = find(Role::Text, entryName);
    if (!entry) return false;
    // The focus result is ignored, so the text is still set when focus fails.
    entry.focus();
    return entry.setText(text);
}

std::string AppUi::text(std::string_view name) const {
    // An entry first: the label beside it has the same name.
    Element element = find(Role::Text, name);
    // Any role is the fallback for status panels and labels without an entry of that name.
    if (!element) element = find(Role::Any, name);
    return element.text();
}

std::string AppUi::tooltip(Role role, std::string_view name) const { return find(role, name).description(); }

bool AppUi::pressKey(std::string_view keysymName) {
    ensureInit();
    // The name is an X keysym name such as "Return" or "F4"; an unknown name gives NoSymbol and no
    // event is sent.
    const KeySym sym = XStringToKeysym(std::string(keysymName).c_str());
    if (sym == NoSymbol) return false;
    return atspi_generate_keyboard_event(static_cast<glong>(sym), nullptr, ATSPI_KEY_SYM, nullptr);
}

bool AppUi::typeText(std::string_view text) {
    ensureInit();
    // ATSPI_KEY_STRING types the whole string, so the keycode argument goes unused.
    return atspi_generate_keyboard_event(0, std::string(text).c_str(), ATSPI_KEY_STRING, nullptr);
}

bool AppUi::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    return pollUntil(
        [&] {
            // Events are drained before each check, so the condition reads state updated by the
            // program's latest change events.
            processEvents();
            return condition();
        },
        timeout, std::chrono::milliseconds(25));
}

}  // namespace tallpine::testing
