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
    // What the program tells the user once its main window is up, when the
    // cookie store was damaged and put aside (platform/cookie_store.h);
    // empty otherwise.
    std::string cookieStoreMessage{};
};

// Registers the favourites scheme with the engine, makes a view and starts
// the engine's processes for it. Needs GTK initialised. Each call makes a
// new view; the scheme is registered once.
StartedEngine startEngine();

}  // namespace tallpine
