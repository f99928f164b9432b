// The splash window, the program's start-up object.
#pragma once

#include <gtkmm.h>

#include <functional>

namespace tallpine {

class frmSplash : public Gtk::Window {
public:
    static constexpr int kWaitPasses = 7500;

    // showMain shows the main window (running its load step). pass is one
    // pass of the splash wait; tests hand in one that counts the passes and
    // acts between them.
    explicit frmSplash(std::function<void()> showMain, std::function<void()> pass = &frmSplash::DoEvents);

    // The start-up sequence: show, wait 7500 passes, show the main window,
    // unload.
    void Form_Load();
    // A character key unloads the splash at once; the wait still runs out.
    void Form_KeyPress(int keyAscii);
    void unload();
    bool unloaded() const { return unloaded_; }

    // One pass of the wait: every window event pending at that moment.
    static void DoEvents();

    Gtk::Fixed layout;
    Gtk::Image Image2;
    Gtk::Label Label1;
    Gtk::Label Label2;
    Gtk::Image Image1;

private:
    bool on_key_press_event(GdkEventKey* event) override;

    std::function<void()> showMain_;
    std::function<void()> pass_;
    bool unloaded_ = false;
};

}  // namespace tallpine
