// The save dialog and the print preview window over GTK.
#include <gtkmm.h>

#include <algorithm>
#include <string_view>

#include "platform/core/file_names.h"
#include "platform/page_command_dialogs.h"

namespace tallpine {

namespace {

// These are the extensions given to the name for each filter when the user switches between them.
constexpr std::string_view kCompleteExtension = ".mht";
constexpr std::string_view kHtmlExtension = ".html";
// The extensions of the kinds the dialog offers: when the user picks the
// other kind, the name's extension follows if it is one of these. Any other
// dot is part of the name (a title such as "ESPN.com - NBA").
constexpr std::string_view kPageExtensions[] = {".mht", ".mhtml", ".htm", ".html"};

// Pages are shown at 96 dots per inch, scaled down to fit this width.
constexpr double kPreviewPageWidth = 600;
// Pixels between pages and around the list.
constexpr int kPageGap = 16;

// Draws one page of the preview, scaled so that its width is kPreviewPageWidth.
class PageView final : public Gtk::DrawingArea {
public:
    PageView(std::shared_ptr<const PrintPreviewPages> pages, int index)
        : pages_(std::move(pages)), index_(index), scale_(kPreviewPageWidth / std::max(1.0, pages_->width(index))) {
        set_size_request(static_cast<int>(pages_->width(index) * scale_),
                         static_cast<int>(pages_->height(index) * scale_));
        set_halign(Gtk::ALIGN_CENTER);
    }

protected:
    // The page is rendered in its own units under the scale. Restoring afterwards draws the border
    // in widget pixels; the 0.5 offset centres the 1-pixel line on pixels. Returning true ends
    // drawing for this widget.
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
        cr->save();
        cr->scale(scale_, scale_);
        pages_->render(index_, cr);
        cr->restore();
        cr->set_source_rgb(0.6, 0.6, 0.6);
        cr->set_line_width(1);
        cr->rectangle(0.5, 0.5, get_allocated_width() - 1, get_allocated_height() - 1);
        cr->stroke();
        return true;
    }

private:
    std::shared_ptr<const PrintPreviewPages> pages_;
    int index_;
    double scale_;
};

// A modal preview listing every page under a bar with Print, Close and the page count.
class PreviewWindow final : public Gtk::Window {
public:
    PreviewWindow(Gtk::Window* parent, std::shared_ptr<const PrintPreviewPages> pages, std::function<void()> print)
        : print_(std::move(print)) {
        set_title("Print Preview");
        if (parent) set_transient_for(*parent);
        set_modal(true);
        set_default_size(static_cast<int>(kPreviewPageWidth) + 80, 760);

        printButton_.set_label("_Print...");
        printButton_.set_use_underline(true);
        closeButton_.set_label("_Close");
        closeButton_.set_use_underline(true);
        pageCount_.set_text(pages->count() == 1 ? "1 page" : std::to_string(pages->count()) + " pages");
        buttons_.set_border_width(6);
        buttons_.pack_start(printButton_, Gtk::PACK_SHRINK);
        buttons_.pack_start(closeButton_, Gtk::PACK_SHRINK);
        buttons_.pack_end(pageCount_, Gtk::PACK_SHRINK);

        pageList_.set_spacing(kPageGap);
        pageList_.set_border_width(kPageGap);
        // Each PageView is owned by the box and shares the same pages.
        for (int i = 0; i < pages->count(); ++i) pageList_.pack_start(*Gtk::make_managed<PageView>(pages, i));
        scroller_.add(pageList_);
        scroller_.set_vexpand(true);

        layout_.pack_start(buttons_, Gtk::PACK_SHRINK);
        layout_.pack_start(scroller_);
        add(layout_);
        show_all_children();

        closeButton_.signal_clicked().connect([this] { hide(); });
        printButton_.signal_clicked().connect([this] {
            hide();
            // The print dialog runs after this click has been handled (and
            // not at all if the preview is gone by then).
            Glib::signal_idle().connect_once(sigc::mem_fun(*this, &PreviewWindow::print));
        });
        // Only Escape is consumed; returning false passes any other key on.
        signal_key_press_event().connect([this](GdkEventKey* key) {
            if (key->keyval != GDK_KEY_Escape) return false;
            hide();
            return true;
        });
    }

private:
    // A preview given an empty print callback just closes on Print.
    void print() {
        if (print_) print_();
    }

    std::function<void()> print_;
    Gtk::Box layout_{Gtk::ORIENTATION_VERTICAL};
    Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 6};
    Gtk::Button printButton_;
    Gtk::Button closeButton_;
    Gtk::Label pageCount_;
    Gtk::ScrolledWindow scroller_;
    Gtk::Box pageList_{Gtk::ORIENTATION_VERTICAL};
};

class GtkPageCommandDialogs final : public PageCommandDialogs {
public:
    // Returns the chosen path and whether the complete kind was picked. When the dialog is
    // cancelled or gives no path, it returns nothing.
    std::optional<SaveChoice> chooseSaveTarget(Gtk::Window* parent, const std::string& suggestedName) override {
        Gtk::FileChooserDialog dialog("Save Web Page", Gtk::FILE_CHOOSER_ACTION_SAVE);
        if (parent) dialog.set_transient_for(*parent);
        dialog.set_modal(true);
        dialog.add_button("_Cancel", Gtk::RESPONSE_CANCEL);
        dialog.add_button("_Save", Gtk::RESPONSE_ACCEPT);
        dialog.set_default_response(Gtk::RESPONSE_ACCEPT);
        dialog.set_do_overwrite_confirmation(true);

        auto complete = Gtk::FileFilter::create();
        complete->set_name("Web Page, complete (*.mht)");
        complete->add_pattern("*.mht");
        complete->add_pattern("*.mhtml");
        auto htmlOnly = Gtk::FileFilter::create();
        htmlOnly->set_name("Web Page, HTML only (*.htm;*.html)");
        htmlOnly->add_pattern("*.htm");
        htmlOnly->add_pattern("*.html");
        dialog.add_filter(complete);
        dialog.add_filter(htmlOnly);
        dialog.set_filter(complete);
        // The starting name gets the complete kind's extension, to match the filter selected just
        // above.
        dialog.set_current_name(withExtension(suggestedName, kCompleteExtension, kPageExtensions));
        // Capturing by reference is sound because the handler belongs to the dialog, which lives
        // only within this call.
        dialog.property_filter().signal_changed().connect([&] {
            const bool isComplete = dialog.get_filter() == complete;
            dialog.set_current_name(
                withExtension(dialog.get_current_name().raw(), isComplete ? kCompleteExtension : kHtmlExtension,
                              kPageExtensions));
        });

        if (dialog.run() != Gtk::RESPONSE_ACCEPT) return std::nullopt;
        const std::string path = dialog.get_filename();
        if (path.empty()) return std::nullopt;
        // Any filter other than HTML-only, including none, counts as the complete kind.
        return SaveChoice{path, dialog.get_filter() != htmlOnly};
    }

    void showPrintPreview(Gtk::Window* parent, std::shared_ptr<const PrintPreviewPages> pages,
                          std::function<void()> print) override {
        // With no pages, nothing opens and an earlier preview is left as it was.
        if (!pages || pages->count() == 0) return;
        // Assigning a new preview destroys the one shown before.
        preview_ = std::make_unique<PreviewWindow>(parent, std::move(pages), std::move(print));
        preview_->present();
    }

private:
    // The preview last shown; it stays until the next one replaces it.
    std::unique_ptr<PreviewWindow> preview_;
};

}  // namespace

std::unique_ptr<PageCommandDialogs> createGtkPageCommandDialogs() {
    return std::make_unique<GtkPageCommandDialogs>();
}

}  // namespace tallpine
