// Pictures shipped inside the program: the program icon and the toolbar's
// picture list.
#pragma once

#include <gdkmm/pixbuf.h>

#include <string_view>

namespace tallpine {

// The program icon, 32 x 32.
Glib::RefPtr<Gdk::Pixbuf> programIcon();
// A toolbar picture by its ImageList1 key ("left" ... "ten"), 32 x 32; null
// for an unknown key.
Glib::RefPtr<Gdk::Pixbuf> toolbarPicture(std::string_view key);
// The About window's picture, 150 x 40.
Glib::RefPtr<Gdk::Pixbuf> aboutPicture();
// The pointing-hand pointer's image, 32 x 32, fingertip at column 12, row 1.
Glib::RefPtr<Gdk::Pixbuf> handPointerPicture();

}  // namespace tallpine
