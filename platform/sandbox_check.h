// The engine's sandbox for its page processes, and whether it can start on
// this machine. The engine runs every page process through bubblewrap
// (/usr/bin/bwrap, in new mount, PID, IPC, UTS and network namespaces) and
// starts a D-Bus proxy (/usr/bin/xdg-dbus-proxy) the same way. Where that
// fails, the engine does not fall back: it aborts the whole program. So the
// program tries the same thing first, in a few milliseconds, and turns the
// sandbox on only when it worked.
#pragma once

#include <string>

namespace tallpine {

inline constexpr const char* kBubblewrap = "/usr/bin/bwrap";
inline constexpr const char* kDbusProxy = "/usr/bin/xdg-dbus-proxy";
// Set to anything but "" or "0", it turns the sandbox off (for debugging).
inline constexpr const char* kNoSandboxVariable = "TALLPINE_NO_SANDBOX";

struct SandboxCheck {
    bool usable = false;
    // Why not, in a few words ("/usr/bin/bwrap refused to start: ..."); empty
    // when usable.
    std::string problem;
};

// Runs `bubblewrap` with the namespaces the engine asks for around /bin/true
// and checks that `dbusProxy` can be run. Gives up on a bubblewrap that has
// not finished after a few seconds.
SandboxCheck checkSandbox(const std::string& bubblewrap = kBubblewrap, const std::string& dbusProxy = kDbusProxy);

// Whether the value of TALLPINE_NO_SANDBOX (nullptr when unset) turns the
// sandbox off.
bool sandboxTurnedOff(const char* value);

// What the user is told once when pages run without the sandbox because it
// cannot start: that, and why (`problem`).
std::string sandboxNotice(const std::string& problem);

}  // namespace tallpine
