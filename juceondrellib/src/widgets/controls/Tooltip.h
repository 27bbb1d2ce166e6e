#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib {

// The tooltip bubble of the text tooltips: a temporary desktop window with an
// arrow towards the pointed-at component. It stays on the desktop once added;
// a pending hide time fades it out (checked every 77 ms), a click on it
// cancels the hide.
class Tooltip : public juce::BubbleComponent, public juce::Timer {
public:
    // The 32-bit millisecond counter the hide time is read against (wraps).
    using Clock = std::function<uint32_t()>;

    static constexpr int kCheckPeriodMs = 77;
    static constexpr int kFadeOutMs = 150;
    static constexpr float kMaxTextWidth = 256.0f;
    static constexpr int kPadding = 16;

    Tooltip();
    ~Tooltip() override;

    // Lays the text out and shows the bubble at target. A pending hide time stays.
    void ShowText(const std::string& text, juce::Component& target);
    // Hides after delayMs (at the next check when the delay is not positive).
    void HideAfter(int delayMs);

    uint32_t GetHideTime() const { return mHideTime; }
    const juce::TextLayout& GetLayout() const { return mLayout; }
    // Tests replace the millisecond counter.
    void SetClock(Clock clock) { mClock = std::move(clock); }

    void mouseDown(const juce::MouseEvent& event) override;
    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& g, int width, int height) override;
    void timerCallback() override;

private:
    juce::TextLayout mLayout;
    uint32_t mHideTime = 0;
    Clock mClock;
};

} // namespace Ondrel::JuceOndrelLib
