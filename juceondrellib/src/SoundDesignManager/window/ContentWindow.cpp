#include "ContentWindow.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

ContentWindow::ContentWindow(juce::Component& toolbar, juce::Component& infoBar, juce::Component& tabs)
    : mToolbar(toolbar), mInfoBar(infoBar), mTabs(tabs)
{
    addAndMakeVisible(mToolbar);
    addAndMakeVisible(mTabs);
    addAndMakeVisible(mInfoBar);
}

void ContentWindow::paint(juce::Graphics& g) { g.fillAll(mBackground); }

void ContentWindow::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int toolbar = std::min(h, h / 32);
    const int infoBar = std::min(h - toolbar, h / 24);
    mToolbar.setBounds(0, 0, w, toolbar);
    mInfoBar.setBounds(0, h - infoBar, w, infoBar);
    mTabs.setBounds(0, toolbar, w, h - toolbar - infoBar);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
