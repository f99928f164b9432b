#include "platform/sandbox_check.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace tallpine {

namespace {

constexpr int kCheckTimeoutMs = 5000;
constexpr std::size_t kMaxErrorText = 4096;

long long nowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// The first line of what a program wrote to its error output, without the
// end of line.
std::string firstLine(const std::string& text) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    const auto end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Reads `fd` until its end or the deadline; returns whether the end came.
bool readUntilEnd(int fd, std::string& text, long long deadline) {
    char buffer[512];
    for (;;) {
        const long long left = deadline - nowMs();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        if (text.size() < kMaxErrorText) text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Runs the program with these arguments, its output thrown away; empty when
// it ended with status 0, otherwise what went wrong.
std::string runQuietly(const std::vector<std::string>& arguments) {
    const std::string& program = arguments.front();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawnError = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawnError != 0) {
        ::close(pipeFds[0]);
        return program + " cannot be run (" + std::strerror(spawnError) + ")";
    }
    std::string errors;
    const bool ended = readUntilEnd(pipeFds[0], errors, nowMs() + kCheckTimeoutMs);
    ::close(pipeFds[0]);
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) return program + " did not finish within " + std::to_string(kCheckTimeoutMs / 1000) + " seconds";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    // A program that cannot be started at all (posix_spawn may report it
    // through the child's status 127).
    std::string what = program + " refused to start";
    const std::string said = firstLine(errors);
    if (!said.empty()) {
        what += ": " + said;
    } else if (WIFSIGNALED(status)) {
        what += " (it ended with signal " + std::to_string(WTERMSIG(status)) + ")";
    } else if (WIFEXITED(status)) {
        what += " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    }
    return what;
}

}  // namespace

SandboxCheck checkSandbox(const std::string& bubblewrap, const std::string& dbusProxy) {
    // The D-Bus proxy runs inside the sandbox too; it is not started here,
    // only looked at.
    if (::access(dbusProxy.c_str(), X_OK) != 0)
        return {false, dbusProxy + " cannot be run (" + std::strerror(errno) + ")"};
    // The namespaces the engine makes for a page process. Where unprivileged
    // users may not make them, bubblewrap refuses here just as it would for
    // the engine.
    std::string problem = runQuietly({bubblewrap, "--unshare-uts", "--unshare-pid", "--unshare-ipc", "--unshare-net",
                                      "--die-with-parent", "--ro-bind", "/", "/", "/bin/true"});
    if (!problem.empty()) return {false, problem};
    return {true, {}};
}

bool sandboxTurnedOff(const char* value) {
    return value && *value && std::strcmp(value, "0") != 0;
}

std::string sandboxNotice(const std::string& problem) {
    return "Web pages run without the sandbox on this computer, because the sandbox cannot start here: " + problem +
           ".\n\nA web page that exploits a flaw in the web engine could then read your files.";
}

}  // namespace tallpine
