// The dialogs the web view shows for its page commands: where to save the
// page, and the print preview window. The GTK implementation shows real
// windows (gtk_page_command_dialogs.cpp); tests answer them.
#pragma once

#include <cairomm/context.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Gtk {
class Window;
}

namespace tallpine {

// Where to save the page, and how: the complete page as one file (images
// and styles included), or its HTML alone.
struct SaveChoice {
    std::string path;
    bool completePage = true;
};

// The pages of a page as they will print.
class PrintPreviewPages {
public:
    virtual ~PrintPreviewPages() = default;
    virtual int count() const = 0;
    // Size of page `index` (from 0) in points (1/72 inch).
    virtual double width(int index) const = 0;
    virtual double height(int index) const = 0;
    // Draws page `index` on white paper, one unit per point.
    virtual void render(int index, const Cairo::RefPtr<Cairo::Context>& cr) const = 0;
};

class PageCommandDialogs {
public:
    virtual ~PageCommandDialogs() = default;
    // A modal save dialog proposing `suggestedName`. Nothing on Cancel.
    virtual std::optional<SaveChoice> chooseSaveTarget(Gtk::Window* parent, const std::string& suggestedName) = 0;
    // Shows the pages in a preview window, modal over `parent`, from which
    // the user can print (running `print`) or close. Returns at once.
    virtual void showPrintPreview(Gtk::Window* parent, std::shared_ptr<const PrintPreviewPages> pages,
                                  std::function<void()> print) = 0;
};

std::unique_ptr<PageCommandDialogs> createGtkPageCommandDialogs();

}  // namespace tallpine
