/*
 * Words each permission kind as a phrase that follows the asking page's address. It also marks
 * which kinds may be asked only right after user input.
 */
#include "platform/core/permissions.h"

namespace tallpine {

std::string_view permissionWords(PermissionKind kind) {
    switch (kind) {
        case PermissionKind::Location: return "wants to know your location";
        case PermissionKind::Notifications: return "wants to show notifications";
        case PermissionKind::Camera: return "wants to use your camera";
        case PermissionKind::Microphone: return "wants to use your microphone";
        case PermissionKind::CameraAndMicrophone: return "wants to use your camera and microphone";
        case PermissionKind::Screen: return "wants to see your screen";
    }
    // Reached only for a value outside the enumerators.
    return "wants a permission";
}

std::string permissionQuestion(std::string_view address, PermissionKind kind) {
    // The whole address is shown, not just its host.
    std::string out = address.empty() ? std::string("This page") : std::string(address);
    out += ' ';
    out += permissionWords(kind);
    out += '.';
    return out;
}

// Notifications is the only kind so limited.
bool askedOnlyAfterUserInput(PermissionKind kind) { return kind == PermissionKind::Notifications; }

}  // namespace tallpine
