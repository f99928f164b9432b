// The least any program on this engine can do: one GTK 3 window holding one
// WebKitWebView that loads the address given on the command line and shows
// the page title as the window title. The benchmark measures Tallpine
// against it. With --sandbox first, its page process runs in the engine's
// sandbox, turned on before the view is made, as in Tallpine. With --stdin it
// also takes commands on its standard input, one a line: "back", "forward",
// or an address to load (the benchmark's soak drives it so). With
// --title-when-loaded it shows the title once the page has loaded, as
// Tallpine's caption does, instead of as soon as it is known. With
// --hold-window MS it starts its page process at once but shows its window
// and asks for the page only MS milliseconds later, as Tallpine does after
// its splash; what that order costs the bare engine is then measured apart
// from the cost of Tallpine's own windows. With --busy MS as well, its UI
// thread then computes for MS milliseconds before it returns to its main
// loop, a stand-in for the work a program does while its page process
// starts.
//   bare_shell [--sandbox] [--stdin] [--title-when-loaded] [--hold-window MS [--busy MS]] [ADDRESS]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>

struct Shown {
    GtkWidget* window;
    GtkWidget* view;
    const char* address;
};

static void showAndLoad(const Shown& shown) {
    gtk_widget_show_all(shown.window);
    if (shown.address) webkit_web_view_load_uri(WEBKIT_WEB_VIEW(shown.view), shown.address);
}

static gboolean onCommand(GIOChannel* channel, GIOCondition, gpointer view) {
    gchar* line = nullptr;
    gsize length = 0;
    if (g_io_channel_read_line(channel, &line, &length, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
        g_free(line);
        return G_SOURCE_REMOVE;
    }
    g_strchomp(line);
    if (std::strcmp(line, "back") == 0)
        webkit_web_view_go_back(WEBKIT_WEB_VIEW(view));
    else if (std::strcmp(line, "forward") == 0)
        webkit_web_view_go_forward(WEBKIT_WEB_VIEW(view));
    else if (*line)
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), line);
    g_free(line);
    return G_SOURCE_CONTINUE;
}

static void onLoaded(WebKitWebView* view, WebKitLoadEvent event, gpointer window) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    const char* title = webkit_web_view_get_title(view);
    gtk_window_set_title(GTK_WINDOW(window), title ? title : "");
}

static void onTitle(WebKitWebView* view, GParamSpec*, gpointer window) {
    const char* title = webkit_web_view_get_title(view);
    gtk_window_set_title(GTK_WINDOW(window), title ? title : "");
}

int main(int argc, char* argv[]) {
    gtk_init(&argc, &argv);
    int first = 1;
    if (argc > first && std::strcmp(argv[first], "--sandbox") == 0) {
        webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
        ++first;
    }
    const bool commands = argc > first && std::strcmp(argv[first], "--stdin") == 0;
    if (commands) ++first;
    const bool whenLoaded = argc > first && std::strcmp(argv[first], "--title-when-loaded") == 0;
    if (whenLoaded) ++first;
    int holdMs = 0;
    if (argc > first + 1 && std::strcmp(argv[first], "--hold-window") == 0) {
        holdMs = std::atoi(argv[first + 1]);
        first += 2;
    }
    int busyMs = 0;
    if (holdMs > 0 && argc > first + 1 && std::strcmp(argv[first], "--busy") == 0) {
        busyMs = std::atoi(argv[first + 1]);
        first += 2;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1144, 828);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    if (whenLoaded)
        g_signal_connect(view, "load-changed", G_CALLBACK(onLoaded), window);
    else
        g_signal_connect(view, "notify::title", G_CALLBACK(onTitle), window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    if (commands) {
        GIOChannel* input = g_io_channel_unix_new(0);
        g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP), onCommand, view);
        g_io_channel_unref(input);
    }
    static Shown shown{window, view, argc > first ? argv[first] : nullptr};
    if (holdMs > 0) {
        // Any request to the page starts its process now.
        webkit_web_view_send_message_to_page(WEBKIT_WEB_VIEW(view), webkit_user_message_new("bare.start", nullptr),
                                             nullptr, nullptr, nullptr);
        g_timeout_add(static_cast<guint>(holdMs), [](gpointer) {
            showAndLoad(shown);
            return G_SOURCE_REMOVE;
        }, nullptr);
        const gint64 end = g_get_monotonic_time() + gint64{busyMs} * 1000;
        volatile unsigned long turns = 0;
        while (g_get_monotonic_time() < end) turns = turns + 1;
    } else {
        showAndLoad(shown);
    }
    gtk_main();
    return 0;
}
