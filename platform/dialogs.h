// Modal message and input boxes. The GTK implementation shows real dialogs;
// tests script the answers.
#pragma once

#include <string>

namespace tallpine {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with an OK button only. Returns when the user dismissed it.
    virtual void MsgBox(const std::string& prompt, const std::string& title) = 0;
    // A prompt, a title and a proposed, editable answer. Cancel gives the
    // empty text, the same as an empty answer.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& proposal) = 0;
};

}  // namespace tallpine
