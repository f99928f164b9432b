// The address bar's drop-down list. The list is a list store shown by a tree
// view in fixed-height mode inside a pop-up window of bounded height: an
// append adds one row and never touches the others, and opening the list
// lays out only the rows that are visible.
#include "platform/widgets/address_combo.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk-a11y.h>

#include <algorithm>

#include "platform/core/list_steps.h"
#include "platform/core/scoped_flag.h"

namespace tallpine {

namespace {

// At most this many rows show at once; the rest scroll.
constexpr int kVisibleRows = 15;

// The tree view of the list, kept on the address bar's own GTK widget so
// that its accessible object can find it.
constexpr const char* kListKey = "tallpine-address-list";

// ---- Accessibility: a combo box whose list rows can be read ----
//
// Screen readers see the address bar as a combo box holding the entry (and
// the arrow button) and, as its last child, the list with one cell per
// entry, whether the list is open or not.

struct AddressComboAccessible {
    GtkContainerAccessible parent;
};
struct AddressComboAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};

GType addressComboAccessibleType();
gpointer accessibleParentClass = nullptr;

AtkObjectClass* parentAtkClass() { return ATK_OBJECT_CLASS(accessibleParentClass); }

GtkWidget* listOf(AtkObject* accessible) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    return widget ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(widget), kListKey)) : nullptr;
}

void accessibleInitialize(AtkObject* accessible, gpointer data) {
    parentAtkClass()->initialize(accessible, data);
    accessible->role = ATK_ROLE_COMBO_BOX;
}

gint accessibleChildCount(AtkObject* accessible) {
    const gint own = parentAtkClass()->get_n_children(accessible);
    return listOf(accessible) ? own + 1 : own;
}

AtkObject* accessibleChild(AtkObject* accessible, gint index) {
    const gint own = parentAtkClass()->get_n_children(accessible);
    if (index < own) return parentAtkClass()->ref_child(accessible, index);
    GtkWidget* list = listOf(accessible);
    if (index != own || !list) return nullptr;
    AtkObject* child = gtk_widget_get_accessible(list);
    atk_object_set_parent(child, accessible);
    return ATK_OBJECT(g_object_ref(child));
}

void accessibleClassInit(gpointer klass, gpointer) {
    accessibleParentClass = g_type_class_peek_parent(klass);
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->initialize = accessibleInitialize;
    atk->get_n_children = accessibleChildCount;
    atk->ref_child = accessibleChild;
}

GType addressComboAccessibleType() {
    static const GType type = g_type_register_static_simple(
        GTK_TYPE_CONTAINER_ACCESSIBLE, "TallpineAddressComboAccessible", sizeof(AddressComboAccessibleClass),
        accessibleClassInit, sizeof(AddressComboAccessible), nullptr, GTypeFlags(0));
    return type;
}

// Styled as a combo box by the theme, and known to assistive technology as
// one.
void addressComboClassInit(void* klass, void*) {
    gtk_widget_class_set_css_name(GTK_WIDGET_CLASS(klass), "combobox");
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), addressComboAccessibleType());
}

bool isEnter(guint keyval) {
    return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

// The list step of a movement key, if it is one.
bool stepOf(guint keyval, ListStep& step) {
    switch (keyval) {
        case GDK_KEY_Up: case GDK_KEY_KP_Up: step = ListStep::Previous; return true;
        case GDK_KEY_Down: case GDK_KEY_KP_Down: step = ListStep::Next; return true;
        case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: step = ListStep::PageUp; return true;
        case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: step = ListStep::PageDown; return true;
        case GDK_KEY_Home: case GDK_KEY_KP_Home: step = ListStep::First; return true;
        case GDK_KEY_End: case GDK_KEY_KP_End: step = ListStep::Last; return true;
        default: return false;
    }
}

}  // namespace

AddressCombo::AddressCombo()
    : Glib::ObjectBase("TallpineAddressCombo"),
      Glib::ExtraClassInit(addressComboClassInit),
      Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      store_(Gtk::ListStore::create(columns_)) {
    // Entry and arrow button joined as one control, as in GTK's own combo.
    linked_.get_style_context()->add_class("linked");
    entry_.get_style_context()->add_class("combo");
    entry_.set_hexpand(true);
    arrow_.get_style_context()->add_class("combo");
    arrowImage_.set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
    arrow_.add(arrowImage_);
    // The address bar is one stop for Tab: the arrow takes no focus.
    arrow_.set_can_focus(false);
    arrow_.set_focus_on_click(false);
    // Screen readers name the parts by what they do.
    arrow_.get_accessible()->set_name("Show recent addresses");
    linked_.pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
    linked_.pack_start(arrow_, Gtk::PACK_SHRINK);
    pack_start(linked_, Gtk::PACK_EXPAND_WIDGET);
    linked_.show_all();

    // The list: one text column, rows of one fixed height, no headers.
    cell_.property_ellipsize() = Pango::ELLIPSIZE_END;
    column_.pack_start(cell_, true);
    column_.add_attribute(cell_.property_text(), columns_.text);
    column_.set_title("Address");
    column_.set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    column_.set_expand(true);
    list_.append_column(column_);
    list_.set_model(store_);
    list_.set_headers_visible(false);
    list_.get_accessible()->set_name("Recent addresses");
    list_.set_fixed_height_mode(true);
    list_.set_enable_search(false);
    list_.set_hover_selection(true);
    list_.set_activate_on_single_click(true);
    list_.get_selection()->set_mode(Gtk::SELECTION_BROWSE);
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_shadow_type(Gtk::SHADOW_IN);
    scroller_.add(list_);
    scroller_.show_all();
    popup_.set_type_hint(Gdk::WINDOW_TYPE_HINT_COMBO);
    popup_.set_resizable(false);
    popup_.add(scroller_);
    g_object_set_data(G_OBJECT(gobj()), kListKey, list_.gobj());

    // A row under the pointer is highlighted as the pointer moves over it,
    // but not merely because the list opened where the pointer rests.
    list_.add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::POINTER_MOTION_MASK);
    list_.signal_enter_notify_event().connect([this](GdkEventCrossing*) { return ignoreEnter_; }, false);
    list_.signal_motion_notify_event().connect(
        [this](GdkEventMotion*) {
            ignoreEnter_ = false;
            return false;
        },
        false);
    list_.signal_row_activated().connect(
        [this](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) { choose(path.front()); });
    // With the pointer grabbed, a press anywhere but on the list's rows and
    // scroll bar arrives here: it closes the list and does nothing else.
    popup_.add_events(Gdk::BUTTON_PRESS_MASK);
    popup_.signal_button_press_event().connect([this](GdkEventButton*) {
        popdown();
        return true;
    });
    // The grab sends the keyboard's events to the pop-up too; they belong to
    // the entry, which keeps the focus while the list is open.
    popup_.add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK);
    popup_.signal_key_press_event().connect(
        [this](GdkEventKey* event) { return entry_.event(reinterpret_cast<GdkEvent*>(event)); }, false);
    popup_.signal_key_release_event().connect(
        [this](GdkEventKey* event) { return entry_.event(reinterpret_cast<GdkEvent*>(event)); }, false);
    // The pointer grab can be lost: to another program, which ends the
    // list, or when the list is reopened at once and the window system
    // reports the old grab's end late, which must not close the new list.
    popup_.signal_grab_broken_event().connect([this](GdkEventGrabBroken*) {
        Glib::signal_idle().connect_once(sigc::mem_fun(*this, &AddressCombo::keepOrLoseGrab));
        return false;
    });
    entry_.signal_changed().connect([this] {
        if (!settingText_) active_ = -1;
    });
    entry_.signal_key_press_event().connect(sigc::mem_fun(*this, &AddressCombo::onEntryKeyPress), false);
    entry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
        popdown();
        return false;
    });
    arrow_.signal_toggled().connect([this] {
        if (syncingArrow_) return;
        if (arrow_.get_active())
            popup();
        else
            popdown();
    });
    signal_unmap().connect([this] { popdown(); });
}

AddressCombo::~AddressCombo() {
    // The pop-up goes before the entry and the address bar itself, whose
    // focus and unmap signals must then no longer reach it.
    destroying_ = true;
    releasePointer();
    g_object_set_data(G_OBJECT(gobj()), kListKey, nullptr);
}

void AddressCombo::append(const Glib::ustring& text) {
    Gtk::TreeModel::Row row = *store_->append();
    row[columns_.text] = text;
}

void AddressCombo::remove_all() {
    popdown();
    store_->clear();
    active_ = -1;
}

int AddressCombo::size() const { return static_cast<int>(store_->children().size()); }

void AddressCombo::set_active(int row) {
    if (row == active_) return;
    if (row < 0 || row >= size()) {
        active_ = -1;
        return;
    }
    choose(row);
}

void AddressCombo::choose(int row) {
    if (row < 0 || row >= size()) return;
    popdown();
    const Glib::ustring text = (*store_->children()[row])[columns_.text];
    active_ = row;
    setEntryText(text);
    chosen_.emit();
}

void AddressCombo::setEntryText(const Glib::ustring& text) {
    const ScopedFlag setting(settingText_);
    entry_.set_text(text);
    entry_.set_position(-1);
}

bool AddressCombo::is_popup_shown() const { return popup_.get_visible(); }

void AddressCombo::popup() {
    auto* toplevel = dynamic_cast<Gtk::Window*>(get_toplevel());
    if (is_popup_shown() || !get_realized() || !toplevel || size() == 0) {
        const ScopedFlag syncing(syncingArrow_);
        arrow_.set_active(is_popup_shown());
        return;
    }
    const int shown = active_;
    active_ = -1;
    popup_.set_transient_for(*toplevel);
    toplevel->get_group()->add_window(popup_);
    placePopup();
    ignoreEnter_ = true;
    popup_.show();
    // The list is part of the window: it looks active when the window does.
    if (!(toplevel->get_state_flags() & Gtk::STATE_FLAG_BACKDROP)) popup_.unset_state_flags(Gtk::STATE_FLAG_BACKDROP);
    highlight(shown);
    grabPointer();
    const ScopedFlag syncing(syncingArrow_);
    arrow_.set_active(true);
}

void AddressCombo::popdown() {
    if (destroying_) return;
    if (is_popup_shown()) {
        releasePointer();
        popup_.hide();
    }
    const ScopedFlag syncing(syncingArrow_);
    arrow_.set_active(false);
}

// Below the address bar, as wide as it, a few rows high; above it when the
// screen has no room below.
void AddressCombo::placePopup() {
    int rowHeight = 0;
    if (list_.get_realized()) {
        Gdk::Rectangle area;
        list_.get_background_area(Gtk::TreeModel::Path(Gtk::TreeModel::Path::size_type(1), 0), column_, area);
        rowHeight = area.get_height();
    }
    if (rowHeight <= 0) {
        int minimum = 0, natural = 0;
        column_.cell_set_cell_data(store_, store_->children().begin(), false, false);
        cell_.get_preferred_height(list_, minimum, natural);
        int separator = 0;
        gtk_widget_style_get(GTK_WIDGET(list_.gobj()), "vertical-separator", &separator, nullptr);
        rowHeight = natural + separator;
    }
    const int rows = std::min(size(), kVisibleRows);
    const int width = std::max(get_allocated_width(), 1);
    scroller_.set_min_content_height(-1);
    scroller_.set_max_content_height(rows * rowHeight);
    scroller_.set_min_content_height(rows * rowHeight);
    scroller_.set_size_request(width, -1);
    column_.set_fixed_width(std::max(width - 2, 1));
    popup_.resize(1, 1);
    int popupHeight = 0, ignored = 0;
    popup_.get_preferred_height(ignored, popupHeight);

    int x = 0, y = 0;
    get_window()->get_origin(x, y);
    const Gtk::Allocation own = get_allocation();
    if (!get_has_window()) {
        x += own.get_x();
        y += own.get_y();
    }
    Gdk::Rectangle screen;
    get_display()->get_monitor_at_window(get_window())->get_workarea(screen);
    int top = y + own.get_height();
    if (top + popupHeight > screen.get_y() + screen.get_height() && y - popupHeight >= screen.get_y())
        top = y - popupHeight;
    const int left = std::clamp(x, screen.get_x(), std::max(screen.get_x(), screen.get_x() + screen.get_width() - width));
    popup_.move(left, top);
}

int AddressCombo::highlightedRow() const {
    auto selected = const_cast<Gtk::TreeView&>(list_).get_selection()->get_selected();
    return selected ? store_->get_path(selected).front() : -1;
}

void AddressCombo::highlight(int row) {
    if (row < 0 || row >= size()) {
        list_.get_selection()->unselect_all();
        list_.scroll_to_point(-1, 0);
        return;
    }
    const Gtk::TreeModel::Path path(Gtk::TreeModel::Path::size_type(1), row);
    list_.get_selection()->select(path);
    list_.scroll_to_row(path);
}

bool AddressCombo::onEntryKeyPress(GdkEventKey* event) {
    const guint keyval = event->keyval;
    const bool alt = (event->state & GDK_MOD1_MASK) != 0;
    const bool plain = (event->state & (GDK_MOD1_MASK | GDK_CONTROL_MASK | GDK_SHIFT_MASK)) == 0;
    const bool down = keyval == GDK_KEY_Down || keyval == GDK_KEY_KP_Down;
    const bool up = keyval == GDK_KEY_Up || keyval == GDK_KEY_KP_Up;
    if (!is_popup_shown()) {
        if ((alt && down) || keyval == GDK_KEY_F4) {
            popup();
            return true;
        }
        return plain && stepClosed(keyval);
    }
    if (event->is_modifier) return false;
    if ((alt && up) || keyval == GDK_KEY_F4 || keyval == GDK_KEY_Escape) {
        popdown();
        return true;
    }
    if (isEnter(keyval)) {
        const int row = highlightedRow();
        if (row >= 0)
            choose(row);
        else
            popdown();
        return true;
    }
    ListStep step;
    if (plain && stepOf(keyval, step)) {
        highlight(rowAfterStep(step, highlightedRow(), size(), kVisibleRows));
        return true;
    }
    // Anything else closes the list and goes on to the entry (typing, Tab).
    popdown();
    return false;
}

// In the closed address bar the arrow keys and Page Up and Page Down step
// from the active row to another one and choose it, as GTK's combo box does:
// Page Up goes to the first entry, Page Down to the last. Home and End stay
// the entry's own: they move the caret in the text being typed.
bool AddressCombo::stepClosed(guint keyval) {
    ListStep step;
    if (!stepOf(keyval, step) || step == ListStep::First || step == ListStep::Last) return false;
    if (step == ListStep::PageUp) step = ListStep::First;
    if (step == ListStep::PageDown) step = ListStep::Last;
    const int row = rowAfterStep(step, active_, size(), kVisibleRows);
    if (row >= 0 && row != active_) choose(row);
    return true;
}

// While the list is open the pointer belongs to it, so that a click outside
// closes it. The keyboard's events are handed on to the entry.
void AddressCombo::grabPointer() {
    if (!regrabPointer()) return;
    gtk_device_grab_add(GTK_WIDGET(popup_.gobj()), gdk_seat_get_pointer(grabbedSeat_), TRUE);
}

void AddressCombo::keepOrLoseGrab() {
    if (is_popup_shown() && !regrabPointer()) popdown();
}

bool AddressCombo::regrabPointer() {
    GdkWindow* window = popup_.get_window() ? popup_.get_window()->gobj() : nullptr;
    if (!window) return false;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    if (gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL_POINTING, TRUE, nullptr, nullptr, nullptr, nullptr) !=
        GDK_GRAB_SUCCESS)
        return false;
    grabbedSeat_ = seat;
    return true;
}

void AddressCombo::releasePointer() {
    if (!grabbedSeat_) return;
    gtk_device_grab_remove(GTK_WIDGET(popup_.gobj()), gdk_seat_get_pointer(grabbedSeat_));
    gdk_seat_ungrab(grabbedSeat_);
    grabbedSeat_ = nullptr;
}

}  // namespace tallpine
