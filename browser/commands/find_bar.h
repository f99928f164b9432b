// The find bar: a row of its own below a page, closed until Ctrl+F or F3
// opens it. Typing searches as you go; Enter and the Next button find the
// next match, Shift+Enter and Previous the one before; Escape (the window's
// keys, while the focus is in the bar) and the close button close it. The
// engine counts the matches of each search and the bar shows the count
// (find_texts.h). The main window and each window a page opens have one,
// each over its own page.
#pragma once

#include <gtkmm.h>

#include <functional>

#include "platform/web_view.h"

namespace tallpine {

// The bar's controls, by what they show.
struct FindBarControls {
    Gtk::Box box{Gtk::ORIENTATION_HORIZONTAL};
    Gtk::Label label;  // "Find:"
    Gtk::Entry entry;
    Gtk::Button previous;
    Gtk::Button next;
    Gtk::Label result;  // "3 matches", "Not found"
    Gtk::Button close;
};

class FindBar : public FindBarControls {
public:
    // `relayout` runs when the bar opens or closes, for a window that makes
    // room for it by hand; the bar is closed until show().
    FindBar(WebView& web, std::function<void()> relayout);
    ~FindBar();
    FindBar(const FindBar&) = delete;
    FindBar& operator=(const FindBar&) = delete;

    // Opens the bar (or, open, takes the focus back to it) with its text
    // selected; a text left from before is searched again.
    void show();
    // Ends the search, closes the bar and gives the focus back to the page.
    void closeBar();
    // The next (forward) or previous match of the bar's text.
    void again(bool forward);
    void change();
    void showResult(unsigned matches);
    bool open() const { return box.get_visible(); }
    // Whether the keyboard focus of `window` is in the bar.
    bool hasFocus(const Gtk::Window& window) const;

private:
    WebView& web_;
    std::function<void()> relayout_;
};

}  // namespace tallpine
