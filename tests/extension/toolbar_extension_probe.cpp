// A stand-in toolbar extension for the tests: a loadable module with the
// class id's file name that appends each call it receives, with its
// arguments, to the file named by TALLPINE_TEST_EXTENSION_LOG:
//     attach <window pointer> <object pointer>
//     enable <number>
//     detach
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/toolbar_extension_abi.h"

namespace {

void record(const char* format, ...) __attribute__((format(printf, 1, 2)));

void record(const char* format, ...) {
    const char* path = std::getenv("TALLPINE_TEST_EXTENSION_LOG");
    if (!path) return;
    FILE* log = std::fopen(path, "a");
    if (!log) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fputc('\n', log);
    std::fclose(log);
}

void attach(void* window, void* object) { record("attach %p %p", window, object); }
void enable(int enable) { record("enable %d", enable); }
void detach() { record("detach"); }

const TallpineToolbarExtension kOperations{attach, enable, detach};

}  // namespace

extern "C" __attribute__((visibility("default"))) const TallpineToolbarExtension* tallpine_toolbar_extension(
    const char* interfaceId) {
    // Only the interface this module implements.
    if (!interfaceId || std::strcmp(interfaceId, "D8DADF97-E94E-48DA-BC5F-FA249CBE4452") != 0) return nullptr;
    return &kOperations;
}
