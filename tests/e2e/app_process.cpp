#include "tests/e2e/app_process.h"

#include <fcntl.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "tests/e2e/user_home.h"
#include "tests/support/poll.h"
#include "tests/support/recording_proxy.h"

extern char** environ;

namespace tallpine::testing {

namespace {

// Variables a run never inherits: its own values are set below, or their
// absence is the point.
constexpr const char* kReplaced[] = {
    "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CURRENT_DESKTOP",
    "http_proxy",      "https_proxy",   "HTTP_PROXY",     "HTTPS_PROXY",
    "no_proxy",        "NO_PROXY",      "all_proxy",      "ALL_PROXY",
    "NO_AT_BRIDGE",  // the accessibility bridge is how tests see the program
};

bool replaced(std::string_view entry) {
    const auto eq = entry.find('=');
    const std::string_view name = entry.substr(0, eq);
    for (const char* r : kReplaced)
        if (name == r) return true;
    return false;
}

}  // namespace

const char* tallpineBinary() { return TALLPINE_BINARY; }

std::vector<std::string> launchEnvironment(const UserHome& home, const RecordingProxy& proxy,
                                           const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.emplace_back(*e);
    env.push_back("XDG_CONFIG_HOME=" + home.configHome());
    env.push_back("XDG_DATA_HOME=" + home.dataHome());
    env.push_back("XDG_CACHE_HOME=" + home.root() + "/cache");
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.push_back(std::string(name) + "=" + proxy.address() + "/");
    // An extra variable replaces one of the same name: with both in the
    // block the program would read the first one, the inherited value.
    for (const auto& e : extra) {
        const std::string name = e.substr(0, e.find('=') + 1);
        std::erase_if(env, [&](const std::string& have) { return have.rfind(name, 0) == 0; });
        env.push_back(e);
    }
    return env;
}

AppProcess::~AppProcess() { kill(); }

void AppProcess::start(const UserHome& home, const RecordingProxy& proxy, const std::vector<std::string>& extraEnv,
                       std::string program, const std::vector<std::string>& arguments) {
    // A finished run can be started again, over the same home or another.
    if (running()) throw std::logic_error("the program is still running");
    static int starts = 0;
    logPath_ = home.logPath(++starts);
    const std::vector<std::string> env = launchEnvironment(home, proxy, extraEnv);

    // Everything the child needs is prepared before the fork.
    std::vector<char*> argv{program.data()};
    std::vector<std::string> args = arguments;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    if (pid == 0) {
        // A group of its own, so that ending the run also ends the engine's
        // helper processes.
        ::setpgid(0, 0);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        const int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, STDIN_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    if (log >= 0) ::close(log);
    pid_ = pid;
    status_.reset();
}

bool AppProcess::running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    if (r == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    else status_ = -1;
    return false;
}

std::optional<int> AppProcess::waitForExit(std::chrono::milliseconds timeout) {
    if (!pollUntil([this] { return !running(); }, timeout, std::chrono::milliseconds(10))) return std::nullopt;
    return status_;
}

void AppProcess::kill() {
    if (pid_ <= 0) return;
    // The engine's helpers share the group even after the program is gone.
    ::kill(-pid_, SIGKILL);
    if (!status_) {
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
}

std::string AppProcess::output() const {
    char* contents = nullptr;
    gsize length = 0;
    if (logPath_.empty() || !g_file_get_contents(logPath_.c_str(), &contents, &length, nullptr)) return {};
    std::string text(contents, length);
    g_free(contents);
    return text;
}

}  // namespace tallpine::testing
