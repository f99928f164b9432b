// The address bar's editable drop-down list: an entry, an arrow button and a
// pop-up list below them. It does what GTK's combo box with an entry does for
// the address bar, but stays fast however long the list grows: appending an
// entry costs the same with one entry or tens of thousands, and the pop-up
// shows a few rows at a time over a list that only draws what is visible.
//
// Keys in the entry: Alt+Down or F4 opens the list; while it is open Up,
// Down, Page Up, Page Down, Home and End move within it, Enter chooses, and
// Escape, Alt+Up or F4 close it. While it is closed the arrow keys step
// through the entries, each step a choice (Page Up and Page Down to the ends);
// Home and End move the caret in the text. A click on a row chooses it.
#pragma once

#include <gtkmm.h>
#include <glibmm/extraclassinit.h>

namespace tallpine {

class AddressCombo : public Glib::ExtraClassInit, public Gtk::Box {
public:
    AddressCombo();
    ~AddressCombo() override;

    Gtk::Entry* get_entry() { return &entry_; }
    const Gtk::Entry* get_entry() const { return &entry_; }
    Glib::ustring get_entry_text() const { return entry_.get_text(); }

    // The list, in the order the entries were appended; duplicates are kept.
    void append(const Glib::ustring& text);
    void remove_all();
    int size() const;
    // One text column (column 0) per row, for reading the list.
    Glib::RefPtr<Gtk::TreeModel> get_model() const { return store_; }

    // The row the entry's text was chosen from, or -1 once the text has
    // changed any other way (typed, or set by the program).
    int get_active_row_number() const { return active_; }
    // Chooses a row as the user would (its text goes into the entry and
    // signal_chosen fires), unless it is the active row already; -1 only
    // forgets the active row.
    void set_active(int row);

    // Opening the list forgets the active row, so that choosing the same
    // entry again is a new choice. Needs the address bar on screen.
    void popup();
    void popdown();
    bool is_popup_shown() const;

    // A row was chosen; the entry already holds its text.
    sigc::signal<void()>& signal_chosen() { return chosen_; }

private:
    void choose(int row);
    void setEntryText(const Glib::ustring& text);
    bool onEntryKeyPress(GdkEventKey* event);
    bool stepClosed(guint keyval);
    int highlightedRow() const;
    void highlight(int row);
    void placePopup();
    void grabPointer();
    bool regrabPointer();
    void keepOrLoseGrab();
    void releasePointer();

    struct Columns : Gtk::TreeModelColumnRecord {
        Columns() { add(text); }
        Gtk::TreeModelColumn<Glib::ustring> text;
    };

    Columns columns_;
    Glib::RefPtr<Gtk::ListStore> store_;
    Gtk::Box linked_{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Entry entry_;
    Gtk::ToggleButton arrow_;
    Gtk::Image arrowImage_;
    Gtk::Window popup_{Gtk::WINDOW_POPUP};
    Gtk::ScrolledWindow scroller_;
    Gtk::TreeView list_;
    Gtk::TreeViewColumn column_;
    Gtk::CellRendererText cell_;
    int active_ = -1;
    bool settingText_ = false;     // the entry's text comes from a choice
    bool syncingArrow_ = false;    // the arrow button is set to match the list
    GdkSeat* grabbedSeat_ = nullptr;
    sigc::signal<void()> chosen_;
    bool destroying_ = false;
    bool ignoreEnter_ = false;  // the pointer has not moved since the list opened
};

}  // namespace tallpine
