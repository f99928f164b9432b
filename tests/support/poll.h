// The one polling loop of the tests: checks a condition until it holds or a
// deadline passes. Pure C++, so the end-to-end harness, which drives the
// program from another process, shares it with the GTK tests.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace tallpine::testing {

// Calls `done` until it returns true (then true) or `deadline` has passed
// (then false, after one last check). `step` is the pause between checks;
// callers that must process events do so inside `done`.
[[nodiscard]] inline bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline,
                                    std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(step);
    }
}

}  // namespace tallpine::testing
