// The colours of the address bar and the search box: the four File-menu
// commands that choose them and the restore step of the load. Which command
// sets which property under which key is the kColourSettings table
// (colour_scheme.h); the handlers only differ by their row.
#include <exception>

#include "browser/appearance/colour_scheme.h"
#include "browser/shell/frm_browser.h"

namespace tallpine {

namespace {

// The address bar's colours are those of the entry inside the combo box.
Gtk::Widget& colourTarget(frmBrowser& w, ColourControl control) {
    if (control == ColourControl::Combo1) return *w.Combo1.get_entry();
    return w.Text1;
}

// The sheets colour the entry's own node only ("entry"), never the nodes
// inside it: the selection keeps the theme's highlight whatever colours the
// user chose.
//
// The boxes are black text (and caret) on white by design, whatever the
// desktop's theme, dark ones included. That sheet sits just below the
// user's choices, so a choice wins and a stored "0" background (which
// restores nothing) leaves the box white.
void applyDesignColours(Gtk::Widget& widget) {
    auto css = Gtk::CssProvider::create();
    css->load_from_data("entry { color: #000000; caret-color: #000000; background-color: #ffffff; "
                        "background-image: none; }");
    widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION - 1);
}

// Each property has one style sheet of its own on the widget, replaced at
// each choice, so that the text colour and the background never overwrite
// each other. The sheet lives as long as the widget.
void applyColour(Gtk::Widget& widget, ColourProperty property, ColourValue colour) {
    using Holder = Glib::RefPtr<Gtk::CssProvider>;
    const Glib::Quark quark(property == ColourProperty::ForeColor ? "tallpine-forecolor" : "tallpine-backcolor");
    auto* holder = static_cast<Holder*>(widget.get_data(quark));
    if (!holder) {
        holder = new Holder(Gtk::CssProvider::create());
        widget.set_data(quark, holder, [](void* data) { delete static_cast<Holder*>(data); });
        widget.get_style_context()->add_provider(*holder, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    const std::string css = cssColour(colour);
    if (property == ColourProperty::ForeColor)
        (*holder)->load_from_data("entry { color: " + css + "; caret-color: " + css + "; }");
    else
        (*holder)->load_from_data("entry { background-color: " + css + "; background-image: none; }");
}

void chooseColour(frmBrowser& w, ColourCommand command) {
    const ColourSetting& row = colourSetting(command);
    CommonDialog& dialog = w.CommonDialog1;
    dialog.CancelError = true;
    // From here on any failure, Cancel included, ends the command silently;
    // what was already done stays done.
    try {
        dialog.Flags = cdlCCRGBInit;
        dialog.ShowColor();
        applyColour(colourTarget(w, row.control), row.property, dialog.Color);
        w.settings().write(row.key, std::to_string(dialog.Color));
    } catch (const std::exception&) {
    }
}

}  // namespace

// The commands come from the File menu's table; the dialog is a member of
// the window. What is left is the boxes' designed colours.
void frmBrowser::wireAppearance() {
    for (ColourControl control : {ColourControl::Combo1, ColourControl::Text1})
        applyDesignColours(colourTarget(*this, control));
}

void frmBrowser::mnuchangefontcoloraddressbar_Click() {
    chooseColour(*this, ColourCommand::mnuchangefontcoloraddressbar);
}
void frmBrowser::mnuchangebackgroundcoloraddressbar_Click() {
    chooseColour(*this, ColourCommand::mnuchangebackgroundcoloraddressbar);
}
void frmBrowser::mnuchangefontcolorsearchbox_Click() {
    chooseColour(*this, ColourCommand::mnuchangefontcolorsearchbox);
}
void frmBrowser::mnuchangebackgroundcolorsearchbox_Click() {
    chooseColour(*this, ColourCommand::mnuchangebackgroundcolorsearchbox);
}

// Each of the four steps stands on its own: a value that is missing or not
// a number leaves that one property as designed and the next step still
// runs.
void frmBrowser::restoreColours() {
    for (const ColourSetting& row : kColourSettings) {
        try {
            const std::string stored = settings().read(row.key, restoreDefault(row, CommonDialog1.Color));
            if (const auto colour = restoredColour(row, stored))
                applyColour(colourTarget(*this, row.control), row.property, *colour);
        } catch (const std::exception&) {
        }
    }
}

}  // namespace tallpine
