#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace OrvexTest {

// Counts the repaints a component asks for without a window: JUCE hands every
// repaint of a visible component to its cached image first, which this one
// stands in for while it lives (the component is made visible for it).
class RepaintCounter {
public:
    explicit RepaintCounter(juce::Component& component) : mComponent(component)
    {
        mComponent.setVisible(true);
        mComponent.setCachedComponentImage(new Image(mCount));
        mCount = 0; // installing the image repaints
    }
    ~RepaintCounter() { mComponent.setCachedComponentImage(nullptr); }
    RepaintCounter(const RepaintCounter&) = delete;
    RepaintCounter& operator=(const RepaintCounter&) = delete;

    int Count() const { return mCount; }
    // The count so far, which starts again from 0.
    int Take() { return std::exchange(mCount, 0); }

private:
    struct Image : juce::CachedComponentImage {
        explicit Image(int& count) : count(count) {}
        void paint(juce::Graphics&) override {}
        bool invalidateAll() override
        {
            ++count;
            return false; // nothing further up to tell
        }
        bool invalidate(const juce::Rectangle<int>&) override
        {
            ++count;
            return false;
        }
        void releaseResources() override {}
        int& count;
    };
    juce::Component& mComponent;
    int mCount = 0;
};

} // namespace OrvexTest
