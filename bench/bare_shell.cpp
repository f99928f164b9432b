// The least any program on this engine can do: one GTK 3 window holding one
// WebKitWebView that loads the address given on the command line and shows
// the page title as the window title. The benchmark measures Tallpine
// against it. With --sandbox first, its page process runs in the engine's
// sandbox, turned on before the view is made, as in Tallpine.
//   bare_shell [--sandbox] [ADDRESS]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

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
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1144, 828);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "notify::title", G_CALLBACK(onTitle), window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    if (argc > first) webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[first]);
    gtk_main();
    return 0;
}
