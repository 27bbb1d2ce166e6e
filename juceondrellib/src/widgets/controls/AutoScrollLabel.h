#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// A one-line label whose text, when wider than the label, slides sideways
// while the mouse is over it: it waits "scroll-delay" ms, moves one pixel
// every "scroll-period" ms until its end shows, waits, and (with
// "reverse-scroll") slides back, again and again; leaving puts it back at once.
// Message thread only.
class AutoScrollLabel : public DeclarativeUI::SmartComponent, public juce::Timer {
public:
    static constexpr float kDefaultPeriodMs = 60.0f;
    static constexpr float kDefaultDelayMs = 500.0f;

    explicit AutoScrollLabel(const std::string& name);
    ~AutoScrollLabel() override;

    // Reads "scroll-period" (10..1000), "scroll-delay" (0..2000) and "reverse-scroll".
    static std::unique_ptr<AutoScrollLabel> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void SetText(std::string_view text) override;
    void timerCallback() override;

    // Restarts the scrolling from the start when the text overflows (the hover's step).
    void StartScrolling();
    // Stops the scrolling and puts the text back at its start.
    void StopScrolling();

    bool NeedsScrolling() const { return mNeedsScrolling; }
    float GetTextWidthWithPadding() const { return mTextWidth; }
    float GetOffset() const { return mOffset; }
    float GetScrollPeriod() const { return mScrollPeriod; }
    float GetScrollDelay() const { return mScrollDelay; }
    bool IsReverseScroll() const { return mReverseScroll; }

private:
    void UpdateTextWidth();
    // The text drawable starts at offset and reaches the right edge.
    void PlaceText(float offset);

    bool mNeedsScrolling = false;
    float mTextWidth = 0.0f;
    float mScrollDelay = kDefaultDelayMs;
    float mScrollPeriod = kDefaultPeriodMs;
    bool mReverseScroll = true;
    float mScrollDuration = 0.0f;
    float mMaxOffset = 0.0f;
    float mElapsed = 0.0f;
    float mOffset = 0.0f;
    float mDirection = 0.0f;
};

} // namespace Ondrel::JuceOndrelLib
