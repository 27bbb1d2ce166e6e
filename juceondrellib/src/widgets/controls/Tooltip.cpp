#include "widgets/controls/Tooltip.h"

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kDistanceFromTarget = 15;
constexpr int kArrowLength = 10;
constexpr float kFontHeight = 14.0f;
constexpr float kMaxTextHeight = 10000000.0f;

} // namespace

Tooltip::Tooltip() : mClock([] { return juce::Time::getMillisecondCounter(); })
{
    setAlwaysOnTop(true);
    // No drop shadow around the bubble.
    setComponentEffect(nullptr);
}

Tooltip::~Tooltip()
{
    stopTimer();
}

void Tooltip::ShowText(const std::string& text, juce::Component& target)
{
    // The bubble is a window of its own, placed on the target's screen: with no screen it has nowhere to go.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::centred);
    attributed.append(juce::String::fromUTF8(text.c_str()), juce::Font(kFontHeight),
                      findColour(juce::TooltipWindow::textColourId));
    mLayout.createLayout(attributed, kMaxTextWidth, kMaxTextHeight);
    setPosition(&target, kDistanceFromTarget, kArrowLength);
    toFront(false);
    if (!isOnDesktop())
        addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
    setVisible(true);
    repaint();
}

void Tooltip::HideAfter(int delayMs)
{
    // 0 means "nothing pending": a hide that falls on 0 moves one millisecond on.
    mHideTime = mClock() + static_cast<uint32_t>(std::max(delayMs, 0));
    if (mHideTime == 0)
        mHideTime = 1;
    if (!isTimerRunning())
        startTimer(kCheckPeriodMs);
}

void Tooltip::mouseDown(const juce::MouseEvent&)
{
    mHideTime = 0;
    if (!isTimerRunning())
        startTimer(kCheckPeriodMs);
}

void Tooltip::getContentSize(int& width, int& height)
{
    width = static_cast<int>(mLayout.getWidth()) + kPadding;
    height = static_cast<int>(mLayout.getHeight()) + kPadding;
}

void Tooltip::paintContent(juce::Graphics& g, int width, int height)
{
    g.setColour(findColour(juce::TooltipWindow::textColourId));
    mLayout.draw(g, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

void Tooltip::timerCallback()
{
    if (mHideTime == 0)
        return;
    // Signed distance: the counter wraps after 49 days.
    if (static_cast<int32_t>(mClock() - mHideTime) <= 0)
        return;
    stopTimer();
    if (isShowing())
        juce::Desktop::getInstance().getAnimator().fadeOut(this, kFadeOutMs);
    setVisible(false);
}

} // namespace Ondrel::JuceOndrelLib
