#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Ondrel::JuceOndrelLib {

class DraggablePoint;

// A component whose points the mouse-bounds scrolling keeps dragging while it scrolls: it re-sends
// the last drag event to the point that received it.
class IMouseBoundsScrollComp {
public:
    virtual ~IMouseBoundsScrollComp() = default;
    // The point of that index, or null.
    virtual DraggablePoint* GetDraggedPoint(int index) = 0;

    int mLastDragX = 0;
    int mLastDragIndex = -1;
    std::unique_ptr<juce::MouseEvent> mLastDragEvent;
};

} // namespace Ondrel::JuceOndrelLib
