// Downloads as the user sees them: a save dialog for each file a page starts
// downloading, and a small "Downloads" window listing each file with its
// progress. The window appears when the first download starts and stays
// until the user closes it.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <map>
#include <memory>

#include "platform/downloads.h"

namespace tallpine {

class GtkDownloads final : public Downloads {
public:
    GtkDownloads();
    ~GtkDownloads() override;
    // The window the save dialog is modal over.
    void setParent(Gtk::Window* parent) { parent_ = parent; }

    std::string SaveAs(const std::string& suggestedName) override;
    void DownloadStarted(int id, const std::string& name, const std::string& path) override;
    void DownloadProgress(int id, double fraction, std::uint64_t bytes) override;
    void DownloadFinished(int id) override;
    void DownloadFailed(int id, const std::string& reason) override;

    // The progress window (built when first needed) and one download's row,
    // for tests.
    Gtk::Window& window() { return parts().window; }
    struct Row {
        Gtk::Box box{Gtk::ORIENTATION_VERTICAL, 2};
        Gtk::Label name;
        Gtk::ProgressBar bar;
        Gtk::Label state;  // "Saving to ...", "12 KB", "Done", "Failed: ..."
    };
    const Row* row(int id) const;

private:
    // Most sessions download nothing, so the window is only built for the
    // first download rather than at every start.
    struct Parts {
        Parts();
        Gtk::Window window;
        Gtk::ScrolledWindow scroller;
        Gtk::Box list{Gtk::ORIENTATION_VERTICAL, 8};
    };
    Parts& parts();
    Row& rowFor(int id);

    Gtk::Window* parent_ = nullptr;
    std::unique_ptr<Parts> parts_;
    std::map<int, std::unique_ptr<Row>> rows_;
};

}  // namespace tallpine
