// The About window.
#pragma once

#include <gtkmm.h>

namespace tallpine {

class frmAbout : public Gtk::Window {
public:
    frmAbout() = default;
};

}  // namespace tallpine
