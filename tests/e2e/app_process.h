// Starts the real program the way a user would, inside a test's own world:
// its home is a UserHome, its proxy the test's RecordingProxy, and nothing of
// the desktop the tests run in leaks into it. One AppProcess is one run; a
// test that restarts the program starts a second one over the same home.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tallpine::testing {

class RecordingProxy;
class UserHome;

// The tallpine binary this build made.
const char* tallpineBinary();

// The environment a run gets: the caller's, with
//   XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME  inside the home,
//   http_proxy, https_proxy (and their upper-case forms) the proxy,
//   no_proxy, NO_PROXY, all_proxy                     removed,
//   XDG_CURRENT_DESKTOP                                removed (under a GNOME
//       session GIO follows the desktop's proxy setting and ignores
//       http_proxy),
// then `extra` ("NAME=value") on top.
std::vector<std::string> launchEnvironment(const UserHome& home, const RecordingProxy& proxy,
                                           const std::vector<std::string>& extra = {});

class AppProcess {
public:
    AppProcess() = default;
    // Kills the run (and every process it started) if it is still going.
    ~AppProcess();
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Starts `program` (tallpine unless told otherwise) with `arguments` in
    // the environment above; its output goes to home.logPath(n).
    void start(const UserHome& home, const RecordingProxy& proxy, const std::vector<std::string>& extraEnv = {},
               std::string program = tallpineBinary(), const std::vector<std::string>& arguments = {});

    pid_t pid() const { return pid_; }
    bool running();
    // Waits for the run to end: its exit status, or the negated signal number
    // that ended it; nothing when it is still running when the time is up.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Ends the run at once (SIGKILL to its whole process group).
    void kill();
    // What the run wrote to its standard output and error so far.
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string logPath_;
};

}  // namespace tallpine::testing
