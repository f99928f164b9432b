// Starting the engine comes first, before the rest of the program is even
// loaded: its page and network processes take longer to start than anything
// else, so they start while the program loads its toolkit and builds its
// windows. The executable starts it (engine_start.cpp is linked into the
// executable alone) and hands the result to the program's module.
#pragma once

#include <string>

namespace tallpine {

// The engine's view, opaque above this layer.
struct StartedView;

// Answers one request for a page of the program's own scheme (the request
// is a WebKitURISchemeRequest*).
using PageRequestHandler = void (*)(void* request);

// What the executable hands to the program.
struct StartedEngine {
    // The view the main window shows its pages in, its processes starting.
    // Owned by the receiver (createWebKitWebView takes it).
    StartedView* view = nullptr;
    // Where the program puts its answer to the favourites pages' requests.
    // The scheme is registered before the first page so that every page
    // knows it, but its pages are made by the program: until the program
    // sets this, such a request fails.
    PageRequestHandler* favoritesPages = nullptr;
    // Whether the page processes run in the engine's sandbox.
    bool sandboxed = false;
    // What to tell the user, once, when they do not because the sandbox
    // cannot start on this machine; empty when they do, or when the user
    // turned the sandbox off (TALLPINE_NO_SANDBOX=1).
    std::string sandboxNotice;
    // What the program tells the user once its main window is up, when the
    // cookie store was damaged and put aside (platform/cookie_store.h);
    // empty otherwise.
    std::string cookieStoreMessage{};
    // What is left of starting the engine, for once the first page is
    // shown (the view calls it then): turning on spell checking, whose
    // dictionaries take tens of milliseconds to load and check nothing
    // before the user types.
    void (*afterFirstPage)() = nullptr;
    // The memory one page's process may use, in MiB, before the engine
    // frees what it can; the process is ended past kPageMemoryKillThreshold
    // times this (platform/core/page_memory.h).
    unsigned pageMemoryLimitMiB = 0;
};

// What starting the engine may be told instead of the program's own
// choices. The program gives nothing; tests give a small memory limit, so a
// page that eats memory is ended soon.
struct EngineSettings {
    // The memory limit of a page's process in MiB; 0 for the program's own,
    // a quarter of the machine's memory (pageMemoryLimitMiB).
    unsigned pageMemoryLimitMiB = 0;
};

// Makes the program's private folders (its settings, data and cache, mode
// 0700), turns on the engine's sandbox for page processes where it can start,
// registers the favourites scheme with the engine, makes a view and starts
// the engine's processes for it (spell checking waits for afterFirstPage).
// Needs GTK initialised. Each call makes a
// new view; the folders, the sandbox and the scheme are seen to once.
StartedEngine startEngine();

// The part of starting the engine that needs no toolkit: the folders, the
// engine's context with the page processes' memory limit, the sandbox, the
// scheme, the cookie store and the network process. The executable runs it
// before initialising GTK; startEngine runs it if not. It is done once: the
// settings of later calls are not used.
void prepareEngine(const EngineSettings& settings = {});

}  // namespace tallpine
