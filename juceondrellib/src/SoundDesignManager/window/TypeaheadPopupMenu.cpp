/*
 * Shows the names given by SetItems as a list and reports a clicked or confirmed row through
 * mOnChoose. The owner may destroy the window inside that callback, so both handlers touch no
 * member once it has been called.
 */
#include "TypeaheadPopupMenu.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

TypeaheadPopupMenu::TypeaheadPopupMenu(std::string hintText) : mListBox({}, this), mHintText(std::move(hintText))
{
    setAlwaysOnTop(true);
    setOpaque(true);
    mListBox.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(mListBox);
}

void TypeaheadPopupMenu::resized() { mListBox.setBounds(getLocalBounds()); }

int TypeaheadPopupMenu::getNumRows() { return static_cast<int>(mItems.size()); }

void TypeaheadPopupMenu::SetItems(std::vector<std::string> items)
{
    mItems = std::move(items);
    // The list box reads the new row count here; the repaint also covers new names under an
    // unchanged count.
    mListBox.updateContent();
    mListBox.repaint();
}

void TypeaheadPopupMenu::listBoxItemClicked(int row, const juce::MouseEvent&)
{
    // The hint text can stand in the list as a row, but clicking it chooses nothing.
    if (!mOnChoose || row < 0 || row >= getNumRows() || mItems[static_cast<std::size_t>(row)] == mHintText)
        return;
    // The choice may delete this window: call a copy.
    const auto choose = mOnChoose;
    choose(mItems[static_cast<std::size_t>(row)]);
}

void TypeaheadPopupMenu::returnKeyPressed(int row)
{
    if (!mOnChoose || row < 0 || row >= getNumRows())
        return;
    const auto choose = mOnChoose;
    choose(mItems[static_cast<std::size_t>(row)]);
}

void TypeaheadPopupMenu::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // JUCE may ask for rows past the last item when the list is taller than its content.
    if (row < 0 || row >= getNumRows())
        return;
    g.fillAll(selected ? juce::Colours::white : juce::Colours::black);
    g.setColour(selected ? juce::Colours::black : juce::Colours::white);
    g.drawText(mItems[static_cast<std::size_t>(row)], 0, 0, width, height, juce::Justification::left, true);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
