// A second process for the settings store tests.
//
//   settings_writer hammer <folder> <key> <count>
//       Writes Home/<key> = "<key>-1" ... "<key>-<count>" through its own
//       store, and after each write checks that the file parses and holds
//       the value just written. Exit 0 when all went well, 2 when a value
//       read back was wrong, 3 when the file did not parse, 4 when a write
//       reported an error.
//
//   settings_writer sealed <folder> readonly|full
//       In a private mount namespace, mounts a small tmpfs on <folder>,
//       stores Home/Engine = "yahoo", then makes the folder read-only (or
//       fills the file system) and tries to store a long Home/Address twice.
//       Prints what happened, one "name=value" a line: messages (how many
//       the store reported), message (the first, on one line), intact (whether the file
//       kept its bytes), engine (Home/Engine read afterwards). Exit 77 when
//       the machine allows no private mount.
#include <fcntl.h>
#include <glib.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keyfile_store.h"

namespace {

constexpr int kSkip = 77;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int hammer(const std::string& folder, const std::string& key, int count) {
    bool failed = false;
    tallpine::KeyFileStore store(folder, [&](const std::string& message) {
        std::cerr << message << "\n";
        failed = true;
    });
    const std::string path = store.fileFor("Tallpine");
    for (int i = 1; i <= count; ++i) {
        const std::string value = key + "-" + std::to_string(i);
        store.Write("Tallpine", "Home", key, value);
        if (failed) return 4;
        GKeyFile* file = g_key_file_new();
        const bool parsed = g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr);
        g_key_file_free(file);
        if (!parsed) return 3;
        if (store.Read("Tallpine", "Home", key, "absent") != value) return 2;
    }
    return 0;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// A mount namespace of our own, so the tmpfs below is seen by no other
// process and goes away with this one. Root has one directly; anyone else
// may get one inside a user namespace in which they are root.
bool privateMounts() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n")) return false;
        if (!writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n")) return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system holding the folder. Returns false when it never
// reports itself full.
bool fill(const std::string& folder) {
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::vector<char> block(4096, 'x');
    // The tmpfs is 64 KiB; a file system that lets far more through has no
    // size limit to test against.
    for (int written = 0; written < 4096; ++written) {
        if (::write(fd, block.data(), block.size()) < 0) {
            const bool full = errno == ENOSPC;
            ::close(fd);
            return full;
        }
    }
    ::close(fd);
    return false;
}

int sealed(const std::string& folder, const std::string& how) {
    if (!privateMounts()) return kSkip;
    if (::mount("tallpine-test", folder.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0) return kSkip;

    std::vector<std::string> messages;
    tallpine::KeyFileStore store(folder + "/tallpine", [&](const std::string& m) { messages.push_back(m); });
    store.Write("Tallpine", "Home", "Engine", "yahoo");
    if (!messages.empty()) {
        std::cerr << messages.front() << "\n";
        return 1;
    }
    const std::string path = store.fileFor("Tallpine");
    const std::string before = contentsOf(path);

    if (how == "readonly") {
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return kSkip;
    } else if (!fill(folder)) {
        return kSkip;
    }
    const std::string address(16 * 1024, 'a');
    store.Write("Tallpine", "Home", "Address", address);
    store.Write("Tallpine", "Home", "Address", address + "b");

    std::cout << "messages=" << messages.size() << "\n";
    std::string first = messages.empty() ? "" : messages.front();
    for (char& c : first)
        if (c == '\n') c = ' ';
    std::cout << "message=" << first << "\n";
    std::cout << "intact=" << (contentsOf(path) == before ? "yes" : "no") << "\n";
    std::cout << "engine=" << store.Read("Tallpine", "Home", "Engine", "absent") << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "hammer") return hammer(args[1], args[2], std::stoi(args[3]));
    if (args.size() == 3 && args[0] == "sealed") return sealed(args[1], args[2]);
    std::cerr << "usage: settings_writer hammer <folder> <key> <count> | sealed <folder> readonly|full\n";
    return 64;
}
