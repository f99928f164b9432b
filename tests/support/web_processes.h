// The engine's web processes of a program, found in /proc by their ancestry
// and their name, so a test can kill them from outside as a crash would, or
// look at how they run. In the engine's sandbox a web process is not the
// program's child but a grandchild: bubblewrap runs it, under a second
// bubblewrap that is the first process of its PID namespace.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tallpine::testing {

struct ProcessInfo {
    pid_t pid = 0;
    pid_t ppid = 0;
    std::string comm;  // the command name, cut to 15 characters by the kernel
};

// Every process now running, from /proc.
inline std::vector<ProcessInfo> allProcesses() {
    std::vector<ProcessInfo> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // pid (comm) state ppid ...; comm may hold blanks and parentheses.
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        ProcessInfo info;
        info.pid = std::stoi(name);
        info.comm = stat.substr(open + 1, close - open - 1);
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        rest >> state >> info.ppid;
        out.push_back(info);
    }
    return out;
}

// The command name of a running process; empty when it is gone.
inline std::string commandNameOf(pid_t pid) {
    for (const ProcessInfo& p : allProcesses())
        if (p.pid == pid) return p.comm;
    return {};
}

// The parent of a running process; 0 when it is gone.
inline pid_t parentOf(pid_t pid) {
    for (const ProcessInfo& p : allProcesses())
        if (p.pid == pid) return p.ppid;
    return 0;
}

// The descendants of `ancestor` whose command name is the engine's web
// process ("WebKitWebProcess", cut to 15 characters by the kernel).
inline std::vector<pid_t> webProcessesOf(pid_t ancestor) {
    const std::vector<ProcessInfo> processes = allProcesses();
    std::map<pid_t, pid_t> parent;
    for (const ProcessInfo& p : processes) parent[p.pid] = p.ppid;
    const auto descends = [&](pid_t pid) {
        for (int depth = 0; depth < 64 && pid > 1; ++depth) {
            const auto up = parent.find(pid);
            if (up == parent.end()) return false;
            pid = up->second;
            if (pid == ancestor) return true;
        }
        return false;
    };
    std::vector<pid_t> out;
    for (const ProcessInfo& p : processes)
        if (p.comm.rfind("WebKitWebProces", 0) == 0 && descends(p.pid)) out.push_back(p.pid);
    return out;
}

// Kills every web process of `ancestor` with SIGKILL; returns how many.
inline int killWebProcesses(pid_t ancestor) {
    int killed = 0;
    for (pid_t pid : webProcessesOf(ancestor)) killed += ::kill(pid, SIGKILL) == 0;
    return killed;
}

}  // namespace tallpine::testing
