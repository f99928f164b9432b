// tallpine-content-rules: converts the filter lists and has the engine
// compile them into its content-filter store, then exits.
//
//   tallpine-content-rules STORE-FOLDER IDENTIFIER ALLOWED-HOSTS LIST...
//
// ALLOWED-HOSTS is the settings file's text ("a.com;b.com", may be empty).
// Prints what share of each list converted on its standard output; exits 0
// once the compiled list is in the store, 1 on a list it cannot read, 2 when
// the engine refuses the rules.
//
// A process of its own because compiling a hundred thousand rules takes the
// engine seconds of processor time and about 300 MB of memory in the process
// that asks for it: here that memory is returned to the system the moment
// the list is built, instead of staying in the browser's heap, and the work
// runs at a low priority beside the pages. It needs no display.
#include <glib.h>
#include <sys/resource.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/content_rules.h"

namespace {

struct Compile {
    GMainLoop* loop = nullptr;
    int status = 2;
};

void saved(GObject* store, GAsyncResult* result, gpointer data) {
    auto* compile = static_cast<Compile*>(data);
    GError* error = nullptr;
    WebKitUserContentFilter* filter =
        webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
    if (filter) {
        webkit_user_content_filter_unref(filter);
        compile->status = 0;
    } else {
        std::fprintf(stderr, "tallpine-content-rules: the engine refused the rules: %s\n",
                     error ? error->message : "no reason given");
    }
    g_clear_error(&error);
    g_main_loop_quit(compile->loop);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s STORE-FOLDER IDENTIFIER ALLOWED-HOSTS LIST...\n", argv[0]);
        return 1;
    }
    // Beside the pages, never ahead of them.
    setpriority(PRIO_PROCESS, 0, 10);

    tallpine::ContentRuleBuilder builder;
    for (int i = 4; i < argc; ++i) {
        gchar* text = nullptr;
        gsize length = 0;
        GError* error = nullptr;
        if (!g_file_get_contents(argv[i], &text, &length, &error)) {
            std::fprintf(stderr, "tallpine-content-rules: %s\n", error->message);
            g_error_free(error);
            return 1;
        }
        gchar* name = g_path_get_basename(argv[i]);
        builder.addList(name, std::string_view(text, length));
        g_free(name);
        g_free(text);
    }
    std::string json = builder.json(tallpine::parseHostList(argv[3]));
    std::fputs(tallpine::reportText(builder.reports()).c_str(), stdout);
    std::printf("rules: %zu\n", builder.ruleCount());
    std::fflush(stdout);

    Compile compile;
    compile.loop = g_main_loop_new(nullptr, FALSE);
    WebKitUserContentFilterStore* store = webkit_user_content_filter_store_new(argv[1]);
    auto* owned = new std::string(std::move(json));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer s) { delete static_cast<std::string*>(s); }, owned);
    webkit_user_content_filter_store_save(store, argv[2], bytes, nullptr, saved, &compile);
    g_bytes_unref(bytes);
    g_main_loop_run(compile.loop);
    g_object_unref(store);
    g_main_loop_unref(compile.loop);
    return compile.status;
}
