// Small RAII holders for GLib and GObject resources, used inside platform/.
#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

#include "platform/core/live_counts.h"

namespace tallpine {

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GObjectDeleter {
    void operator()(void* p) const {
        if (p) g_object_unref(p);
    }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

// A signal connection that lasts as long as its holder, whichever of the
// holder and the instance goes first. Made by connectSignal.
//
// The holder keeps no pointer to the instance, only a reference to the
// handler's closure, and ends the connection by invalidating that closure:
// GLib takes an invalidated closure off the instance if the instance is
// still there, never calls it again, not even later in an emission that is
// under way, and an instance that is gone has dropped its handlers already.
// So the handler's data (usually the object that owns the holder) is never
// reached once the holder is gone, and a holder that outlives its instance
// touches nothing of it.
class SignalHandler {
public:
    SignalHandler() = default;
    SignalHandler(SignalHandler&& other) noexcept : closure_(std::exchange(other.closure_, nullptr)) {}
    SignalHandler& operator=(SignalHandler&& other) noexcept {
        if (this != &other) {
            disconnect();
            closure_ = std::exchange(other.closure_, nullptr);
        }
        return *this;
    }
    SignalHandler(const SignalHandler&) = delete;
    SignalHandler& operator=(const SignalHandler&) = delete;
    ~SignalHandler() { disconnect(); }

    void disconnect() {
        if (!closure_) return;
        g_closure_invalidate(closure_);
        g_closure_unref(std::exchange(closure_, nullptr));
        countDown(Counted::SignalConnection);
    }

private:
    friend SignalHandler connectSignal(gpointer, const char*, GCallback, gpointer, GConnectFlags);
    explicit SignalHandler(GClosure* closure) : closure_(closure) { countUp(Counted::SignalConnection); }

    GClosure* closure_ = nullptr;  // our own reference
};

// g_signal_connect_data without a destroy notify: connects callback, with
// data, to the instance's detailed signal ("notify::title"), for as long as
// the returned holder lives.
[[nodiscard]] inline SignalHandler connectSignal(gpointer instance, const char* detailedSignal, GCallback callback,
                                                 gpointer data, GConnectFlags flags = GConnectFlags(0)) {
    GClosure* closure = (flags & G_CONNECT_SWAPPED) ? g_cclosure_new_swap(callback, data, nullptr)
                                                    : g_cclosure_new(callback, data, nullptr);
    g_closure_ref(closure);
    g_closure_sink(closure);
    g_signal_connect_closure(instance, detailedSignal, closure, (flags & G_CONNECT_AFTER) != 0);
    return SignalHandler(closure);
}

// A main-loop source (run when idle, or after a time) removed when the
// holder goes.
class IdleSource {
public:
    IdleSource() = default;
    IdleSource(const IdleSource&) = delete;
    IdleSource& operator=(const IdleSource&) = delete;
    ~IdleSource() { cancel(); }
    void post(GSourceFunc function, gpointer data) {
        cancel();
        id_ = g_idle_add(function, data);
        countUp(Counted::MainLoopSource);
    }
    void postAfter(guint milliseconds, GSourceFunc function, gpointer data) {
        cancel();
        id_ = g_timeout_add(milliseconds, function, data);
        countUp(Counted::MainLoopSource);
    }
    bool pending() const { return id_ != 0; }
    // Called by the source's function, which ends by returning G_SOURCE_REMOVE.
    void ran() {
        if (std::exchange(id_, 0)) countDown(Counted::MainLoopSource);
    }
    void cancel() {
        if (id_) g_source_remove(id_);
        ran();
    }

private:
    guint id_ = 0;
};

}  // namespace tallpine
