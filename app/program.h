// The entry point of the program proper, which the launcher opens with
// dlopen() once the engine has started.
#pragma once

#include "platform/engine_start.h"

extern "C" {

// Runs Tallpine until its main window closes; returns the exit status. GTK
// is initialised and the engine started (startEngine). The module is built
// with hidden visibility: this is the one name it exports.
__attribute__((visibility("default"))) int tallpine_run(int argc, char* argv[], tallpine::StartedEngine* engine);

// Its type, for the launcher.
using TallpineRun = int (*)(int argc, char* argv[], tallpine::StartedEngine* engine);
}
