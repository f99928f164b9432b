// Starting the engine comes first, before the rest of the program is even
// loaded: its page and network processes take longer to start than anything
// else, so they start while the program loads its toolkit and builds its
// windows.
#pragma once

namespace tallpine {

// The engine's view, opaque above this layer.
struct StartedView;

// Makes the view the main window will show its pages in and starts the
// engine's processes for it. Needs GTK initialised; owned by the caller until
// createWebKitWebView takes it.
StartedView* startEngine();

}  // namespace tallpine
