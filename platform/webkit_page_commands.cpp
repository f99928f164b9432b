// Save as: the engine writes the complete page as one MHTML file, or the
// page's own HTML as it was received.
// Print: GTK's print dialog over the engine's print operation.
// Print preview: the engine prints the page, without a dialog, to a PDF file
// through GTK's file printer; the pages are read back with poppler and shown
// in the preview window, from which the user can print for real.
// With nothing loaded each command is refused and nothing shows.
#include "platform/webkit_page_commands.h"

#include <glib/gstdio.h>
#include <gmodule.h>
#include <gtk/gtkunixprint.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>
#include <poppler.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "platform/core/file_names.h"
#include "platform/gobject_ptr.h"
#include "platform/web_view.h"
#include "platform/webkit_toplevel.h"

namespace tallpine {

namespace {

// GTK's file printer, found by its kind rather than by its name, which
// depends on the user's language.
gboolean findFilePrinter(GtkPrinter* printer, gpointer data) {
    GtkPrintBackend* backend = gtk_printer_get_backend(printer);
    const bool isFileBackend = backend && g_str_equal(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile");
    if (!isFileBackend) return FALSE;
    *static_cast<std::string*>(data) = gtk_printer_get_name(printer);
    return TRUE;
}

std::string filePrinterName() {
    std::string name;
    gtk_enumerate_printers(findFilePrinter, &name, nullptr, TRUE);
    return name;
}

// A file name proposed for the page: its title made safe as a file name,
// or "page".
std::string suggestedName(WebKitWebView* view) {
    const char* title = webkit_web_view_get_title(view);
    return safeFileName(title ? title : "", "page");
}

// Poppler is only needed for a print preview, so it is loaded then instead
// of with the program: it brings its own libraries (PDF, NSS, image formats)
// that would otherwise be loaded and relocated at every start.
struct Poppler {
    decltype(&poppler_document_new_from_bytes) documentNewFromBytes = nullptr;
    decltype(&poppler_document_get_n_pages) documentPageCount = nullptr;
    decltype(&poppler_document_get_page) documentPage = nullptr;
    decltype(&poppler_page_render) pageRender = nullptr;
    decltype(&poppler_page_get_size) pageSize = nullptr;

    // The library's functions, or null when it cannot be loaded.
    static const Poppler* get() {
        static const Poppler* const loaded = load();
        return loaded;
    }

private:
    static const Poppler* load() {
        GModule* module = g_module_open(TALLPINE_POPPLER_LIBRARY, GModuleFlags(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
        if (!module) return nullptr;
        static Poppler functions;
        const bool found = symbol(module, "poppler_document_new_from_bytes", functions.documentNewFromBytes) &&
                           symbol(module, "poppler_document_get_n_pages", functions.documentPageCount) &&
                           symbol(module, "poppler_document_get_page", functions.documentPage) &&
                           symbol(module, "poppler_page_render", functions.pageRender) &&
                           symbol(module, "poppler_page_get_size", functions.pageSize);
        if (!found) {
            g_module_close(module);
            return nullptr;
        }
        g_module_make_resident(module);
        return &functions;
    }
    template <typename Function>
    static bool symbol(GModule* module, const char* name, Function& function) {
        gpointer address = nullptr;
        if (!g_module_symbol(module, name, &address) || !address) return false;
        function = reinterpret_cast<Function>(address);
        return true;
    }
};

class PopplerPages final : public PrintPreviewPages {
public:
    PopplerPages(const Poppler& poppler, PopplerDocument* document) : poppler_(poppler), document_(document) {
        for (int i = 0; i < poppler_.documentPageCount(document); ++i)
            pages_.emplace_back(poppler_.documentPage(document, i));
    }
    int count() const override { return static_cast<int>(pages_.size()); }
    double width(int index) const override { return size(index).first; }
    double height(int index) const override { return size(index).second; }
    void render(int index, const Cairo::RefPtr<Cairo::Context>& cr) const override {
        cr->save();
        cr->set_source_rgb(1, 1, 1);
        cr->rectangle(0, 0, width(index), height(index));
        cr->fill();
        poppler_.pageRender(pages_.at(static_cast<std::size_t>(index)).get(), cr->cobj());
        cr->restore();
    }

private:
    std::pair<double, double> size(int index) const {
        double w = 0, h = 0;
        poppler_.pageSize(pages_.at(static_cast<std::size_t>(index)).get(), &w, &h);
        return {w > 0 ? w : 1, h > 0 ? h : 1};
    }
    const Poppler& poppler_;
    GObjectPtr<PopplerDocument> document_;
    std::vector<GObjectPtr<PopplerPage>> pages_;
};

// Reads the printed file into memory and removes it at once, so that no
// temporary file outlives the preview.
std::shared_ptr<const PrintPreviewPages> readPrintedPages(const std::string& path) {
    gchar* read = nullptr;
    gsize length = 0;
    g_file_get_contents(path.c_str(), &read, &length, nullptr);
    GCharPtr contents(read);
    g_remove(path.c_str());
    if (!contents || length == 0) return nullptr;
    const Poppler* poppler = Poppler::get();
    if (!poppler) return nullptr;
    std::unique_ptr<GBytes, void (*)(GBytes*)> bytes(g_bytes_new_take(contents.release(), length), g_bytes_unref);
    PopplerDocument* document = poppler->documentNewFromBytes(bytes.get(), nullptr, nullptr);
    if (!document) return nullptr;
    auto pages = std::make_shared<PopplerPages>(*poppler, document);
    if (pages->count() == 0) return nullptr;
    return pages;
}

}  // namespace

struct PageCommands::State {
    WebKitWebView* view = nullptr;
    std::unique_ptr<PageCommandDialogs> dialogs;
    // Cancelled when the view goes, so that a save still running never
    // reaches a view that is gone.
    GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    // The user's print settings and page setup, kept from one print to the
    // next and used by the preview too.
    GObjectPtr<GtkPrintSettings> printSettings;
    GObjectPtr<GtkPageSetup> pageSetup;
    // The preview being printed to its file, while it runs.
    GObjectPtr<WebKitPrintOperation> preview;
    std::vector<SignalHandler> previewHandlers;
    std::string previewFile;
    bool previewFailed = false;
    sigc::connection previewShow;

    bool loaded() const {
        const char* uri = webkit_web_view_get_uri(view);
        return uri && *uri;
    }

    bool saveAs();
    bool print();
    bool printPreview();
    void previewPrinted();
    void endPreview();
};

namespace {

void savedMhtml(GObject* view, GAsyncResult* result, gpointer) {
    webkit_web_view_save_to_file_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
}

void receivedHtml(GObject* resource, GAsyncResult* result, gpointer data) {
    GObjectPtr<GFile> file(static_cast<GFile*>(data));
    gsize length = 0;
    GCharPtr html(reinterpret_cast<char*>(
        webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(resource), result, &length, nullptr)));
    if (!html) return;
    g_file_replace_contents(file.get(), html.get(), length, nullptr, FALSE, G_FILE_CREATE_REPLACE_DESTINATION,
                            nullptr, nullptr, nullptr);
}

}  // namespace

bool PageCommands::State::saveAs() {
    if (!loaded()) return false;
    const auto choice = dialogs->chooseSaveTarget(toplevelOf(view), suggestedName(view));
    if (!choice) return true;
    GObjectPtr<GFile> file(g_file_new_for_path(choice->path.c_str()));
    if (choice->completePage) {
        webkit_web_view_save_to_file(view, file.get(), WEBKIT_SAVE_MODE_MHTML, cancellable.get(), savedMhtml,
                                     nullptr);
        return true;
    }
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
    if (!resource) return false;
    webkit_web_resource_get_data(resource, cancellable.get(), receivedHtml, file.release());
    return true;
}

bool PageCommands::State::print() {
    if (!loaded()) return false;
    GObjectPtr<WebKitPrintOperation> operation(webkit_print_operation_new(view));
    if (printSettings) webkit_print_operation_set_print_settings(operation.get(), printSettings.get());
    if (pageSetup) webkit_print_operation_set_page_setup(operation.get(), pageSetup.get());
    GtkWindow* parent = nullptr;
    if (Gtk::Window* top = toplevelOf(view)) parent = top->gobj();
    if (webkit_print_operation_run_dialog(operation.get(), parent) == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
        printSettings.reset(GTK_PRINT_SETTINGS(g_object_ref(webkit_print_operation_get_print_settings(operation.get()))));
        pageSetup.reset(GTK_PAGE_SETUP(g_object_ref(webkit_print_operation_get_page_setup(operation.get()))));
    }
    return true;
}

bool PageCommands::State::printPreview() {
    if (!loaded()) return false;
    // A new request replaces a preview still being printed, or printed and
    // waiting to be shown: that one's showing would end the new preview.
    if (preview) {
        previewShow.disconnect();
        g_remove(previewFile.c_str());
        endPreview();
    }
    const std::string printer = filePrinterName();
    if (printer.empty()) return false;

    gchar* created = nullptr;
    const int fd = g_file_open_tmp("tallpine-preview-XXXXXX.pdf", &created, nullptr);
    GCharPtr path(created);
    if (fd < 0) return false;
    g_close(fd, nullptr);
    GCharPtr uri(g_filename_to_uri(path.get(), nullptr, nullptr));
    if (!uri) {
        g_remove(path.get());
        return false;
    }
    previewFile = path.get();

    GObjectPtr<GtkPrintSettings> settings(printSettings ? gtk_print_settings_copy(printSettings.get())
                                                        : gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), printer.c_str());
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri.get());
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");

    preview.reset(webkit_print_operation_new(view));
    previewFailed = false;
    webkit_print_operation_set_print_settings(preview.get(), settings.get());
    if (pageSetup) webkit_print_operation_set_page_setup(preview.get(), pageSetup.get());
    auto onFailed = +[](WebKitPrintOperation*, GError*, gpointer self) {
        static_cast<State*>(self)->previewFailed = true;
    };
    auto onFinished = +[](WebKitPrintOperation*, gpointer self) { static_cast<State*>(self)->previewPrinted(); };
    previewHandlers.push_back(connectSignal(preview.get(), "failed", G_CALLBACK(onFailed), this));
    previewHandlers.push_back(connectSignal(preview.get(), "finished", G_CALLBACK(onFinished), this));
    webkit_print_operation_print(preview.get());
    return true;
}

// The engine has finished printing to the preview file (or failed, which is
// taken as a refusal: nothing shows). The window is shown from the main
// loop, not inside the engine's signal.
void PageCommands::State::previewPrinted() {
    const bool failed = previewFailed;
    const std::string file = previewFile;
    previewShow = Glib::signal_idle().connect([this, failed, file] {
        endPreview();
        if (failed) {
            g_remove(file.c_str());
            return false;
        }
        if (auto pages = readPrintedPages(file))
            dialogs->showPrintPreview(toplevelOf(view), std::move(pages), [this] { print(); });
        return false;
    });
}

void PageCommands::State::endPreview() {
    previewHandlers.clear();
    preview.reset();
    previewFile.clear();
}

PageCommands::PageCommands(WebKitWebView* view, std::unique_ptr<PageCommandDialogs> dialogs)
    : state_(std::make_unique<State>()) {
    state_->view = view;
    state_->dialogs = dialogs ? std::move(dialogs) : createGtkPageCommandDialogs();
}

PageCommands::~PageCommands() {
    g_cancellable_cancel(state_->cancellable.get());
    state_->previewShow.disconnect();
    const std::string file = state_->previewFile;
    state_->endPreview();
    if (!file.empty()) g_remove(file.c_str());
}

bool PageCommands::execute(int command) {
    switch (command) {
        case OLECMDID_SAVEAS:
            return state_->saveAs();
        case OLECMDID_PRINT:
            return state_->print();
        case OLECMDID_PRINTPREVIEW:
            return state_->printPreview();
        default:
            return false;
    }
}

}  // namespace tallpine
