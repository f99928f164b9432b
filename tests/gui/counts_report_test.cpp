// The counts report the soak benchmark reads to find leaks: what it counts
// follows what the program holds, and SIGUSR1 writes it to the named file.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <signal.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "platform/counts_report.h"
#include "platform/gobject_ptr.h"
#include "tests/support/wait.h"

namespace tallpine {
namespace {

// Reads the report as whitespace-separated name and value pairs. Reading stops at the first value
// that is not a number, and a name given twice keeps its last value.
std::map<std::string, long> parse(const std::string& report) {
    std::map<std::string, long> values;
    std::istringstream in(report);
    std::string name;
    long value = 0;
    while (in >> name >> value) values[name] = value;
    return values;
}

// Each call builds a fresh report, so a test can take a snapshot before and another after and
// compare them figure by figure.
std::map<std::string, long> counts() { return parse(countsReport()); }

TEST(CountsReport, NamesEveryFigure) {
    const auto values = counts();
    // Only the presence of each name is checked, not its value. On failure the whole report is
    // printed so the missing name can be seen in context.
    for (const char* name : {"windows", "widgets", "list_rows", "signal_connections", "main_loop_sources",
                             "downloads", "permission_requests"})
        EXPECT_TRUE(values.count(name)) << name << " missing from:\n" << countsReport();
}

// The record and its one text column are statics shared by every store built from them. The size
// check stops a second call from adding the column again.
Gtk::TreeModelColumnRecord& columns() {
    static Gtk::TreeModelColumnRecord record;
    static Gtk::TreeModelColumn<Glib::ustring> text;
    if (!record.size()) record.add(text);
    return record;
}

// The combo's rows and the list's rows are counted alike.
TEST(CountsReport, WidgetsAndListRowsFollowTheWindows) {
    const auto before = counts();
    {
        Gtk::Window window;
        Gtk::Box box;
        Gtk::ComboBoxText combo(true);
        for (const char* row : {"a", "b", "c"}) combo.append(row);
        box.add(combo);
        auto rows = Gtk::ListStore::create(columns());
        for (int i = 0; i < 2; ++i) rows->append();
        Gtk::TreeView list(rows);
        box.add(list);
        window.add(box);
        const auto during = counts();
        // The window, and the combo's list as a window of its own.
        EXPECT_GT(during.at("windows"), before.at("windows"));
        // The window, the box, the combo and the combo's own parts.
        EXPECT_GT(during.at("widgets"), before.at("widgets") + 3);
        // The list rows grow by five: the combo's three appended rows plus the two rows appended
        // to the list store.
        EXPECT_EQ(during.at("list_rows"), before.at("list_rows") + 5);
    }
    // The widgets were destroyed as the block ended. Pumping events lets any destruction still
    // queued on the main loop finish before the counts are compared with the snapshot.
    testing::pumpEvents();
    const auto after = counts();
    EXPECT_EQ(after.at("windows"), before.at("windows"));
    EXPECT_EQ(after.at("widgets"), before.at("widgets"));
    EXPECT_EQ(after.at("list_rows"), before.at("list_rows"));
}

// Returning G_SOURCE_CONTINUE keeps the source alive until its owner removes it, so it stays
// counted for as long as the IdleSource holds it.
gboolean keepGoing(gpointer) { return G_SOURCE_CONTINUE; }
// Tells the IdleSource passed as data that it has run, then returns G_SOURCE_REMOVE so the main
// loop drops the source itself.
gboolean runOnce(gpointer source) {
    static_cast<IdleSource*>(source)->ran();
    return G_SOURCE_REMOVE;
}

TEST(CountsReport, ConnectionsAndSourcesAreCountedWhileHeld) {
    const auto before = counts();
    GObjectPtr<GObject> object(G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr)));
    {
        SignalHandler handler = connectSignal(object.get(), "notify", G_CALLBACK(+[] {}), nullptr);
        // After the move exactly one connection is counted, so moving a handler neither adds a
        // count nor drops one.
        SignalHandler moved = std::move(handler);
        EXPECT_EQ(counts().at("signal_connections"), before.at("signal_connections") + 1);
        moved.disconnect();
        EXPECT_EQ(counts().at("signal_connections"), before.at("signal_connections"));
        SignalHandler again = connectSignal(object.get(), "notify", G_CALLBACK(+[] {}), nullptr);
        EXPECT_EQ(counts().at("signal_connections"), before.at("signal_connections") + 1);
    }
    // `again` left its scope without an explicit disconnect, so its destruction must have released
    // the connection.
    EXPECT_EQ(counts().at("signal_connections"), before.at("signal_connections"));

    {
        IdleSource cancelled;
        cancelled.post(keepGoing, nullptr);
        cancelled.postAfter(60000, keepGoing, nullptr);  // replaces the first
        EXPECT_EQ(counts().at("main_loop_sources"), before.at("main_loop_sources") + 1);
    }
    // Destroying an IdleSource that still holds a pending timeout must remove that timeout from
    // the count.
    EXPECT_EQ(counts().at("main_loop_sources"), before.at("main_loop_sources"));

    IdleSource ranOut;
    ranOut.postAfter(1, runOnce, &ranOut);
    // The main loop runs until the 1 ms timeout fires and runOnce clears the pending state. The
    // ASSERT stops the test if that never happens.
    ASSERT_TRUE(testing::pumpUntil([&] { return !ranOut.pending(); })) << "the timeout never ran";
    // A source that removed itself by returning G_SOURCE_REMOVE must no longer be counted.
    EXPECT_EQ(counts().at("main_loop_sources"), before.at("main_loop_sources"));
}

TEST(CountsReport, WrittenToTheNamedFileWhenAskedBySigusr1) {
    // g_dir_make_tmp replaces the XXXXXX with a unique suffix, so parallel runs never share a
    // report file.
    gchar* folder = g_dir_make_tmp("tallpine-counts-XXXXXX", nullptr);
    const std::string file = std::string(folder) + "/counts";
    g_free(folder);
    // The variable is set only around installCountsReport, so the file name must be read at
    // installation, not when the signal arrives.
    setenv("TALLPINE_COUNTS_FILE", file.c_str(), 1);
    installCountsReport();
    unsetenv("TALLPINE_COUNTS_FILE");
    // raise delivers SIGUSR1 to this process. The test then runs the main loop until the file
    // exists, rather than looking for it at once.
    raise(SIGUSR1);
    EXPECT_TRUE(testing::pumpUntil([&] { return g_file_test(file.c_str(), G_FILE_TEST_EXISTS) != 0; }));
    gchar* text = nullptr;
    ASSERT_TRUE(g_file_get_contents(file.c_str(), &text, nullptr, nullptr)) << "no report in " << file;
    const auto written = parse(text);
    g_free(text);
    // Only two of the figures are checked, as evidence that the written file holds the same report
    // format.
    EXPECT_GT(written.count("widgets"), 0u);
    EXPECT_GT(written.count("signal_connections"), 0u);
}

}  // namespace
}  // namespace tallpine
