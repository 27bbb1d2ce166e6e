#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The window's content: toolbar on top, status line at the bottom, tabs between.
class ContentWindow : public juce::Component {
public:
    ContentWindow(juce::Component& toolbar, juce::Component& infoBar, juce::Component& tabs);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Component& mToolbar;
    juce::Component& mInfoBar;
    juce::Component& mTabs;
    juce::Colour mBackground{0xff1b1b20};
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
