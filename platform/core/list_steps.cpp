/*
 * Works out the row a list step lands on, stopping at both ends instead of wrapping. A current row
 * outside the list first jumps to the first or last row, depending on the step's direction.
 */
#include "platform/core/list_steps.h"

#include <algorithm>

namespace tallpine {

int rowAfterStep(ListStep step, int current, int count, int pageRows) {
    if (count <= 0) return -1;
    const int last = count - 1;
    // A page of zero or fewer rows still moves one row.
    const int page = std::max(pageRows, 1);
    if (current < 0 || current > last) {
        switch (step) {
            case ListStep::Next:
            case ListStep::PageDown:
            case ListStep::First:
                return 0;
            case ListStep::Previous:
            case ListStep::PageUp:
            case ListStep::Last:
                return last;
        }
    }
    switch (step) {
        case ListStep::Previous: return std::max(current - 1, 0);
        case ListStep::Next: return std::min(current + 1, last);
        case ListStep::PageUp: return std::max(current - page, 0);
        // From row 3 of 10 with 4 visible, this gives 7, and then 9 rather than 11.
        case ListStep::PageDown: return std::min(current + page, last);
        case ListStep::First: return 0;
        case ListStep::Last: return last;
    }
    return current;
}

}  // namespace tallpine
