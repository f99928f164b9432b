// Ads, trackers and malware sites blocked by the engine's own content
// filters, from the filter lists Debian ships (webext-ublock-origin-chromium,
// which nothing else of is read or run). The engine applies the compiled list
// in its network and page processes: loads are refused before they leave,
// elements hidden by CSS, with no script in the page.
//
// The list is converted and compiled by a short-lived process of our own
// (platform/helper/content_rules_compiler.cpp) into the engine's filter
// store in $XDG_CACHE_HOME/tallpine/content-rules, named after a checksum of
// the list files and the allowed hosts, so that an update of the package or a
// change of the user's mind compiles again and every other start only loads
// the compiled list (a millisecond or two). The name changes with what the
// list is made of because the engine keeps a list it was given by its name:
// a new list under an old name was not applied in place of the old one.
//
// The user's allowed hosts are part of the same list, as its last rule: one
// rule that lifts every rule before it on pages of those hosts. Only a rule
// of the same list lifts another (a second list cannot), and the content
// manager is shared by every view made from the main one, so this is what
// keeps the choice to the pages of that host while other windows' pages stay
// blocked; the price is a new compile, a few seconds in the helper, after
// each change, once which the page is loaded again.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/settings_store.h"

namespace tallpine {

class WebView;

// Where the lists are, where the compiled list goes and the program that
// compiles it. Tests point these at small fixtures of their own.
struct ContentBlockingSetup {
    std::vector<std::string> lists;
    std::string storeFolder;
    std::string compiler;
    // How long after the first page a start that has no compiled list
    // waits before it compiles one: the helper takes seconds of processor
    // time and hundreds of megabytes, which the first minute of browsing
    // needs more. A change of the user's (allowing a host) compiles at once.
    unsigned firstCompileDelayMs = 0;
};

// The lists Debian ships, the cache folder and the helper installed beside
// the program's module.
ContentBlockingSetup systemContentBlocking();

// What the user is told, once per start, when the lists are not there.
std::string missingListsNotice(const std::string& missingFile);

enum class BlockingState {
    Starting,   // the lists are checked, the compiled list loaded
    Compiling,  // the helper is compiling the list; pages are not blocked yet
    Applied,    // the compiled list is in the content manager
    Off,        // no lists, or the engine refused them: nothing is blocked
};

class ContentBlocking {
public:
    virtual ~ContentBlocking() = default;
    virtual BlockingState state() const = 0;
    virtual bool isAllowed(const std::string& host) const = 0;
    // Keeps the choice in the settings at once, compiles the list again and
    // then loads the page again where it shows that host.
    virtual void setAllowed(const std::string& host, bool allowed) = 0;
    // Called at each change of state (tests and the benchmark wait on it).
    virtual void setStateHandler(std::function<void(BlockingState)> handler) = 0;
    // A view made from the first one (the window a page opened): its page's
    // menu offers the same choice. (Its loads are blocked already: the
    // views share one content manager.)
    virtual void attach(WebView& view) = 0;
};

// Blocking in `view` and every view made related to it. With
// `firstPageIsHome` the compiled list is applied once the first page has
// loaded: the program's own start page carries no ads, and applying the list
// costs time at the start. Any other first page (one from the command line)
// waits for it like every later page: its navigation is held until the
// compiled list is in place. A first start compiles only once the first page
// has loaded, and pages are not blocked until the compile is done.
// `notice` is told, once, when the lists are missing.
std::unique_ptr<ContentBlocking> startContentBlocking(WebView& view, SettingsStore& settings,
                                                     ContentBlockingSetup setup, bool firstPageIsHome,
                                                     std::function<void(const std::string&)> notice);

}  // namespace tallpine
