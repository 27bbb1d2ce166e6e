#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

namespace OrvexTest {

// A widget that records whether the message thread was locked in each of its render passes.
template <class Widget>
class LockProbe : public Widget {
public:
    using Widget::Widget;
    void RenderOpenGLWithinParentContext() override
    {
        if (!juce::MessageManager::existsAndIsLockedByCurrentThread())
            lockedEveryTime = false;
        ++passes;
        Widget::RenderOpenGLWithinParentContext();
    }
    std::atomic<int> passes{0};
    std::atomic<bool> lockedEveryTime{true};
};

} // namespace OrvexTest
