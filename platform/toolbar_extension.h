// The toolbar extension: an outside component bound to the window's second
// button bar. It is a loadable module found by its class id; see
// toolbar_extension.cpp for where it is looked up and its entry point.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tallpine {

inline constexpr const char* kToolbarExtensionClassId = "2B7C7387-ED5E-465A-B24B-60179E42539A";
inline constexpr const char* kToolbarExtensionInterfaceId = "D8DADF97-E94E-48DA-BC5F-FA249CBE4452";

class ToolbarExtension {
public:
    virtual ~ToolbarExtension() = default;
    // window: the inner button-bar widget (a GtkWidget*); object: the
    // engine's object (a WebKitWebView*).
    virtual void Attach(void* window, void* object) = 0;
    virtual void Enable(int enable) = 0;
    virtual void Detach() = 0;
};

// The folders searched, in order: the per-user one first.
std::vector<std::string> toolbarExtensionSearchPath();

// Loads the component from the first folder that has it. When none is
// installed this returns an extension whose calls do nothing, so the window
// opens normally.
std::unique_ptr<ToolbarExtension> createToolbarExtension();
std::unique_ptr<ToolbarExtension> createToolbarExtension(const std::vector<std::string>& folders);

}  // namespace tallpine
