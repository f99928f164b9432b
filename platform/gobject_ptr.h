// Small RAII holders for GLib and GObject resources, used inside platform/.
#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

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

// A signal connection that is undone when the holder goes.
class SignalHandler {
public:
    SignalHandler() = default;
    SignalHandler(gpointer instance, gulong id) : instance_(instance), id_(id) {}
    SignalHandler(SignalHandler&& other) noexcept
        : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}
    SignalHandler& operator=(SignalHandler&& other) noexcept {
        if (this != &other) {
            disconnect();
            instance_ = std::exchange(other.instance_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    SignalHandler(const SignalHandler&) = delete;
    SignalHandler& operator=(const SignalHandler&) = delete;
    ~SignalHandler() { disconnect(); }

    void disconnect() {
        if (instance_ && id_ && g_signal_handler_is_connected(instance_, id_))
            g_signal_handler_disconnect(instance_, id_);
        instance_ = nullptr;
        id_ = 0;
    }

private:
    gpointer instance_ = nullptr;
    gulong id_ = 0;
};

// A main-loop source removed when the holder goes.
class IdleSource {
public:
    IdleSource() = default;
    IdleSource(const IdleSource&) = delete;
    IdleSource& operator=(const IdleSource&) = delete;
    ~IdleSource() { cancel(); }
    void post(GSourceFunc function, gpointer data) {
        cancel();
        id_ = g_idle_add(function, data);
    }
    // Called by the source's function, which ends by returning G_SOURCE_REMOVE.
    void ran() { id_ = 0; }
    void cancel() {
        if (id_) g_source_remove(id_);
        id_ = 0;
    }

private:
    guint id_ = 0;
};

}  // namespace tallpine
