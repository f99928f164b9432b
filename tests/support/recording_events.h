// The page events a web view raises, recorded with what the view said about
// the top-level page at the moment of each, for tests of the real view.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/web_view.h"

namespace tallpine::testing {

// One event as the window would see it, with what the view said about the
// top-level page at that moment.
struct Seen {
    std::string event;  // "DownloadBegin", "NavigateComplete2", ...
    std::string argument;
    std::string url;    // LocationURL at that moment
    std::string title;  // LocationName at that moment
};

class RecordingEvents final : public WebViewEvents {
public:
    explicit RecordingEvents(WebView& web) : web_(web) {}
    std::vector<Seen> seen;

    // The load events only (no status texts or command states), by name.
    std::vector<std::string> loadEvents() const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            if (s.event != "StatusTextChange" && s.event != "CommandStateChange") out.push_back(s.event);
        return out;
    }
    int count(std::string_view event) const {
        int n = 0;
        for (const Seen& s : seen) n += s.event == event;
        return n;
    }
    const Seen* last(std::string_view event) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->event == event) return &*it;
        return nullptr;
    }

    void WebBrowser1_StatusTextChange(const std::string& text) override { add("StatusTextChange", text); }
    void WebBrowser1_CommandStateChange(int command, bool enabled) override {
        add("CommandStateChange", std::to_string(command) + (enabled ? " on" : " off"));
    }
    void WebBrowser1_DownloadBegin() override { add("DownloadBegin", ""); }
    void WebBrowser1_DownloadComplete() override { add("DownloadComplete", ""); }
    void WebBrowser1_NavigateComplete2(const std::string& address) override { add("NavigateComplete2", address); }
    void WebBrowser1_DocumentComplete(const std::string& address) override { add("DocumentComplete", address); }

private:
    void add(std::string event, std::string argument) {
        seen.push_back({std::move(event), std::move(argument), web_.LocationURL(), web_.LocationName()});
    }
    WebView& web_;
};

}  // namespace tallpine::testing
