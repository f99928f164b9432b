/*
 * Counts what the program holds and writes it as text. countsReport walks the widget tree of every
 * toplevel window through tallyWidget, adding up widgets and the rows of combo boxes and tree
 * views, then appends the live object counts. installCountsReport ties the report to SIGUSR1
 * through GLib's main loop, so each signal rewrites the whole file from the main thread.
 */
#include "platform/counts_report.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdlib>
#include <sstream>

#include "platform/core/live_counts.h"

namespace tallpine {

namespace {

struct Tally {
    long widgets = 0;
    long listRows = 0;
};

// Counts this widget, then recurses through gtk_container_forall, which also visits internal
// children such as a combo box's own parts; only the top-level rows of a model are counted.
void tallyWidget(GtkWidget* widget, gpointer data) {
    auto* tally = static_cast<Tally*>(data);
    ++tally->widgets;
    GtkTreeModel* model = nullptr;
    if (GTK_IS_COMBO_BOX(widget))
        model = gtk_combo_box_get_model(GTK_COMBO_BOX(widget));
    else if (GTK_IS_TREE_VIEW(widget))
        model = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
    if (model) tally->listRows += gtk_tree_model_iter_n_children(model, nullptr);
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), tallyWidget, data);
}

gboolean onReportAsked(gpointer file) {
    const std::string text = countsReport();
    g_file_set_contents(static_cast<const char*>(file), text.data(), static_cast<gssize>(text.size()), nullptr);
    // Keeps the handler installed, so every later SIGUSR1 rewrites the file too; the copied file
    // name lives as long as the handler.
    return G_SOURCE_CONTINUE;
}

}  // namespace

std::string countsReport() {
    Tally tally;
    GList* toplevels = gtk_window_list_toplevels();
    long windows = 0;
    for (GList* item = toplevels; item; item = item->next) {
        ++windows;
        tallyWidget(GTK_WIDGET(item->data), &tally);
    }
    g_list_free(toplevels);
    std::ostringstream out;
    out << "windows " << windows << "\nwidgets " << tally.widgets << "\nlist_rows " << tally.listRows << "\n";
    for (std::size_t i = 0; i < kCountedNames.size(); ++i)
        out << kCountedNames[i] << " " << liveCount(static_cast<Counted>(i)) << "\n";
    return out.str();
}

void installCountsReport() {
    const char* file = std::getenv("TALLPINE_COUNTS_FILE");
    if (!file || !*file) return;
    // The program's own copy: the environment may change under it.
    g_unix_signal_add(SIGUSR1, onReportAsked, g_strdup(file));
}

}  // namespace tallpine
