#pragma once

#include "widgets/keyboards/IKeyboard.h"

namespace Ondrel::JuceOndrelLib {

// The stacking of a keyboard whose keys are split into an upper and a lower
// part and drawn in perspective: working inwards from both ends, each step
// brings the next parts to the front so that every key lies over the side
// faces of the keys further out. part(note, lower) gives the component of
// that part, or null when the note has none.
template <class PartOf>
void StackKeysFromBothEnds(int first, int count, PartOf part)
{
    const auto front = [&](int note, bool lower) {
        if (auto* component = part(note, lower))
            component->toFront(true);
    };
    const auto white = [](int note) { return !IKeyboard::IsBlackNote(note); };
    for (int k = 0; k < count / 2; ++k) {
        front(first + k + 1, false);
        front(first + count - 2 - k, false);
        front(first + k, true);
        front(first + count - 1 - k, true);
        if (white(first + k) && white(first + k + 1))
            front(first + k + 1, false);
        if (white(first + count - 1 - k) && white(first + count - 2 - k))
            front(first + count - 2 - k, false);
    }
    if (white(first + count / 2))
        front(first + count / 2, true);
}

} // namespace Ondrel::JuceOndrelLib
