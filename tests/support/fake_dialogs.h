// Message and input boxes with scripted answers.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace tallpine::testing {

class FakeDialogs final : public Dialogs {
public:
    struct Box {
        std::string prompt, title, proposal;
    };
    std::vector<Box> messages;
    std::vector<Box> inputs;
    // Answers for the next input boxes, in order; an empty queue answers as
    // Cancel does (the empty text).
    std::deque<std::string> answers;
    // Runs while a message box is "open", before MsgBox returns.
    std::function<void(const Box&)> whileMessageOpen;

    void MsgBox(const std::string& prompt, const std::string& title) override {
        messages.push_back({prompt, title, {}});
        if (whileMessageOpen) whileMessageOpen(messages.back());
    }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& proposal) override {
        inputs.push_back({prompt, title, proposal});
        if (answers.empty()) return {};
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace tallpine::testing
