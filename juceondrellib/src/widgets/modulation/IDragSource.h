#pragma once

#include <cstdint>

namespace juce {
class Component;
template <typename ValueType>
class Point;
} // namespace juce

namespace Ondrel::JuceOndrelLib {

// What a dragged modulation source offers the drop targets. A target knows a
// modulation drag by its source component alone: a juce::Component that is
// also an IDragSource (dynamic cast); the drag's description is never read.
class IDragSource {
public:
    virtual ~IDragSource() = default;

    // The drag-and-drop operation in which this source was dragged has ended
    // (dropped anywhere or cancelled). May run more than once per drag.
    virtual void DragEnded() = 0;
    // The modulation source this drag stands for.
    virtual uint8_t GetSourceIndex() const = 0;
    // Whether the current drag position lies inside target; false when not dragging.
    virtual bool IsDraggedOver(juce::Component* target) const = 0;

    // The rule every source answers IsDraggedOver with: position (in source's
    // own coordinates) converted into target's, inside when 0 <= x < width and
    // 0 <= y < height. A null target is never dragged over.
    static bool IsPositionOver(const juce::Component& source, const juce::Point<int>& position,
                               const juce::Component* target);
};

} // namespace Ondrel::JuceOndrelLib
