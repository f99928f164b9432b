/*
 * Builds a label's Pango attributes from a LabelFont, keeps an entry's caret and selection across
 * a focus grab, and turns a key press into the character code the key handlers take. The focus
 * helper pairs a handler that runs before GTK's own with one that runs after it, both sharing one
 * saved record.
 */
#include "platform/widgets/controls.h"

#include <gdk/gdkkeysyms.h>
#include <gdkmm/rgba.h>
#include <pangomm/attrlist.h>

#include <memory>

namespace tallpine {

void setLabelFont(Gtk::Label& label, const LabelFont& font) {
    Pango::AttrList attrs;
    auto family = Pango::Attribute::create_attr_family("Arial,Liberation Sans,Sans");
    // Pango sizes are in 1/PANGO_SCALE points (1024), so 8.25 points becomes 8448.
    auto size = Pango::Attribute::create_attr_size(static_cast<int>(font.points * PANGO_SCALE));
    attrs.insert(family);
    attrs.insert(size);
    if (font.bold) {
        auto weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_BOLD);
        attrs.insert(weight);
    }
    if (font.italic) {
        auto style = Pango::Attribute::create_attr_style(Pango::STYLE_ITALIC);
        attrs.insert(style);
    }
    if (font.underline) {
        auto line = Pango::Attribute::create_attr_underline(Pango::UNDERLINE_SINGLE);
        attrs.insert(line);
    }
    if (font.colour) {
        // The CSS string is parsed here; the _u getters give 0 to 65535, the range Pango's
        // foreground takes.
        const Gdk::RGBA rgba(font.colour);
        auto fg = Pango::Attribute::create_attr_foreground(static_cast<guint16>(rgba.get_red_u()),
                                                           static_cast<guint16>(rgba.get_green_u()),
                                                           static_cast<guint16>(rgba.get_blue_u()));
        attrs.insert(fg);
    }
    label.set_attributes(attrs);
}

void keepSelectionOnFocus(Gtk::Entry& entry) {
    // The selection is read before GTK's own grab-focus handler runs and put
    // back after it.
    struct Bounds {
        int start = 0;
        int end = 0;
        int cursor = 0;
    };
    // Shared, so both handlers see one record and it lives as long as their connections.
    auto saved = std::make_shared<Bounds>();
    entry.signal_grab_focus().connect(
        [&entry, saved] {
            // A start of -1 marks that there was no selection, only a caret.
            if (!entry.get_selection_bounds(saved->start, saved->end)) saved->start = saved->end = -1;
            saved->cursor = entry.get_position();
        },
        false);
    entry.signal_grab_focus().connect(
        [&entry, saved] {
            if (saved->start >= 0) {
                entry.select_region(saved->start, saved->end);
            } else {
                // Collapsing at the saved caret undoes any select-all the default handler made.
                entry.select_region(saved->cursor, saved->cursor);
                entry.set_position(saved->cursor);
            }
        },
        true);
}

int keyAscii(unsigned keyval, unsigned modifierState) {
    // Alt or Super with any key is a command for a menu or the desktop, and
    // types nothing: Alt+Enter and Alt+Escape as much as Alt+A.
    if (modifierState & (GDK_MOD1_MASK | GDK_SUPER_MASK)) return 0;
    switch (keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
        case GDK_KEY_ISO_Enter:
            return 13;
        case GDK_KEY_BackSpace:
            return 8;
        case GDK_KEY_Tab:
        case GDK_KEY_KP_Tab:
            return 9;
        case GDK_KEY_Escape:
            return 27;
        default:
            break;
    }
    const guint32 ch = gdk_keyval_to_unicode(keyval);
    if (modifierState & GDK_CONTROL_MASK) {
        // Ctrl+C and Ctrl+c both give 3 ('c' - 'a' + 1).
        if (ch >= 'a' && ch <= 'z') return static_cast<int>(ch - 'a' + 1);
        if (ch >= 'A' && ch <= 'Z') return static_cast<int>(ch - 'A' + 1);
        return 0;
    }
    // Control characters, DEL and keyvals with no Unicode character (0) type nothing.
    if (ch < 32 || ch == 127) return 0;
    return static_cast<int>(ch);
}

}  // namespace tallpine
