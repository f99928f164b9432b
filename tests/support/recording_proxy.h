// A small HTTP server of the tests' own, on 127.0.0.1 at a free port, that
// serves every address it is asked for and records each request exactly as it
// arrives. Pointed at by http_proxy it stands in for the whole outside web:
// the engine sends it "GET http://www.example.test/page" and gets a page back
// without anything leaving the machine. Asked directly it is a plain web
// server for loopback pages.
//
// It runs in a thread of its own with its own GMainContext, so it answers
// while the test's thread is blocked (waiting for a process, say) and whether
// or not the test runs a GTK main loop.
//
// Every page is a small HTML page whose <title> is titleFor(address), unless
// the test registered a page of its own for that address with serve(),
// which may also set cookies; the Cookie header of each request is recorded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GHashTable GHashTable;

namespace tallpine::testing {

// One request as the client sent it.
struct RecordedRequest {
    std::string method;  // "GET", "POST", "CONNECT" ...
    // The absolute address ("http://www.example.test/a?b=c"); for CONNECT the
    // "host:port" the client asked to be connected to.
    std::string url;
    // The Authorization header as sent, and the body (of a POST, say).
    std::string authorization{};
    std::string body{};
    // The Cookie header as sent; empty when the request had none.
    std::string cookie{};

    bool operator==(const RecordedRequest&) const = default;
};

// A page registered for one address. The body is sent as it is; when it is
// empty the server makes the usual small page with this title.
struct ServedPage {
    std::string title{};
    std::string body{};
    std::string contentType = "text/html; charset=utf-8";
    int status = 200;
    std::string location{};  // sent as the Location header when not empty
    // When not empty, "user:password": the page is sent only to a request
    // that signs in with exactly these (HTTP Basic); any other gets 401
    // with a WWW-Authenticate header for the realm below.
    std::string signIn{};
    std::string realm = "Tallpine test";
    // Each sent as a Set-Cookie header of its own ("id=7; Max-Age=86400").
    std::vector<std::string> setCookies{};
    // The request is taken and recorded, and then nothing is ever sent
    // back: a site (or a proxy) that accepts the connection and goes
    // silent. The connection is closed only when the client gives up.
    bool neverAnswer = false;
};

class RecordingProxy {
public:
    // Starts listening at once; the port is chosen by the system.
    RecordingProxy();
    ~RecordingProxy();
    RecordingProxy(const RecordingProxy&) = delete;
    RecordingProxy& operator=(const RecordingProxy&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" (no trailing slash): the value for http_proxy,
    // and the root of the loopback pages.
    std::string address() const;
    // An address on this server itself, for tests without a proxy:
    // url("/a.html") is "http://127.0.0.1:PORT/a.html".
    std::string url(std::string_view path) const;

    // The title of the page served for an address nobody registered.
    static std::string titleFor(std::string_view url);

    // Serves this page for this exact address (as recorded) from now on.
    void serve(const std::string& url, ServedPage page);
    // The same, for a path on this server: serve("/a.html", ...).
    void servePath(std::string_view path, ServedPage page) { serve(url(path), std::move(page)); }

    // Every request so far, oldest first.
    std::vector<RecordedRequest> requests() const;
    // Only the addresses, for the requests of one method.
    std::vector<std::string> urls(std::string_view method = "GET") const;
    bool received(std::string_view url, std::string_view method = "GET") const;
    // The Cookie header of every GET of this address so far, oldest first
    // ("" for a request without one).
    std::vector<std::string> cookiesSentTo(std::string_view url) const;
    // Waits until a request for this address (and method) has arrived, or the
    // time is up; returns whether it arrived.
    bool waitFor(std::string_view url, std::string_view method = "GET",
                 std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    // Waits until at least n requests have arrived.
    bool waitForCount(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    void clear();

private:
    static void handle(SoupServer*, SoupServerMessage*, const char*, GHashTable*, void* self);
    void answer(SoupServerMessage* message);

    std::thread thread_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    SoupServer* server_ = nullptr;
    int port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, ServedPage, std::less<>> pages_;
};

}  // namespace tallpine::testing
