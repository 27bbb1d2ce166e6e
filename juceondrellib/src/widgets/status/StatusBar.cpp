/*
 * Shows progress through a child juce::ProgressBar that exists only while something is shown, so
 * the pointer to it doubles as the showing state. Show replaces the current child, because JUCE's
 * bar is bound to one value when constructed, and Hide destroys it.
 */
#include "widgets/status/StatusBar.h"

namespace Ondrel::JuceOndrelLib {

StatusBar::StatusBar(const std::string& name) : IStatusBar(name) {}

StatusBar::~StatusBar()
{
    if (mProgressBar != nullptr)
        removeChildComponent(mProgressBar.get());
}

std::unique_ptr<StatusBar> StatusBar::Create(const rapidxml::xml_node<char>*, const std::string& name,
                                             DeclarativeUI::SShared&)
{
    return std::make_unique<StatusBar>(name);
}

void StatusBar::Show(const double* value, bool showPercentage, const std::string& status)
{
    if (mProgressBar != nullptr)
        Hide();
    if (value == nullptr)
        return;
    // JUCE's bar reads the value on its own timer: it must live until the bar is hidden.
    mProgressBar = std::make_unique<juce::ProgressBar>(*const_cast<double*>(value));
    const juce::Colour foreground = Foreground().GetColour();
    // Fully transparent white counts as no colour set and leaves JUCE's own in place.
    if (foreground != juce::Colour(0x00FFFFFFu))
        mProgressBar->setColour(juce::ProgressBar::foregroundColourId, foreground);
    // Without a text of its own, JUCE's bar displays the percentage.
    if (!showPercentage)
        mProgressBar->setTextToDisplay(juce::String::fromUTF8(status.c_str()));
    mProgressBar->setBounds(0, 1, getWidth() - 1, getHeight() - 2);
    // Adding a child does not pass ownership; mProgressBar keeps it.
    addAndMakeVisible(mProgressBar.get());
}

void StatusBar::Hide()
{
    IStatusBar::Hide();
    if (mProgressBar != nullptr) {
        removeChildComponent(mProgressBar.get());
        mProgressBar.reset();
    }
    if (mCloseOnHide)
        Close();
}

} // namespace Ondrel::JuceOndrelLib
