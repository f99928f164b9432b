// Small helpers the program's three windows share for their controls: a
// control placed and sized in twips on a fixed container, the labels' font,
// and the character code a key press types.
#pragma once

#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include "platform/core/twips.h"

namespace tallpine {

// Puts `w` on `container` (a Gtk::Fixed or Gtk::Layout) at a design place,
// with its design size, all in twips.
template <typename Container>
void placeInTwips(Container& container, Gtk::Widget& w, int left, int top, int width, int height) {
    container.put(w, twipsToPixels(left), twipsToPixels(top));
    w.set_size_request(twipsToPixels(width), twipsToPixels(height));
}

// A label's font as the windows give it: Arial (or its metric twin, then any
// sans-serif face) at a size in points, and its style.
struct LabelFont {
    double points = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    const char* colour = nullptr;  // a CSS colour for the text; nullptr keeps the theme's
};
void setLabelFont(Gtk::Label& label, const LabelFont& font);

// Taking the keyboard focus leaves the entry's text and selection as they
// were; GTK would otherwise select the whole text when the focus comes by
// Tab. Commands that mean to select (Ctrl+L in the address bar) select
// after taking the focus, as before.
void keepSelectionOnFocus(Gtk::Entry& entry);

// The character code a key press types, as the key handlers take it: Enter
// is a carriage return (13), Backspace, Tab and Escape their control codes
// (8, 9, 27), Ctrl with a letter the letter's control code. Keys that type
// nothing (arrows, function keys, modifiers alone, Alt or Super with any
// key, Enter and Escape included) give 0.
int keyAscii(unsigned keyval, unsigned modifierState);

}  // namespace tallpine
