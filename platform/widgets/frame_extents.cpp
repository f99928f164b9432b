#include "platform/widgets/frame_extents.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace tallpine {

namespace {

// _NET_FRAME_EXTENTS as the window manager last set it: left, right, top,
// bottom (CARDINAL[4]).
std::optional<FrameExtents> readFrameExtents(Display* display, ::Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                          &after, &data);
    std::optional<FrameExtents> extents;
    if (status == Success && type == XA_CARDINAL && format == 32 && count == 4 && data) {
        // Format 32 comes back as longs, whatever their size.
        const auto* v = reinterpret_cast<const long*>(data);
        extents = FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                               static_cast<int>(v[3])};
    }
    if (data) XFree(data);
    return extents;
}

}  // namespace

std::optional<FrameExtents> frameExtents(Gtk::Window& window) {
    GdkScreen* screen = window.get_screen() ? window.get_screen()->gobj() : nullptr;
    if (!screen || !GDK_IS_X11_SCREEN(screen)) return std::nullopt;
    // Without a window manager that can answer there is no frame to ask
    // about, and the window is left as it was (not realised early).
    const bool canAsk =
        gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS"));
    const bool managed =
        gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"));
    if (!canAsk && !managed) return std::nullopt;
    gtk_widget_realize(GTK_WIDGET(window.gobj()));
    GdkWindow* gdkWindow = window.get_window() ? window.get_window()->gobj() : nullptr;
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow)) return std::nullopt;
    GdkDisplay* gdkDisplay = gdk_window_get_display(gdkWindow);
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    const ::Window xid = GDK_WINDOW_XID(gdkWindow);
    const Atom property = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_FRAME_EXTENTS");

    gdk_x11_display_error_trap_push(gdkDisplay);
    // A window the window manager already frames has its extents set.
    std::optional<FrameExtents> extents = readFrameExtents(display, xid, property);
    // A window of fixed size gets a different frame (openbox, for one, gives
    // it no handle to resize it by, a few pixels less at the bottom), and the
    // window manager goes by the size hints it finds on the window. GTK sets
    // them only as it shows the window, so they are set here as they will be.
    if (!extents && !window.get_resizable()) {
        Gtk::Requisition minimum, natural;
        window.get_preferred_size(minimum, natural);
        GdkGeometry fixed{};
        fixed.min_width = fixed.max_width = natural.width;
        fixed.min_height = fixed.max_height = natural.height;
        gdk_window_set_geometry_hints(gdkWindow, &fixed,
                                      static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    }
    // GTK's own frame extents equal the client size until the window manager
    // has taken the window, so the window manager itself is asked, when it
    // says it can answer (no window manager, no answer).
    if (!extents && canAsk) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = xid;
        request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_REQUEST_FRAME_EXTENTS");
        request.xclient.format = 32;
        const ::Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(screen));
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        // The answer is a property on the window; GDK's event queue is left
        // alone and the property is read until it is there.
        const gint64 deadline = g_get_monotonic_time() + G_USEC_PER_SEC;
        while (!extents && g_get_monotonic_time() < deadline) {
            XSync(display, False);
            extents = readFrameExtents(display, xid, property);
            if (!extents) g_usleep(2000);
        }
    }
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return extents;
}

}  // namespace tallpine
