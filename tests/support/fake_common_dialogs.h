// Colour and open-file dialogs with scripted answers.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/common_dialog_host.h"

namespace tallpine::testing {

class FakeCommonDialogs final : public CommonDialogHost {
public:
    struct OpenRequest {
        std::vector<FileFilter> filters;
        std::string fileName;
    };
    // The colour each colour dialog opened on, in order.
    std::vector<RgbColour> colourRequests;
    std::vector<OpenRequest> openRequests;
    // Answers for the next dialogs, in order; nothing (or an empty queue)
    // answers as Cancel does.
    std::deque<std::optional<RgbColour>> colourAnswers;
    std::deque<std::optional<std::string>> openAnswers;

    std::optional<RgbColour> chooseColour(RgbColour initial) override {
        colourRequests.push_back(initial);
        return next(colourAnswers);
    }
    std::optional<std::string> chooseFileToOpen(const std::vector<FileFilter>& filters,
                                                const std::string& fileName) override {
        openRequests.push_back({filters, fileName});
        return next(openAnswers);
    }

private:
    template <typename T>
    static std::optional<T> next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace tallpine::testing
