/*
 * An HTTP proxy on a loopback port that records every request it receives and answers with pages
 * the tests register. libsoup serves it on a thread of its own, running a main context of its own.
 * Tests call serve, drive the program, then read the records under the mutex or block in waitFor
 * or waitForCount, which the server thread wakes after each record. Addresses with no registered
 * page get a generated page titled by titleFor. CONNECT is always refused, so secure pages are
 * never tunnelled.
 */
#include "tests/support/recording_proxy.h"

#include <libsoup/soup.h>

#include <stdexcept>

#include "platform/core/html_escape.h"

namespace tallpine::testing {

namespace {

// The title is escaped in both places, so it shows as text in the tab and in the page.
std::string pageWithTitle(std::string_view title) {
    return "<!DOCTYPE html><html><head><title>" + escapeHtml(title) + "</title></head><body><p>" +
           escapeHtml(title) + "</p></body></html>";
}

}  // namespace

// The context and loop exist before the server, because the server's socket attaches to whichever
// context is the thread default at creation.
RecordingProxy::RecordingProxy() {
    context_ = g_main_context_new();
    loop_ = g_main_loop_new(context_, FALSE);
    // The listening socket belongs to the context that is the thread default
    // while it is created; the server's thread runs that same context.
    g_main_context_push_thread_default(context_);
    // raw-paths: addresses are recorded with their percent-encoding as sent.
    server_ = soup_server_new("server-header", "tallpine-test-proxy", "raw-paths", TRUE, nullptr);
    soup_server_add_handler(server_, nullptr, &RecordingProxy::handle, this, nullptr);
    GError* error = nullptr;
    const bool listening = soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error);
    if (listening) {
        GSList* uris = soup_server_get_uris(server_);
        // port_ keeps its initial value if the server reports no URI.
        if (uris) port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    // The caller's default context is restored before any throw, so a failed start leaves the test
    // thread as it was.
    g_main_context_pop_thread_default(context_);
    if (!listening) {
        const std::string reason = error ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("the recording proxy cannot listen: " + reason);
    }
    // The loop runs until the destructor quits it. Then pending sources are drained without
    // blocking, so the disconnects finish on this thread.
    thread_ = std::thread([this] {
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        // Connections still open are closed in the thread that served them.
        soup_server_disconnect(server_);
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    });
}

RecordingProxy::~RecordingProxy() {
    // The quit is queued into the server's context and runs on its thread. The join waits for the
    // disconnect and drain; only after that are the server, loop and context released.
    g_main_context_invoke(
        context_, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
    g_object_unref(server_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

std::string RecordingProxy::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string RecordingProxy::url(std::string_view path) const {
    std::string out = address();
    if (path.empty() || path.front() != '/') out += '/';
    out += path;
    return out;
}

std::string RecordingProxy::titleFor(std::string_view url) { return "Page " + std::string(url); }

// A later call for the same address replaces the page. The key must match the recorded form
// exactly: the full address with its percent-encoding as sent.
void RecordingProxy::serve(const std::string& url, ServedPage page) {
    std::lock_guard lock(mutex_);
    pages_[url] = std::move(page);
}

// A copy is returned, so the caller reads it without holding the lock while the server thread
// appends.
std::vector<RecordedRequest> RecordingProxy::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> RecordingProxy::urls(std::string_view method) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& r : requests_)
        if (r.method == method) out.push_back(r.url);
    return out;
}

bool RecordingProxy::received(std::string_view url, std::string_view method) const {
    std::lock_guard lock(mutex_);
    for (const auto& r : requests_)
        if (r.url == url && r.method == method) return true;
    return false;
}

// One entry per GET to that address, with the empty string where no Cookie header came.
std::vector<std::string> RecordingProxy::cookiesSentTo(std::string_view url) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& r : requests_)
        if (r.url == url && r.method == "GET") out.push_back(r.cookie);
    return out;
}

bool RecordingProxy::waitFor(std::string_view url, std::string_view method,
                             std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting, so a request that arrived before the call counts.
    // Returns false when the timeout passes first.
    return arrived_.wait_for(lock, timeout, [&] {
        for (const auto& r : requests_)
            if (r.url == url && r.method == method) return true;
        return false;
    });
}

bool RecordingProxy::waitForCount(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Every record since the last clear counts, CONNECTs included.
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

void RecordingProxy::clear() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

// self is the this given to soup_server_add_handler.
void RecordingProxy::handle(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, void* self) {
    static_cast<RecordingProxy*>(self)->answer(message);
}

// Runs on the server thread for each request.
void RecordingProxy::answer(SoupServerMessage* message) {
    const std::string method = soup_server_message_get_method(message);
    GUri* uri = soup_server_message_get_uri(message);
    std::string url;
    if (method == "CONNECT") {
        // The request names only where to connect; a tunnel is never opened,
        // so secure pages fail to load but their host is on record.
        url = std::string(g_uri_get_host(uri)) + ":" + std::to_string(g_uri_get_port(uri));
    } else {
        char* text = g_uri_to_string(uri);
        url = text;
        g_free(text);
    }

    SoupMessageHeaders* headers = soup_server_message_get_request_headers(message);
    const char* authorization = soup_message_headers_get_one(headers, "Authorization");
    const char* cookie = soup_message_headers_get_one(headers, "Cookie");
    SoupMessageBody* requestBody = soup_server_message_get_request_body(message);
    std::string requestText;
    if (requestBody && requestBody->length > 0) {
        GBytes* bytes = soup_message_body_flatten(requestBody);
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        requestText.assign(data, size);
        g_bytes_unref(bytes);
    }

    // The page is copied under the lock, so a serve from the test thread cannot change it
    // mid-answer. An unregistered address keeps a default-constructed page.
    ServedPage page;
    bool registered = false;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(
            {method, url, authorization ? authorization : "", std::move(requestText), cookie ? cookie : ""});
        if (auto it = pages_.find(url); it != pages_.end()) {
            page = it->second;
            registered = true;
        }
    }
    // Waiters are woken after the lock is released, when the new record is already in place.
    arrived_.notify_all();

    if (method == "CONNECT") {
        soup_server_message_set_status(message, SOUP_STATUS_BAD_GATEWAY, nullptr);
        return;
    }
    if (page.neverAnswer) {
        // The request stays open with no answer until the server disconnects at shutdown.
        soup_server_message_pause(message);
        return;
    }
    // A registered page keeps its own title, even an empty one.
    if (!registered) page.title = titleFor(url);
    // The credentials are compared as HTTP Basic, the base64 of signIn after "Basic ". A missing
    // or different header gets a 401 naming the realm, and the page itself is not sent.
    if (!page.signIn.empty()) {
        gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(page.signIn.data()), page.signIn.size());
        const std::string expected = std::string("Basic ") + encoded;
        g_free(encoded);
        if (!authorization || expected != authorization) {
            const std::string refused = pageWithTitle("Sign-in required");
            soup_server_message_set_status(message, SOUP_STATUS_UNAUTHORIZED, nullptr);
            soup_message_headers_replace(soup_server_message_get_response_headers(message), "WWW-Authenticate",
                                         ("Basic realm=\"" + page.realm + "\"").c_str());
            soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_COPY,
                                             refused.data(), refused.size());
            return;
        }
    }
    // An empty body falls back to the generated page for the title.
    const std::string body = page.body.empty() ? pageWithTitle(page.title) : page.body;
    soup_server_message_set_status(message, static_cast<guint>(page.status), nullptr);
    if (!page.location.empty())
        soup_message_headers_replace(soup_server_message_get_response_headers(message), "Location",
                                     page.location.c_str());
    // no-store keeps the engine from caching, so each load reaches the proxy and is recorded.
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control", "no-store");
    // Append, not replace, sends each cookie in a Set-Cookie header of its own.
    for (const std::string& setCookie : page.setCookies)
        soup_message_headers_append(soup_server_message_get_response_headers(message), "Set-Cookie",
                                    setCookie.c_str());
    soup_server_message_set_response(message, page.contentType.c_str(), SOUP_MEMORY_COPY, body.data(),
                                     body.size());
}

}  // namespace tallpine::testing
