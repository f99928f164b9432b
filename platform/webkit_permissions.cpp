// The engine's "permission-request" signal, answered by the user. The
// signal only takes the request (a reference kept, TRUE returned); the
// question is asked from the main loop afterwards, never modally inside
// the engine's signal, and the request is allowed or denied once the user
// answers. Requests of other kinds (pointer lock, media keys, clipboard,
// device lists, ...) get the engine's default answer: denied.
#include "platform/webkit_permissions.h"

#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gobject_ptr.h"
#include "platform/webkit_toplevel.h"

namespace tallpine {

namespace {

std::optional<PermissionKind> kindOf(WebKitPermissionRequest* request) {
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return PermissionKind::Location;
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return PermissionKind::Notifications;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        if (webkit_user_media_permission_is_for_display_device(media)) return PermissionKind::Screen;
        const bool camera = webkit_user_media_permission_is_for_video_device(media);
        const bool microphone = webkit_user_media_permission_is_for_audio_device(media);
        if (camera && microphone) return PermissionKind::CameraAndMicrophone;
        if (camera) return PermissionKind::Camera;
        if (microphone) return PermissionKind::Microphone;
    }
    return std::nullopt;
}

// A request shared by the question's answer, which may come after the view
// has gone (the engine then ignores it).
using SharedRequest = std::shared_ptr<WebKitPermissionRequest>;
SharedRequest share(WebKitPermissionRequest* request) {
    return SharedRequest(WEBKIT_PERMISSION_REQUEST(g_object_ref(request)), g_object_unref);
}

}  // namespace

struct WebKitPermissions::State {
    struct Question : LiveCounted<Counted::PermissionRequest> {
        SharedRequest request;
        PermissionKind kind;
        std::string address;
    };

    WebKitWebView* view = nullptr;
    std::unique_ptr<PermissionDialogs> dialogs;
    std::vector<SignalHandler> handlers;
    std::vector<Question> waiting;  // taken, not yet asked
    IdleSource ask;
    gint64 lastInput = 0;  // when the user last clicked or typed in the page (monotonic µs)

    static gboolean onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
        auto* me = static_cast<State*>(data);
        const auto kind = kindOf(request);
        if (!kind) return FALSE;
        if (askedOnlyAfterUserInput(*kind) && !me->userInputIsRecent()) {
            webkit_permission_request_deny(request);
            return TRUE;
        }
        const char* uri = webkit_web_view_get_uri(view);
        me->waiting.push_back({{}, share(request), *kind, uri ? uri : ""});
        me->ask.post(askWaiting, me);
        return TRUE;
    }

    static gboolean askWaiting(gpointer data) {
        auto* me = static_cast<State*>(data);
        me->ask.ran();
        for (Question& q : std::exchange(me->waiting, {})) {
            me->dialogs->askPermission(toplevelOf(me->view), q.address, q.kind,
                                       [request = std::move(q.request)](bool granted) {
                                           if (granted)
                                               webkit_permission_request_allow(request.get());
                                           else
                                               webkit_permission_request_deny(request.get());
                                       });
        }
        return G_SOURCE_REMOVE;
    }

    // A press of a mouse button or a key in the page; the page sees it too.
    static gboolean onUserInput(GtkWidget*, GdkEvent*, gpointer data) {
        static_cast<State*>(data)->lastInput = g_get_monotonic_time();
        return FALSE;
    }

    bool userInputIsRecent() const {
        const gint64 lasts = std::chrono::duration_cast<std::chrono::microseconds>(kUserInputLasts).count();
        return lastInput != 0 && g_get_monotonic_time() - lastInput <= lasts;
    }
};

WebKitPermissions::WebKitPermissions(WebKitWebView* view, std::unique_ptr<PermissionDialogs> dialogs)
    : state_(std::make_unique<State>()) {
    state_->view = view;
    state_->dialogs = dialogs ? std::move(dialogs) : createGtkPermissionDialogs();
    // Pages may ask for the camera and the microphone (and are refused
    // unless the user says yes). Always the real ones: the engine's stand-in
    // devices are for tests, which turn them on in the view they make.
    webkit_settings_set_enable_media_stream(webkit_web_view_get_settings(view), TRUE);
    State* s = state_.get();
    s->handlers.push_back(connectSignal(view, "permission-request", G_CALLBACK(State::onPermissionRequest), s));
    s->handlers.push_back(connectSignal(view, "button-press-event", G_CALLBACK(State::onUserInput), s));
    s->handlers.push_back(connectSignal(view, "key-press-event", G_CALLBACK(State::onUserInput), s));
}

WebKitPermissions::~WebKitPermissions() {
    state_->handlers.clear();
    state_->ask.cancel();
    for (State::Question& q : state_->waiting) webkit_permission_request_deny(q.request.get());
}

}  // namespace tallpine
