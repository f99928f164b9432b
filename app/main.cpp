// Tallpine's executable: it starts the engine first and only then loads the
// rest of the program (the toolkit's C++ libraries and all of Tallpine's
// windows, in libtallpine-ui.so), so that the engine's page and network
// processes start while the program loads and builds its windows.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "app/program.h"
#include "platform/core/startup_trace.h"
#include "platform/engine_start.h"
#include "platform/program_module.h"

int main(int argc, char* argv[]) {
    tallpine::startupMark("main entered");
    g_set_prgname("tallpine");
    // What needs no toolkit starts first, the network process with it.
    tallpine::prepareEngine();
    gtk_init(&argc, &argv);
    tallpine::startupMark("toolkit started");
    tallpine::StartedEngine engine = tallpine::startEngine();
    tallpine::startupMark("page process asked for");
    std::string error;
    auto run = reinterpret_cast<TallpineRun>(tallpine::openProgramModule("tallpine_run", error));
    if (!run) {
        std::fprintf(stderr, "tallpine: cannot load the program: %s\n", error.c_str());
        return 1;
    }
    tallpine::startupMark("program loaded");
    return run(argc, argv, &engine);
}
