#pragma once

#include <functional>
#include <string>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The suggestion window of the typeahead editor: a list of names in a
// window of its own; choosing a row hands its text to mOnChoose.
class TypeaheadPopupMenu : public juce::Component, public juce::ListBoxModel {
public:
    explicit TypeaheadPopupMenu(std::string hintText);

    void paint(juce::Graphics&) override {}
    void resized() override;
    int getNumRows() override;
    void listBoxItemClicked(int row, const juce::MouseEvent& event) override;
    void returnKeyPressed(int row) override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;

    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& GetItems() const { return mItems; }
    juce::ListBox& GetListBox() { return mListBox; }

    std::function<void(std::string)> mOnChoose;

private:
    juce::ListBox mListBox;
    std::vector<std::string> mItems;
    std::string mHintText;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
