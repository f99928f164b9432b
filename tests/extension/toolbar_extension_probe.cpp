// A stand-in toolbar extension for the tests: a loadable module with the
// class id's file name that appends each call it receives, with its
// arguments, to the file named by TALLPINE_TEST_EXTENSION_LOG:
//     attach <window pointer> <object pointer>
//     enable <number>
//     detach
//     button destroyed
//     unloaded
// Like many a real extension it puts a button of its own into the bar it is
// given, with handlers in its own code, and leaves them there after Detach:
// the bar has to be gone before the program unloads the module, or GTK calls
// into code that is no longer mapped when the bar is destroyed. The last two
// lines tell the test in which order that happened.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtk/gtk.h>

#include "platform/toolbar_extension_abi.h"

namespace {

void record(const char* format, ...) __attribute__((format(printf, 1, 2)));

void record(const char* format, ...) {
    const char* path = std::getenv("TALLPINE_TEST_EXTENSION_LOG");
    if (!path) return;
    FILE* log = std::fopen(path, "a");
    if (!log) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fputc('\n', log);
    std::fclose(log);
}

void clicked(GtkToolButton*, gpointer) { record("clicked"); }
void destroyed(GtkWidget*, gpointer) { record("button destroyed"); }

void attach(void* window, void* object) {
    record("attach %p %p", window, object);
    if (!GTK_IS_TOOLBAR(window)) return;
    GtkToolItem* button = gtk_tool_button_new(nullptr, "Probe");
    g_signal_connect(button, "clicked", G_CALLBACK(clicked), nullptr);
    g_signal_connect(button, "destroy", G_CALLBACK(destroyed), nullptr);
    gtk_toolbar_insert(GTK_TOOLBAR(window), button, -1);
    gtk_widget_show(GTK_WIDGET(button));
}
void enable(int enable) { record("enable %d", enable); }
void detach() { record("detach"); }

const TallpineToolbarExtension kOperations{attach, enable, detach};

__attribute__((destructor)) void unloaded() { record("unloaded"); }

}  // namespace

extern "C" __attribute__((visibility("default"))) const TallpineToolbarExtension* tallpine_toolbar_extension(
    const char* interfaceId) {
    // Only the interface this module implements.
    if (!interfaceId || std::strcmp(interfaceId, "D8DADF97-E94E-48DA-BC5F-FA249CBE4452") != 0) return nullptr;
    return &kOperations;
}
