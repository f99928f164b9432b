// Downloads with a scripted save dialog, recording what the view reports.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/downloads.h"

namespace tallpine::testing {

class FakeDownloads final : public Downloads {
public:
    // Answers of the next save dialogs; an empty queue answers as Cancel.
    std::deque<std::string> answers;
    std::vector<std::string> asked;  // the suggested names, in order
    // Every report, as "started 1 name path", "progress 1", "finished 1",
    // "failed 1 reason".
    std::vector<std::string> reports;
    double lastFraction = -1;

    std::string SaveAs(const std::string& suggestedName) override {
        asked.push_back(suggestedName);
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void DownloadStarted(int id, const std::string& name, const std::string& path) override {
        reports.push_back("started " + std::to_string(id) + " " + name + " " + path);
    }
    void DownloadProgress(int id, double fraction, std::uint64_t) override {
        lastFraction = fraction;
        if (reports.empty() || reports.back() != "progress " + std::to_string(id))
            reports.push_back("progress " + std::to_string(id));
    }
    void DownloadFinished(int id) override { reports.push_back("finished " + std::to_string(id)); }
    void DownloadFailed(int id, const std::string& reason) override {
        reports.push_back("failed " + std::to_string(id) + " " + reason);
    }
    bool reported(const std::string& report) const {
        for (const std::string& r : reports)
            if (r == report) return true;
        return false;
    }
};

}  // namespace tallpine::testing
