// The engine's web processes of a program, found in /proc by their parent
// and their name, so a test can kill them from outside as a crash would.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tallpine::testing {

// The children of `parent` whose command name is the engine's web process
// ("WebKitWebProcess", cut to 15 characters by the kernel).
inline std::vector<pid_t> webProcessesOf(pid_t parent) {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // pid (comm) state ppid ...; comm may hold blanks and parentheses.
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        const std::string comm = stat.substr(open + 1, close - open - 1);
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && comm.rfind("WebKitWebProces", 0) == 0) out.push_back(std::stoi(name));
    }
    return out;
}

// Kills every web process of `parent` with SIGKILL; returns how many.
inline int killWebProcesses(pid_t parent) {
    int killed = 0;
    for (pid_t pid : webProcessesOf(parent)) killed += ::kill(pid, SIGKILL) == 0;
    return killed;
}

}  // namespace tallpine::testing
