// What a page may ask the user for (its location, to show notifications, to
// use the camera or the microphone), and how the question reads. The web
// view maps the engine's requests onto these kinds; the dialog asks in these
// words.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tallpine {

enum class PermissionKind {
    Location,
    Notifications,
    Camera,
    Microphone,
    CameraAndMicrophone,
    Screen,
};

// What the page wants, in plain words after its address:
// "wants to know your location".
std::string_view permissionWords(PermissionKind kind);

// The question as the dialog puts it: "http://example.test wants to know
// your location." An empty address reads "This page".
std::string permissionQuestion(std::string_view address, PermissionKind kind);

// Whether the page may ask only right after the user clicked in it or
// pressed a key there (notifications: a page may not ask on its own as it
// opens), and for how long after that input the question is allowed.
bool askedOnlyAfterUserInput(PermissionKind kind);
inline constexpr std::chrono::seconds kUserInputLasts{5};

}  // namespace tallpine
