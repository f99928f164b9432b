// The About window: the product's name and version, its maker, a trademark
// notice and a few links. Modeless; the main window creates it from the Help
// menu, keeps at most one, and lets it go when it unloads. Start reading at
// Show and Form_Load (frm_about.cpp).
#pragma once

#include <gtkmm.h>

#include <functional>

#include "platform/shell.h"
#include "platform/web_view.h"

namespace tallpine {

class frmAbout : public Gtk::Window {
public:
    // The program-wide mouse pointer: the default, or the custom pointer (the
    // pointing hand) while the mail link is being opened.
    static constexpr int kDefaultPointer = 0;
    static constexpr int kCustomPointer = 99;
    // The pointing hand's hot spot: the fingertip in its 32 x 32 image.
    static constexpr int kHandHotSpotX = 12;
    static constexpr int kHandHotSpotY = 1;

    // web: the main window's web view, where the links open the product site.
    // shell: opens the mail link. unload: called when the window unloads itself
    // (OK, or closed through its frame), so that its owner can let it go.
    frmAbout(WebView& web, Shell& shell, std::function<void()> unload);

    // Runs the load step the first time, then shows the window modeless and
    // brings it forward.
    void Show();
    bool loaded() const { return loaded_; }

    // ---- Handlers ----
    void Form_Load();
    void cmdOK_Click();
    void Label1_Click();
    void Lblme_Click();
    void Image1_Click();
    void imgsei_Click(int index);
    void Label2_Click();

    // ---- Controls, with their design names ----
    Gtk::Fixed layout;
    Gtk::Label lblTitle;
    Gtk::Label lblVersion;
    Gtk::Label Label3;
    Gtk::Label Label1;
    Gtk::Label Lblme;
    Gtk::Label Label4;
    Gtk::Label Label2;  // the trademark notice
    Gtk::Image Image1;
    Gtk::Image imgsei;
    Gtk::Button cmdOK;
    Gtk::DrawingArea Line1;
    // The clickable controls sit in event boxes, which take the clicks and
    // carry the pointer shown over them.
    Gtk::EventBox Label1Area, LblmeArea, Label4Area, Label2Area, Image1Area, imgseiArea;

    // The program-wide mouse pointer (kDefaultPointer or kCustomPointer).
    int MousePointer() const { return mousePointer_; }
    // The pointing hand, once the window is realized.
    Glib::RefPtr<Gdk::Cursor> handPointer() const { return hand_; }

private:
    void place(Gtk::Widget& w, int left, int top, int width, int height);
    void placeClickable(Gtk::EventBox& area, Gtk::Widget& w, int left, int top, int width, int height, bool hand,
                        std::function<void()> onClick);
    void setMousePointer(int pointer);
    void openProductSite();
    void unload();
    bool on_delete_event(GdkEventAny* event) override;

    WebView& web_;
    Shell& shell_;
    std::function<void()> unload_;
    bool loaded_ = false;
    int mousePointer_ = kDefaultPointer;
    Glib::RefPtr<Gdk::Cursor> hand_;
};

}  // namespace tallpine
