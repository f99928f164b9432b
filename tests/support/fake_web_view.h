// A web view that records every call and lets a test raise every page event.
#pragma once

#include <gtkmm/drawingarea.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/web_view.h"

namespace tallpine::testing {

class FakeWebView final : public WebView {
public:
    // The page takes the keyboard focus, as the engine's view does.
    FakeWebView() { area_.set_can_focus(true); }

    // Every call in order, as "Navigate <address>", "GoBack", "ExecWB 6 0" ...
    std::vector<std::string> calls;
    // Just the addresses handed to Navigate, in order.
    std::vector<std::string> navigations;
    std::vector<std::vector<std::uint8_t>> navigations2;

    // What the view reports.
    std::string url;
    std::string title;
    bool canGoBack = false;
    bool canGoForward = false;
    bool execResult = true;
    bool visible = true;
    double zoom = 1.0;
    // The copies the window handed over (setProductPageCopies).
    ProductPageCopies productPageCopies;
    void* application = reinterpret_cast<void*>(0x5eed);
    PageWindowRequests* windowRequests = nullptr;  // where the page's window requests go

    void Navigate(const std::string& address) override {
        calls.push_back("Navigate " + address);
        navigations.push_back(address);
    }
    void Navigate2(const std::vector<std::uint8_t>& list) override {
        calls.push_back("Navigate2");
        navigations2.push_back(list);
    }
    bool GoBack() override {
        calls.push_back("GoBack");
        return canGoBack;
    }
    bool GoForward() override {
        calls.push_back("GoForward");
        return canGoForward;
    }
    void Stop() override { calls.push_back("Stop"); }
    void Refresh() override { calls.push_back("Refresh"); }
    bool ExecWB(int command, int option) override {
        calls.push_back("ExecWB " + std::to_string(command) + " " + std::to_string(option));
        return execResult;
    }
    std::string LocationURL() const override { return url; }
    std::string LocationName() const override { return title; }
    void* Application() override { return application; }
    double ZoomLevel() const override { return zoom; }
    void SetZoomLevel(double level) override {
        calls.push_back("SetZoomLevel " + std::to_string(level));
        zoom = level;
    }
    // "Find <text> forward" or "Find <text> backward".
    void Find(const std::string& text, bool forward) override {
        calls.push_back("Find " + text + (forward ? " forward" : " backward"));
    }
    void FindNext() override { calls.push_back("FindNext"); }
    void FindPrevious() override { calls.push_back("FindPrevious"); }
    void FindFinish() override { calls.push_back("FindFinish"); }
    void setFindHandler(std::function<void(unsigned)> handler) override { findHandler_ = std::move(handler); }
    // The page takes the focus, as the engine's view does.
    void SetFocus() override {
        calls.push_back("SetFocus");
        area_.grab_focus();
    }
    void SetVisible(bool v) override {
        calls.push_back(v ? "Visible true" : "Visible false");
        visible = v;
    }
    Gtk::Widget& widget() override { return area_; }
    void setEvents(WebViewEvents* events) override { events_ = events; }
    void setProductPageCopies(ProductPageCopies copies) override { productPageCopies = std::move(copies); }
    void setWindowRequests(PageWindowRequests* requests) override { windowRequests = requests; }

    // Raising events, as the engine would.
    void raiseStatusTextChange(const std::string& text) { if (events_) events_->WebBrowser1_StatusTextChange(text); }
    void raiseCommandStateChange(int command, bool enabled) {
        if (events_) events_->WebBrowser1_CommandStateChange(command, enabled);
    }
    void raiseDownloadBegin() { if (events_) events_->WebBrowser1_DownloadBegin(); }
    void raiseDownloadComplete() { if (events_) events_->WebBrowser1_DownloadComplete(); }
    void raiseNavigateComplete2(const std::string& address) {
        if (events_) events_->WebBrowser1_NavigateComplete2(address);
    }
    void raiseDocumentComplete(const std::string& address) {
        if (events_) events_->WebBrowser1_DocumentComplete(address);
    }

    // The engine's answer to the last Find: the number of matches, 0 when
    // there is none.
    void raiseFindResult(unsigned matches) {
        if (findHandler_) findHandler_(matches);
    }

    void clear() {
        calls.clear();
        navigations.clear();
        navigations2.clear();
    }

private:
    Gtk::DrawingArea area_;
    WebViewEvents* events_ = nullptr;
    std::function<void(unsigned)> findHandler_;
};

}  // namespace tallpine::testing
