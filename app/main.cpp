// Tallpine's executable: it starts the engine first and only then runs the
// rest of the program (the toolkit's C++ libraries and all of Tallpine's
// windows, in libtallpine-ui.so), so that the engine's page and network
// processes start while the program builds its windows. The module is
// loaded meanwhile on a thread of its own: loading binds tens of thousands
// of symbols and touches nothing of GTK's or the engine's state.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <thread>

#include "app/program.h"
#include "platform/core/startup_trace.h"
#include "platform/engine_start.h"
#include "platform/program_module.h"

int main(int argc, char* argv[]) {
    std::string error;
    void* entry = nullptr;
    std::thread loading([&] { entry = tallpine::openProgramModule("tallpine_run", error); });
    g_set_prgname("tallpine");
    gtk_init(&argc, &argv);
    tallpine::startupMark("toolkit started");
    tallpine::StartedEngine engine = tallpine::startEngine();
    tallpine::startupMark("page process asked for");
    loading.join();
    auto run = reinterpret_cast<TallpineRun>(entry);
    if (!run) {
        std::fprintf(stderr, "tallpine: cannot load the program: %s\n", error.c_str());
        return 1;
    }
    tallpine::startupMark("program loaded");
    return run(argc, argv, &engine);
}
