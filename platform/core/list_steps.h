// Where a key press moves in the address bar's list. No GTK here: the
// address bar maps its keys to these steps, and the pure tests check them.
#pragma once

namespace tallpine {

enum class ListStep { Previous, Next, PageUp, PageDown, First, Last };

// The row a step lands on, starting from `current` (-1: no row yet) in a list
// of `count` rows of which `pageRows` are visible at a time. From no row,
// Next lands on the first row and Previous on the last; steps stop at either
// end instead of wrapping. -1 when the list is empty.
int rowAfterStep(ListStep step, int current, int count, int pageRows);

}  // namespace tallpine
