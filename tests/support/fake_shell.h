// A shell that records what the program asks of it.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace tallpine::testing {

class FakeShell final : public Shell {
public:
    struct Favorite {
        std::string url, title;
    };
    std::vector<Favorite> favorites;
    std::vector<std::string> executed;      // "operation document"
    std::vector<std::string> commandLines;
    int helpersCreated = 0;
    // The folder list SHGetSpecialFolderLocation hands out (copied into a
    // block the program must free); empty: the call fails.
    std::vector<std::uint8_t> folderList;
    int freed = 0;
    // Runs inside ShellExecute, while the program waits for the shell.
    std::function<void()> whileExecuting;

    std::unique_ptr<ShellUIHelper> createShellUIHelper() override {
        ++helpersCreated;
        return std::make_unique<Helper>(*this);
    }
    int SHGetSpecialFolderLocation(void*, int, std::uint8_t** list) override {
        if (folderList.empty()) {
            *list = nullptr;
            return 1;
        }
        *list = new std::uint8_t[folderList.size()];
        std::memcpy(*list, folderList.data(), folderList.size());
        return 0;
    }
    void CoTaskMemFree(void* block) override {
        ++freed;
        delete[] static_cast<std::uint8_t*>(block);
    }
    void ShellExecute(const std::string& operation, const std::string& document) override {
        executed.push_back(operation + " " + document);
        if (whileExecuting) whileExecuting();
    }
    void RunCommandLine(const std::string& commandLine) override { commandLines.push_back(commandLine); }

private:
    class Helper final : public ShellUIHelper {
    public:
        explicit Helper(FakeShell& shell) : shell_(shell) {}
        void AddFavorite(const std::string& url, const std::string& title) override {
            shell_.favorites.push_back({url, title});
        }

    private:
        FakeShell& shell_;
    };
};

}  // namespace tallpine::testing
