// Waiting in the GTK tests: for a state to come, or to prove one does not.
#pragma once

#include <chrono>
#include <functional>

namespace Gtk {
class Widget;
}

namespace tallpine::testing {

// Processes every pending GTK event.
void pumpEvents();

// Processes events until `done` holds: true then, false once `deadline` has
// passed without it. The deadline only matters when the awaited state never
// comes, so it is generous; callers assert on the result with a message that
// says what never came.
[[nodiscard]] bool pumpUntil(const std::function<bool()>& done,
                             std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Processes events until GTK has run a layout pass in the widget's window.
// Call it right after the change that needs the layout (a new text, a new
// size): the pass the change asked for is the one awaited.
[[nodiscard]] bool pumpUntilLaidOut(Gtk::Widget& widget);

// Processes events for this long. Only for proving that something does NOT
// happen within the time; every wait for something to happen is pumpUntil.
void pumpEventsFor(int milliseconds);

}  // namespace tallpine::testing
