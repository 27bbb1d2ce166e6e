#include "ColorSelector.h"

#include "files/FileReplacement.h"
#include "files/PathUtils.h"

#include <cstdio>
#include <sstream>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr int kDeleteKey = 127;
constexpr int kSpaceKey = 32;

} // namespace

ColorSelector::ColorSelector()
    : juce::DocumentWindow("Color Selector", juce::Colour(0xFFFFFFFFu), juce::DocumentWindow::allButtons, true),
      mColourSelector(juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
                          juce::ColourSelector::showSliders,
                      4, 7)
{
    mColourSelector.addChangeListener(this);
    RegisterSignal("ColorChanged", e_void_void, &mColorChanged);
}

ColorSelector::~ColorSelector()
{
    mColourSelector.removeChangeListener(this);
    clearContentComponent();
}

std::unique_ptr<ColorSelector> ColorSelector::Create()
{
    auto window = std::make_unique<ColorSelector>();
    window->mEntries = {{0xFFFF0000u, "MyColor"}};
    window->mCurrentIndex = 0;
    window->setVisible(true);
    window->setContentNonOwned(&window->mColourSelector, false);
    window->setResizable(true, true);
    window->setSize(400, 200);
    window->mColourSelector.setSize(window->getWidth(), window->getHeight() * 2);
    window->SelectEntry();
    return window;
}

void ColorSelector::SelectEntry()
{
    if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<int>(mEntries.size()))
        return;
    const Entry& entry = mEntries[static_cast<std::size_t>(mCurrentIndex)];
    setName("Color Selector : " + entry.name);
    mColourSelector.setCurrentColour(juce::Colour(entry.argb), juce::sendNotification);
}

std::string ColorSelector::ColourFilePath()
{
    std::string folder;
    PathUtils::GetSpecialFolder(3, folder);
    return folder + "/color.txt";
}

void ColorSelector::WriteColourFile() const
{
    std::ostringstream out;
    for (const Entry& entry : mEntries) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(entry.argb));
        out << entry.name << " : " << hex << '\n';
    }
    ReplaceFileContents(ColourFilePath(), out.str());
}

void ColorSelector::StepEntry(int step)
{
    const int count = static_cast<int>(mEntries.size());
    if (count == 0)
        return;
    mCurrentIndex = ((mCurrentIndex + step) % count + count) % count;
    SelectEntry();
}

bool ColorSelector::keyStateChanged(bool /*isKeyDown*/)
{
    if (juce::KeyPress::isKeyCurrentlyDown(kDeleteKey))
        StepEntry(-1);
    else if (juce::KeyPress::isKeyCurrentlyDown(kSpaceKey))
        StepEntry(1);
    return true;
}

void ColorSelector::closeButtonPressed()
{
    setVisible(false);
}

void ColorSelector::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == &mColourSelector && mCurrentIndex >= 0 && mCurrentIndex < static_cast<int>(mEntries.size()))
        mEntries[static_cast<std::size_t>(mCurrentIndex)].argb = mColourSelector.getCurrentColour().getARGB();
    WriteColourFile();
    mColorChanged();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
