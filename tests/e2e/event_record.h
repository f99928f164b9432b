// Events a watching thread records and the test thread waits for: the one
// record behind the display watch and the window manager's desktop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tallpine::testing {

template <typename Event>
class EventRecord {
public:
    // Appends, under the record's lock, whatever `add` pushes onto the list,
    // then wakes the waiters.
    void change(const std::function<void(std::vector<Event>&)>& add) {
        {
            std::lock_guard lock(mutex_);
            add(events_);
        }
        changed_.notify_all();
    }
    void record(Event event) {
        change([&](std::vector<Event>& events) { events.push_back(std::move(event)); });
    }
    // Everything recorded so far, oldest first.
    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // The first event, recorded before or during the wait, that matches.
    std::optional<Event> waitFor(const std::function<bool(const Event&)>& match,
                                 std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        std::optional<Event> found;
        changed_.wait_for(lock, timeout, [&] {
            for (const auto& e : events_)
                if (match(e)) {
                    found = e;
                    return true;
                }
            return false;
        });
        return found;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Event> events_;
};

}  // namespace tallpine::testing
