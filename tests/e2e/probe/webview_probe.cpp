// A bare window around the program's own web view, started by the harness
// like the program itself. It opens the address given as its one argument,
// prints "url: <LocationURL>" when the page is complete and then
// "title: <LocationName>", and exits with status 0 (1 when no page completes). It lets a
// test see what the engine's network side does in the launch environment
// without depending on any feature of the program.
#include <gtkmm.h>

#include <iostream>

#include "platform/engine_start.h"
#include "platform/webkit_web_view.h"

namespace {

class Events final : public tallpine::WebViewEvents {
public:
    Events(tallpine::WebView& web, int& status) : web_(web), status_(status) {}
    void WebBrowser1_StatusTextChange(const std::string&) override {}
    void WebBrowser1_CommandStateChange(int, bool) override {}
    void WebBrowser1_DownloadBegin() override {}
    void WebBrowser1_NavigateComplete2(const std::string&) override {}
    void WebBrowser1_DocumentComplete(const std::string&) override {}
    void WebBrowser1_DownloadComplete() override {
        std::cout << "url: " << web_.LocationURL() << std::endl;
        status_ = 0;
        // The title may reach the view a moment after the load has finished.
        Glib::signal_timeout().connect(
            [this] {
                if (web_.LocationName().empty() && ++polls_ < 50) return true;
                std::cout << "title: " << web_.LocationName() << std::endl;
                Gtk::Main::quit();
                return false;
            },
            20);
    }

private:
    tallpine::WebView& web_;
    int& status_;
    int polls_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: webview_probe ADDRESS\n";
        return 2;
    }
    const std::string address = argv[1];
    int fake = 1;
    Gtk::Main kit(fake, argv);
    int status = 1;
    auto web = tallpine::createWebKitWebView(tallpine::startEngine());
    Events events(*web, status);
    web->setEvents(&events);
    Gtk::Window window;
    window.set_title("webview probe");
    window.add(web->widget());
    window.set_default_size(300, 200);
    window.show_all();
    web->Navigate(address);
    Gtk::Main::run();
    web->setEvents(nullptr);
    window.remove();
    return status;
}
